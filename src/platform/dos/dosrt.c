/* The C runtime's DOS side: the program's start after start.S, the console
   stream, the environment and the process's end. DOS build only. */
#include <errno.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef void (*sink_fn)(void *ctx, char c);
int vformat(sink_fn put, void *ctx, const char *fmt, va_list ap);
void heap_init(void *base, size_t size);
/* Freestanding C++ gives main no C linkage: this is its mangled name. */
int main(int argc, char **argv) __asm__("_Z4mainiPPc");
void dos_start(void);

extern void (*__init_array_start[])(void);
extern void (*__init_array_end[])(void);
extern char __heap_start[], __heap_end[];

/* The console: standard output, handle 1, in text mode (LF goes out as CR LF),
   through a small buffer that fflush and exit empty. */
FILE *stdout, *stderr;

static char obuf[128];
static unsigned olen;

static void dos_write(unsigned short handle, const char *p, unsigned short n)
{
	unsigned ax = 0x4000;
	__asm__ volatile("int $0x21" : "+a"(ax) : "b"((unsigned)handle), "c"((unsigned)n), "d"(p) : "memory", "cc");
}

int fflush(FILE *f)
{
	(void)f;
	if (olen)
		dos_write(1, obuf, (unsigned short)olen);
	olen = 0;
	return 0;
}

static void out_raw(char c)
{
	if (olen == sizeof obuf)
		fflush(stdout);
	obuf[olen++] = c;
}

static void out_char(void *ctx, char c)
{
	(void)ctx;
	if (c == '\n')
		out_raw('\r');
	out_raw(c);
}

int vfprintf(FILE *f, const char *fmt, va_list ap)
{
	(void)f;
	return vformat(out_char, 0, fmt, ap);
}

int vprintf(const char *fmt, va_list ap)
{
	return vformat(out_char, 0, fmt, ap);
}

size_t fwrite(const void *p, size_t size, size_t n, FILE *f)
{
	const char *s = (const char *)p;
	(void)f;
	for (size_t i = 0; i < size * n; i++)
		out_char(0, s[i]);
	return n;
}

int fputs(const char *s, FILE *f)
{
	(void)f;
	for (; *s; s++)
		out_char(0, *s);
	return 0;
}

void exit(int code)
{
	fflush(stdout);
	__asm__ volatile("int $0x21" : : "a"(0x4c00u | (unsigned char)code));
	__builtin_unreachable();
}

void abort(void)
{
	exit(255);
}

static int errno_value;

int *__errno_location(void)
{
	return &errno_value;
}

/* The environment: NAME=value texts in the segment whose number is at PSP:2Ch,
   each ending in a NUL, an empty one after the last. */
static unsigned char env_byte(unsigned seg, unsigned off)
{
	unsigned char c;
	__asm__ volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0" : "=q"(c) : "r"((unsigned)seg), "r"(off));
	return c;
}

char *getenv(const char *name)
{
	/* A slot for each name the program asks for, so PATH is read once. */
	static struct {
		const char *name;
		char *value;
	} cache[11];
	unsigned short seg = *(const unsigned short *)0x2c;
	unsigned off = 0;
	size_t nlen = strlen(name);
	unsigned i;
	for (i = 0; i < sizeof cache / sizeof cache[0] && cache[i].name; i++)
		if (strcmp(cache[i].name, name) == 0)
			return cache[i].value;
	if (seg == 0)
		return 0;
	while (off < 0x8000 && env_byte(seg, off) != 0) {
		unsigned k = 0;
		while (k < nlen && env_byte(seg, off) == (unsigned char)name[k]) {
			off++;
			k++;
		}
		if (k == nlen && env_byte(seg, off) == '=') {
			unsigned v = ++off, n;
			char *value;
			while (env_byte(seg, off) != 0)
				off++;
			n = off - v;
			value = (char *)malloc(n + 1);
			if (!value)
				return 0;
			for (k = 0; k < n; k++)
				value[k] = (char)env_byte(seg, v + k);
			value[n] = '\0';
			if (i < sizeof cache / sizeof cache[0]) {
				cache[i].name = name;
				cache[i].value = value;
			}
			return value;
		}
		while (env_byte(seg, off) != 0)
			off++;
		off++;
	}
	return 0;
}

