/* Formatted output for the DOS build: the conversions c, s, d, i, u, o, x,
   X, p, n and %, with the flags - + blank 0 #, a width and a precision (both
   also as *), and the sizes hh, h, l, ll, j, z and t, as the C library has
   them. No floating point: nothing in the program prints a fraction. */
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

/* Where the characters go: one call per character. */
typedef void (*sink_fn)(void *ctx, char c);

int vformat(sink_fn put, void *ctx, const char *fmt, va_list ap);

enum { f_left = 1, f_plus = 2, f_space = 4, f_zero = 8, f_alt = 16 };

struct out {
	sink_fn put;
	void *ctx;
	int count;
};

static void emit(struct out *o, char c)
{
	o->put(o->ctx, c);
	o->count++;
}

static void pad(struct out *o, char c, int n)
{
	for (; n > 0; n--)
		emit(o, c);
}

/* v / base into v, the remainder returned: 16 bits at a time, so that the
   16-bit build needs only 32-bit divisions (there is no __udivdi3 there). */
static unsigned divmod(unsigned long long *v, unsigned base)
{
	unsigned hi = (unsigned)(*v >> 32), lo = (unsigned)*v;
	unsigned limb[4], rem = 0;
	int i;
	if (hi == 0) {
		*v = lo / base;
		return lo % base;
	}
	limb[0] = hi >> 16;
	limb[1] = hi & 0xffffu;
	limb[2] = lo >> 16;
	limb[3] = lo & 0xffffu;
	for (i = 0; i < 4; i++) {
		unsigned cur = (rem << 16) | limb[i];
		limb[i] = cur / base;
		rem = cur % base;
	}
	*v = (unsigned long long)(limb[0] << 16 | limb[1]) << 32 | (limb[2] << 16 | limb[3]);
	return rem;
}

static void put_int(struct out *o, unsigned long long v, int neg, unsigned base, int upper, int flags,
		    int width, int prec)
{
	const char *digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
	char buf[24];
	int n = 0, len, zeros;
	char sign = 0;
	const char *prefix = "";
	int plen = 0;
	int zero_pad = (flags & f_zero) && !(flags & f_left) && prec < 0;	/* a precision turns 0 off */
	if (neg)
		sign = '-';
	else if (flags & f_plus)
		sign = '+';
	else if (flags & f_space)
		sign = ' ';
	if ((flags & f_alt) && base == 16 && v != 0) {
		prefix = upper ? "0X" : "0x";
		plen = 2;
	}
	while (v != 0) {
		buf[n++] = digits[divmod(&v, base)];
	}
	/* %#o: the first digit is a 0 */
	if ((flags & f_alt) && base == 8 && prec <= n)
		prec = n + 1;
	if (prec < 0)
		prec = 1;
	zeros = prec > n ? prec - n : 0;
	len = (sign ? 1 : 0) + plen + zeros + n;
	if (zero_pad && width > len) {
		zeros += width - len;
		len = width;
	}
	if (!(flags & f_left))
		pad(o, ' ', width - len);
	if (sign)
		emit(o, sign);
	while (*prefix)
		emit(o, *prefix++);
	pad(o, '0', zeros);
	while (n > 0)
		emit(o, buf[--n]);
	if (flags & f_left)
		pad(o, ' ', width - len);
}

static void put_text(struct out *o, const char *s, int n, int flags, int width)
{
	if (!(flags & f_left))
		pad(o, ' ', width - n);
	for (int i = 0; i < n; i++)
		emit(o, s[i]);
	if (flags & f_left)
		pad(o, ' ', width - n);
}

