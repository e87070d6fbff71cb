# Cross-build for 32-bit ARM Linux, hard-float, at Debian's armhf baseline
# (ARMv7 with VFPv3-D16: a 32-bit OS on a Raspberry Pi 2 or later; not the
# ARMv6 of a Pi 1 or Zero).
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(triple arm-linux-gnueabihf)
set(qemu arm)
set(arch_flags "-march=armv7-a -mfpu=vfpv3-d16 -mfloat-abi=hard -mthumb")
set(NORVANE_DEB_ARCH armhf)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
