// The DOS runtime's portable pieces as the host test binary sees them: the
// same C sources, built there with an nv_ prefix (host_names.h) so that they
// sit beside the host's C library and can be compared with it.
#pragma once

#include <cstdarg>
#include <cstddef>

extern "C" {
int nv_vsnprintf(char *buf, std::size_t n, const char *fmt, va_list ap);
int nv_snprintf(char *buf, std::size_t n, const char *fmt, ...);
int nv_sscanf(const char *s, const char *fmt, ...);

// The heap: the region that sbrk hands out, then newlib's nano-malloc over it.
void nv_heap_init(void *base, std::size_t size);
void *nv_malloc(std::size_t n);
void nv_free(void *p);
void *nv_realloc(void *p, std::size_t n);
void *nv_calloc(std::size_t n, std::size_t size);

void *nv_memchr(const void *s, int c, std::size_t n);
int nv_memcmp(const void *a, const void *b, std::size_t n);
void *nv_memcpy(void *dst, const void *src, std::size_t n);
void *nv_memmove(void *dst, const void *src, std::size_t n);
void *nv_memset(void *dst, int c, std::size_t n);
char *nv_strchr(const char *s, int c);
int nv_strcmp(const char *a, const char *b);
int nv_strncmp(const char *a, const char *b, std::size_t n);
char *nv_strcpy(char *dst, const char *src);
std::size_t nv_strcspn(const char *s, const char *reject);
std::size_t nv_strspn(const char *s, const char *accept);
std::size_t nv_strlen(const char *s);
}
