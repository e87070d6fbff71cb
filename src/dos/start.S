# The .COM's first bytes: DOS loads the file at offset 0x100 of one segment,
# CS = DS = ES = SS = the PSP's segment. The compiled code is 32-bit code
# for a 16-bit segment (clang -m16): it keeps 32-bit return addresses and
# addresses through ESP, so ESP's upper half must be zero.
	.code16
	.section .start, "ax", @progbits
	.globl _start
_start:
	cld
	# The program needs the whole 64 KB segment: the word at PSP:2 is the
	# first paragraph past the memory DOS gave it.
	movw 2, %ax
	movw %cs, %bx
	subw %bx, %ax
	cmpw $0x1000, %ax
	jae 1f
	movw $nomem, %dx
	movb $0x09, %ah
	int $0x21
	movw $0x4cff, %ax
	int $0x21
1:
	movl $__stack_top, %esp
	xorl %ebp, %ebp
	# .bss is not in the file: it starts as whatever memory held.
	movw $__bss_start, %di
	movw $__bss_end, %cx
	subw %di, %cx
	xorb %al, %al
	rep stosb
	calll dos_start		# runs the constructors and main; never returns
	hlt

nomem:
	.ascii "Not enough memory for Norvane\r\n$"
