#!/bin/sh
# The segment map of NORVANE.COM from ld.lld's map file: what each part of
# the one 64 KB segment takes, in bytes.
map=${1:-build-dos/NORVANE.map}
awk '
function hex(s,   i, v) {
	v = 0
	for (i = 1; i <= length(s); i++)
		v = v * 16 + index("0123456789abcdef", substr(tolower(s), i, 1)) - 1
	return v
}
$5 == ".text" || $5 == ".rodata" || $5 == ".init_array" || $5 == ".data" || $5 == ".bss" { size[$5] = hex($3) }
$5 == "__heap_start" { heap_start = hex($1) }
# Set from constants, these show their value only in the script text.
$5 == "__stack_top" { stack_top = hex(substr($7, 3)) }
$5 == "STACK_SIZE" { stack = hex(substr($7, 3)) }
END {
	printf "  PSP 256, code %d, constants %d, data %d (.init_array %d, .data %d), .bss %d, heap %d, stack %d\n",
		size[".text"], size[".rodata"], size[".init_array"] + size[".data"], size[".init_array"], size[".data"],
		size[".bss"], stack_top - stack - heap_start, stack
}' "$map"
