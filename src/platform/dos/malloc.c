/* malloc, free, realloc and calloc: newlib's nano-malloc, a first-fit free
   list kept in address order whose neighbours merge when freed, over one
   region (on DOS from the end of .bss to below the stack) that it takes from
   the start as it needs more. */
#include <stddef.h>

void heap_init(void *base, size_t size);
void *_sbrk_r(ptrdiff_t incr);

#define DEFINE_MALLOC
#define DEFINE_FREE
#define DEFINE_REALLOC
#define DEFINE_CALLOC
#define DEFINE_MALLOC_USABLE_SIZE
#include "newlib/nano-mallocr.c"

static char *heap_base, *heap_brk, *heap_top;

/* The region, and nothing in use: a second call starts afresh. */
void heap_init(void *base, size_t size)
{
	heap_base = heap_brk = (char *)base;
	heap_top = heap_base + size;
	free_list = NULL;
	sbrk_start = NULL;
}

/* The old end and the region grown by `incr`; (void *)-1 when it does not fit. */
void *_sbrk_r(ptrdiff_t incr)
{
	char *old = heap_brk;
	if (incr < 0 ? -incr > heap_brk - heap_base : incr > heap_top - heap_brk)
		return (void *)-1;
	heap_brk += incr;
	return old;
}
