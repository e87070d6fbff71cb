# Shared by the ARM toolchain files: clang for `triple`, linked by that
# target's binutils against Debian's cross libraries (libc6-dev-*-cross,
# libstdc++-12-dev-*-cross, libgcc-12-dev-*-cross). Not Debian's gcc cross
# compilers: installing them removes gcc-multilib, which make dos needs.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${triple})
set(CMAKE_CXX_COMPILER_TARGET ${triple})
foreach(tool ar ranlib strip objcopy objdump nm)
	string(TOUPPER ${tool} name)
	set(CMAKE_${name} /usr/bin/${triple}-${tool})
endforeach()
set(CMAKE_C_FLAGS_INIT "${arch_flags}")
set(CMAKE_CXX_FLAGS_INIT "${arch_flags}")
# Every program of this build is static, the tests too, so qemu-user runs
# them with no ARM root file system around them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=/usr/bin/${triple}-ld -static")
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-${qemu}-static)
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
