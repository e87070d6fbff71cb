/* A tiny-model .COM: code, constants, data, .bss, heap and stack in one
   64 KB segment; the file holds the loaded part only, from offset 0x100. */
STACK_SIZE = 0x1600;

SECTIONS
{
	. = 0x100;
	.text : {
		KEEP(*(.start))
		*(.text .text.*)
	}
	.rodata : {
		*(.rodata .rodata.*)
	}
	.init_array : {
		__init_array_start = .;
		KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*) .init_array))
		__init_array_end = .;
	}
	.data : {
		*(.data .data.*)
	}
	__file_end = .;
	.bss (NOLOAD) : ALIGN(4) {
		__bss_start = .;
		*(.bss .bss.* COMMON)
		. = ALIGN(4);
		__bss_end = .;
	}
	__heap_start = ALIGN(8);
	__stack_top = 0xfffc;
	__heap_end = __stack_top - STACK_SIZE;
	__heap_size = __heap_end - __heap_start;

	/DISCARD/ : {
		*(.eh_frame .eh_frame_hdr .comment .note .note.* .gcc_except_table*)
	}
}

ASSERT(__file_end - 0x100 <= 65280, "NORVANE.COM is past 65,280 bytes")
ASSERT(__heap_end > __heap_start + 0x2000, "less than 8 KB left for the heap")