int vformat(sink_fn put, void *ctx, const char *fmt, va_list ap)
{
	struct out o = {put, ctx, 0};
	for (; *fmt; fmt++) {
		int flags = 0, width = 0, prec = -1, size = 0;
		const char *start = fmt;
		if (*fmt != '%') {
			emit(&o, *fmt);
			continue;
		}
		for (;;) {
			char c = *++fmt;
			if (c == '-')
				flags |= f_left;
			else if (c == '+')
				flags |= f_plus;
			else if (c == ' ')
				flags |= f_space;
			else if (c == '0')
				flags |= f_zero;
			else if (c == '#')
				flags |= f_alt;
			else
				break;
		}
		if (*fmt == '*') {
			width = va_arg(ap, int);
			if (width < 0) {
				flags |= f_left;
				width = -width;
			}
			fmt++;
		} else {
			for (; *fmt >= '0' && *fmt <= '9'; fmt++)
				width = width * 10 + (*fmt - '0');
		}
		if (*fmt == '.') {
			fmt++;
			prec = 0;
			if (*fmt == '*') {
				prec = va_arg(ap, int);
				if (prec < 0)
					prec = -1;
				fmt++;
			} else {
				for (; *fmt >= '0' && *fmt <= '9'; fmt++)
					prec = prec * 10 + (*fmt - '0');
			}
		}
		/* size: -2 hh, -1 h, 0 int, 1 long, 2 long long, 3 size_t, 4 intmax_t, 5 ptrdiff_t */
		switch (*fmt) {
		case 'h':
			size = -1;
			if (*++fmt == 'h') {
				size = -2;
				fmt++;
			}
			break;
		case 'l':
			size = 1;
			if (*++fmt == 'l') {
				size = 2;
				fmt++;
			}
			break;
		case 'j':
			size = 4;
			fmt++;
			break;
		case 'z':
			size = 3;
			fmt++;
			break;
		case 't':
			size = 5;
			fmt++;
			break;
		}
		switch (*fmt) {
		case 'd':
		case 'i': {
			long long v;
			switch (size) {
			case -2: v = (signed char)va_arg(ap, int); break;
			case -1: v = (short)va_arg(ap, int); break;
			case 1: v = va_arg(ap, long); break;
			case 2: v = va_arg(ap, long long); break;
			/* %zd is the signed type of size_t's width: on a 32-bit
			   build a long long of the size_t would lose its sign. */
			case 3: v = (ptrdiff_t)va_arg(ap, size_t); break;
			case 4: v = va_arg(ap, intmax_t); break;
			case 5: v = va_arg(ap, ptrdiff_t); break;
			default: v = va_arg(ap, int); break;
			}
			put_int(&o, v < 0 ? 0 - (unsigned long long)v : (unsigned long long)v, v < 0, 10, 0, flags,
				width, prec);
			break;
		}
		case 'u':
		case 'o':
		case 'x':
		case 'X': {
			unsigned long long v;
			switch (size) {
			case -2: v = (unsigned char)va_arg(ap, unsigned); break;
			case -1: v = (unsigned short)va_arg(ap, unsigned); break;
			case 1: v = va_arg(ap, unsigned long); break;
			case 2: v = va_arg(ap, unsigned long long); break;
			case 3: v = va_arg(ap, size_t); break;
			case 4: v = va_arg(ap, uintmax_t); break;
			case 5: v = (size_t)va_arg(ap, ptrdiff_t); break;
			default: v = va_arg(ap, unsigned); break;
			}
			unsigned base = *fmt == 'u' ? 10 : *fmt == 'o' ? 8 : 16;
			put_int(&o, v, 0, base, *fmt == 'X', flags & ~(f_plus | f_space), width, prec);
			break;
		}
		case 'p': {
			void *p = va_arg(ap, void *);
			if (p)
				put_int(&o, (uintptr_t)p, 0, 16, 0, flags | f_alt, width, prec);
			else
				put_text(&o, "(nil)", 5, flags, width);
			break;
		}
		case 'c': {
			char c = (char)va_arg(ap, int);
			put_text(&o, &c, 1, flags, width);
			break;
		}
		case 's': {
			const char *s = va_arg(ap, const char *);
			int n = 0;
			if (!s)
				s = prec < 0 || prec >= 6 ? "(null)" : "";
			while (s[n] && (prec < 0 || n < prec))
				n++;
			put_text(&o, s, n, flags, width);
			break;
		}
		case 'n':
			switch (size) {
			case -2: *va_arg(ap, signed char *) = (signed char)o.count; break;
			case -1: *va_arg(ap, short *) = (short)o.count; break;
			case 1: *va_arg(ap, long *) = o.count; break;
			case 2: *va_arg(ap, long long *) = o.count; break;
			default: *va_arg(ap, int *) = o.count; break;
			}
			break;
		case '%':
			emit(&o, '%');
			break;
		default:
			/* Not a conversion: shown as written. */
			for (; start <= fmt && *start; start++)
				emit(&o, *start);
			if (!*fmt)
				fmt--;
			break;
		}
	}
	return o.count;
}

struct bounded {
	char *p;
	size_t room, len;
};

static void to_buf(void *ctx, char c)
{
	struct bounded *b = (struct bounded *)ctx;
	if (b->len + 1 < b->room)
		b->p[b->len] = c;
	b->len++;
}

int vsnprintf(char *buf, size_t n, const char *fmt, va_list ap)
{
	struct bounded b = {buf, n, 0};
	int count = vformat(to_buf, &b, fmt, ap);
	if (n > 0)
		buf[b.len < n ? b.len : n - 1] = '\0';
	return count;
}

int snprintf(char *buf, size_t n, const char *fmt, ...)
{
	va_list ap;
	int count;
	va_start(ap, fmt);
	count = vsnprintf(buf, n, fmt, ap);
	va_end(ap);
	return count;
}