/* The command tail at PSP:80h (its length, then at most 126 characters and a
   CR) split into words at blanks and tabs; double quotes hold blanks in one
   word and are themselves dropped. */
static char args[128];
static char *tail_argv[66];
static char **argv = tail_argv;

/* answers.cpp decides whether the tail may have been cut: 0 when the line is
   whole, else the limit the message names. */
typedef unsigned char (*far_byte)(unsigned seg, unsigned off);
unsigned line_cut_limit(far_byte at, unsigned psp, char *(*env)(const char *name));
int dos_line_cut;

static int blank(char c)
{
	return c == ' ' || c == '\t';
}

/* The words of s[0..n) into w, from v[1] on, at most room - 1 of them. */
static int split(const char *s, size_t n, char *w, char **v, int room)
{
	size_t i = 0;
	int argc = 0;
	v[argc++] = (char *)"NORVANE";
	while (argc < room) {
		int quoted = 0;
		while (i < n && blank(s[i]))
			i++;
		if (i >= n)
			break;
		v[argc++] = w;
		for (; i < n; i++) {
			char c = s[i];
			if (c == '"') {
				quoted = !quoted;
				continue;
			}
			if (!quoted && blank(c))
				break;
			*w++ = c;
		}
		*w++ = '\0';
	}
	v[argc] = 0;
	return argc;
}

/* The shells that pass longer lines (MS-DOS 7, 4DOS and others) put the
   whole line, program name first, in CMDLINE. It is this run's line only
   when what follows the name begins with the tail: a parent's is not.
   0 when CMDLINE does not give the words. */
static int long_line(const char *tail, size_t n)
{
	const char *c = getenv("CMDLINE");
	size_t len;
	int quoted = 0;
	char *w;
	char **v;
	if (!c)
		return 0;
	while (blank(*c))
		c++;
	for (; *c && (quoted || !blank(*c)); c++)
		if (*c == '"')
			quoted = !quoted;
	while (blank(*c))
		c++;
	len = strlen(c);
	if (len < n || memcmp(c, tail, n) != 0)
		return 0;
	/* A word and the blank before it take two characters or more. */
	w = (char *)malloc(len + 1);
	v = (char **)malloc((len / 2 + 3) * sizeof *v);
	if (!w || !v)
		return 0;
	argv = v;
	return split(c, len, w, v, (int)(len / 2 + 2));
}

static int split_tail(void)
{
	const char *tail = (const char *)0x81;
	unsigned char max = *(const unsigned char *)0x80;
	size_t n = 0, lead = 0;
	unsigned psp, limit;
	int argc;
	if (max > 126)
		max = 126;
	while (n < max && tail[n] != '\r')
		n++;
	__asm__("movw %%ds, %w0" : "=r"(psp));
	limit = line_cut_limit(env_byte, psp & 0xffff, getenv);
	if (limit) {
		while (lead < n && blank(tail[lead]))
			lead++;
		argc = long_line(tail + lead, n - lead);
		if (argc)
			return argc;
		dos_line_cut = (int)limit;
	}
	return split(tail, n, args, tail_argv, (int)(sizeof tail_argv / sizeof tail_argv[0]) - 1);
}

void dos_start(void)
{
	void (**ctor)(void);
	int argc;
	heap_init(__heap_start, (size_t)(__heap_end - __heap_start));
	for (ctor = __init_array_start; ctor < __init_array_end; ctor++)
		(*ctor)();
	argc = split_tail();
	exit(main(argc, argv));
}
