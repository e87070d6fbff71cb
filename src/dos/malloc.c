/* malloc, free, realloc and calloc: newlib's nano-malloc, a first-fit free
   list kept in address order whose neighbours merge when freed, over the
   region that heap.c's sbrk hands out. */
#include <stddef.h>

void *_sbrk_r(ptrdiff_t incr);

#define DEFINE_MALLOC
#define DEFINE_FREE
#define DEFINE_REALLOC
#define DEFINE_CALLOC
#define DEFINE_MALLOC_USABLE_SIZE
#include "newlib/nano-mallocr.c"
