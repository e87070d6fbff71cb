/* The memory that malloc hands out: one region, from the end of .bss to
   below the stack on DOS, taken from its start as malloc asks for more. */
#include <stddef.h>
#include <stdint.h>

void heap_init(void *base, size_t size);
void *_sbrk_r(ptrdiff_t incr);

static char *heap_base, *heap_brk, *heap_top;

void heap_init(void *base, size_t size)
{
	heap_base = heap_brk = (char *)base;
	heap_top = heap_base + size;
}

/* The old break and the region grown by `incr`; (void *)-1 when it does not fit. */
void *_sbrk_r(ptrdiff_t incr)
{
	char *old = heap_brk;
	if (incr < 0 ? -incr > heap_brk - heap_base : incr > heap_top - heap_brk)
		return (void *)-1;
	heap_brk += incr;
	return old;
}
