/* Forced into the runtime's C sources in the host build only: the C library's
   names become nv_ names there, so the host's own C library keeps its names. */
#define vsnprintf nv_vsnprintf
#define snprintf nv_snprintf
#define sscanf nv_sscanf
#define vformat nv_vformat
#define heap_init nv_heap_init
#define _sbrk_r nv_sbrk_r
#define malloc nv_malloc
#define free nv_free
#define realloc nv_realloc
#define calloc nv_calloc
#define malloc_usable_size nv_malloc_usable_size
#define __malloc_free_list nv_malloc_free_list
#define __malloc_sbrk_start nv_malloc_sbrk_start
#define memchr nv_memchr
#define memcmp nv_memcmp
#define memcpy nv_memcpy
#define memmove nv_memmove
#define memset nv_memset
#define strchr nv_strchr
#define strcmp nv_strcmp
#define strncmp nv_strncmp
#define strcpy nv_strcpy
#define strcspn nv_strcspn
#define strspn nv_strspn
#define strlen nv_strlen
