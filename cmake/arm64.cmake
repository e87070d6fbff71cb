# Cross-build for 64-bit ARM Linux (Debian's arm64: a 64-bit OS on a
# Raspberry Pi 3, 4, 5 or Zero 2).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(triple aarch64-linux-gnu)
set(qemu aarch64)
set(arch_flags "")
set(NORVANE_DEB_ARCH arm64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
