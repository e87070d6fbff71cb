/* The C runtime's DOS side: the program's start after start.S, the console
   stream, the environment, the clock and the process's end. DOS build only. */
#include <errno.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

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
static unsigned char env_byte(unsigned short seg, unsigned off)
{
	unsigned char c;
	__asm__ volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0" : "=q"(c) : "r"((unsigned)seg), "r"(off));
	return c;
}

char *getenv(const char *name)
{
	static struct {
		const char *name;
		char *value;
	} cache[4];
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

/* The clock: DOS keeps local time, taken here as seconds from 1970 as if it
   were UTC; the platform layer's local_tm turns them back. */
static void dos_date(unsigned *year, unsigned *md)
{
	unsigned ax = 0x2a00, cx, dx;
	__asm__ volatile("int $0x21" : "+a"(ax), "=c"(cx), "=d"(dx) : : "cc");
	*year = cx & 0xffff;
	*md = dx & 0xffff;
}

time_t time(time_t *out)
{
	static const unsigned short before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
	unsigned year, md, year2, md2, cx, dx, ax, month, day;
	long days;
	time_t t;
	do {
		dos_date(&year, &md);
		ax = 0x2c00;
		__asm__ volatile("int $0x21" : "+a"(ax), "=c"(cx), "=d"(dx) : : "cc");
		dos_date(&year2, &md2);
	} while (year != year2 || md != md2);	/* midnight passed between the calls */
	month = (md >> 8) & 0xff;
	day = md & 0xff;
	if (month < 1 || month > 12)
		month = 1;
	days = 365L * (long)(year - 1970) + (long)((year - 1) / 4 - (year - 1) / 100 + (year - 1) / 400) - 477 +
	       before[month - 1] + (long)day - 1;
	if (month > 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0))
		days++;
	t = (time_t)(days * 86400L + (long)((cx >> 8) & 0xff) * 3600L + (long)(cx & 0xff) * 60L +
		     (long)((dx >> 8) & 0xff));
	if (out)
		*out = t;
	return t;
}

/* The command tail at PSP:80h (its length, then at most 126 characters and a
   CR) split into words at blanks and tabs; double quotes hold blanks in one
   word and are themselves dropped. */
static char args[128];
static char *argv[66];

static int split_tail(void)
{
	const unsigned char *tail = (const unsigned char *)0x80;
	unsigned n = tail[0] < 127 ? tail[0] : 126;
	unsigned i = 0;
	int argc = 0;
	char *w = args;
	argv[argc++] = (char *)"NORVANE";
	while (i < n && tail[1 + i] != '\r') {
		int quoted = 0;
		while (i < n && (tail[1 + i] == ' ' || tail[1 + i] == '\t'))
			i++;
		if (i >= n || tail[1 + i] == '\r')
			break;
		argv[argc++] = w;
		for (; i < n && tail[1 + i] != '\r'; i++) {
			char c = (char)tail[1 + i];
			if (c == '"') {
				quoted = !quoted;
				continue;
			}
			if (!quoted && (c == ' ' || c == '\t'))
				break;
			*w++ = c;
		}
		*w++ = '\0';
		if (argc == (int)(sizeof argv / sizeof argv[0]) - 1)
			break;
	}
	argv[argc] = 0;
	return argc;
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
