/* Stands in for newlib's libc/string/local.h: of it the copied string
   functions use only this. The runtime is built with -ffreestanding, so no
   loop becomes a call to memset or memcpy inside memset or memcpy. */
#define __inhibit_loop_to_libcall
