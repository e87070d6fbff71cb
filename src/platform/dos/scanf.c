/* Formatted input for the DOS build: the conversions s, c, d, u and %, with
   a width, * for no assignment and the sizes hh, h and l, as the C library
   has them. The program reads clock times with "%2s %1s %2s %10s". */
#include <stdarg.h>

/* Not <stdio.h>: glibc's, which serves as the headers here, renames sscanf
   to __isoc99_sscanf, and the host build must not define that name. */
#define EOF (-1)
int sscanf(const char *s, const char *fmt, ...);

static int space(char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int sscanf(const char *s, const char *fmt, ...)
{
	va_list ap;
	int done = 0;	/* assignments made */
	int converted = 0;	/* conversions completed, assigned or not */
	const char *begin = s;
	va_start(ap, fmt);
	for (; *fmt; fmt++) {
		int skip = 0, width = 0, size = 0;
		if (space(*fmt)) {
			while (space(*s))
				s++;
			continue;
		}
		if (*fmt != '%' || fmt[1] == '%') {
			if (*fmt == '%') {
				fmt++;
				while (space(*s))
					s++;
			}
			if (*s == '\0')
				goto input_failure;
			if (*s != *fmt)
				break;
			s++;
			continue;
		}
		fmt++;
		if (*fmt == '*') {
			skip = 1;
			fmt++;
		}
		for (; *fmt >= '0' && *fmt <= '9'; fmt++)
			width = width * 10 + (*fmt - '0');
		if (*fmt == 'h') {
			size = -1;
			if (*++fmt == 'h') {
				size = -2;
				fmt++;
			}
		} else if (*fmt == 'l') {
			size = 1;
			fmt++;
		}
		switch (*fmt) {
		case 's': {
			char *dst = skip ? 0 : va_arg(ap, char *);
			int n = 0;
			while (space(*s))
				s++;
			if (*s == '\0')
				goto input_failure;
			for (; *s && !space(*s) && (width == 0 || n < width); n++, s++)
				if (dst)
					dst[n] = *s;
			if (dst) {
				dst[n] = '\0';
				done++;
			}
			converted++;
			break;
		}
		case 'c': {
			char *dst = skip ? 0 : va_arg(ap, char *);
			int n;
			if (width == 0)
				width = 1;
			if (*s == '\0')
				goto input_failure;
			for (n = 0; n < width && *s; n++, s++)
				if (dst)
					dst[n] = *s;
			if (dst)
				done++;
			converted++;
			break;
		}
		case 'd':
		case 'u': {
			const char *p;
			int neg = 0, n = 0;
			unsigned long v = 0;
			while (space(*s))
				s++;
			if (*s == '\0')
				goto input_failure;
			p = s;
			if ((*p == '-' || *p == '+') && (width == 0 || width > 1)) {
				neg = *p == '-';
				p++;
				n++;
			}
			if (*p < '0' || *p > '9' || (width != 0 && n >= width))
				goto matching_failure;
			for (; *p >= '0' && *p <= '9' && (width == 0 || n < width); p++, n++)
				v = v * 10 + (unsigned long)(*p - '0');
			s = p;
			if (neg)
				v = 0 - v;
			if (!skip) {
				if (size == -2)
					*va_arg(ap, signed char *) = (signed char)v;
				else if (size == -1)
					*va_arg(ap, short *) = (short)v;
				else if (size == 1)
					*va_arg(ap, long *) = (long)v;
				else
					*va_arg(ap, int *) = (int)v;
				done++;
			}
			converted++;
			break;
		}
		case 'n':
			if (!skip)
				*va_arg(ap, int *) = (int)(s - begin);
			break;
		default:
			goto matching_failure;
		}
	}
matching_failure:
	va_end(ap);
	return done;
input_failure:
	va_end(ap);
	return converted == 0 ? EOF : done;
}

#ifdef NORVANE_DOS
/* The name that the C++ side, through glibc's <cstdio>, calls. */
int __isoc99_sscanf(const char *s, const char *fmt, ...) __attribute__((alias("sscanf")));
#endif
