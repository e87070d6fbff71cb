# The .COM's first bytes: DOS loads the file at offset 0x100 of one segment,
# CS = DS = ES = SS = the PSP's segment. The compiled code is 32-bit code
# for a 16-bit segment (clang -m16): it keeps 32-bit return addresses and
# addresses through ESP, so ESP's upper half must be zero.
	.code16
	.section .start, "ax", @progbits
	.globl _start
_start:
	cld
	# Ctrl-C and Ctrl-Break do not end a run half-way: their exit code, 0,
	# would read as format 0 written. A critical error (drive not ready,
	# disk write-protected) fails the call that met it, which the run
	# reports, instead of asking "Abort, Retry, Fail?" on a node that nobody
	# watches. Both are in place before the first DOS call, which could see a
	# Ctrl-C: written straight into the vector table (INT 23h at 0000:008Ch,
	# INT 24h at 0000:0090h), with no DOS call at all. DOS puts back both
	# from the copies in the PSP when the program ends.
	xorw %ax, %ax
	movw %ax, %es
	cli
	movw $ignore_break, %es:0x8c
	movw %cs, %es:0x8e
	movw $fail_call, %es:0x90
	movw %cs, %es:0x92
	sti
	movw %cs, %ax
	movw %ax, %es
	# DOS 3.0 or later: file sharing modes, TRUENAME, the critical error's
	# Fail answer, the exit code.
	movb $0x30, %ah
	int $0x21
	cmpb $3, %al
	jae 2f
	movw $olddos, %dx
	movb $0x09, %ah
	int $0x21
	movw $0x4cff, %ax	# exit code 255 on DOS 2
	int $0x21
	int $0x20		# DOS 1 has no exit code to give
2:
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

ignore_break:
	iret
fail_call:
	movb $3, %al
	iret

nomem:
	.ascii "Not enough memory for Norvane\r\n$"
olddos:
	.ascii "Norvane needs DOS 3.0 or later\r\n$"
