/* Stands in for newlib's <_ansi.h>: the C library headers here are glibc's. */
