# Cross build for the GP2X console:
#   cmake -S . -B build-gp2x -DCMAKE_TOOLCHAIN_FILE=cmake/gp2x.cmake \
#         -DGP2X_TOOLCHAIN_PREFIX=/opt/gp2x-toolchain/bin/arm-linux- \
#         -DZV_HOST_ASSETC=$PWD/build/obj/assets/zv-assetc \
#         -DZV_HOST_ZV_LEVELS=$PWD/build/zv-levels
#
# It builds the console programs (game-gp2x, editor-gp2x), the headless ones
# for ARM (game-headless, editor-headless, platform-demo-headless: no PNG
# dumps, --digest instead), maps.dat, and the register tests
# (gp2x_registers_test, with GoogleTest from ZV_GTEST_SOURCE_DIR; ctest runs
# them under qemu-arm). tools/arm-check does all of this with Debian's
# arm-linux-gnueabi- and compares the ARM runs with the host's.
#
# Expects a GCC cross toolchain for ARM Linux whose tools are named
# <prefix>gcc and <prefix>g++. GP2X_TOOLCHAIN_PREFIX (cache variable or
# environment variable) is that prefix including the trailing dash, with or
# without a directory; it defaults to "arm-linux-" on the PATH. GP2X_SYSROOT
# may name the toolchain's sysroot. The images are compiled by a host build's
# zv-assetc, named with -DZV_HOST_ASSETC=/path/to/zv-assetc.
#
# The compiler must know C++17 (GCC 7 or later) and its C library must run on
# the console: an ARMv4T core under Linux 2.4. The classic open2x toolchains
# are too old for C++17, so a crosstool-NG build (uClibc-ng or an old glibc)
# is the usual choice. Debian's arm-linux-gnueabi- is enough to check that
# the console build compiles, but its C library needs ARMv5 and Linux 3.2, so
# its executables do not run on the console. Programs are
# linked statically: nothing needs installing there but the executables and
# maps.dat.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

if(NOT DEFINED GP2X_TOOLCHAIN_PREFIX)
  if(DEFINED ENV{GP2X_TOOLCHAIN_PREFIX})
    set(GP2X_TOOLCHAIN_PREFIX "$ENV{GP2X_TOOLCHAIN_PREFIX}")
  else()
    set(GP2X_TOOLCHAIN_PREFIX "arm-linux-")
  endif()
endif()
set(GP2X_TOOLCHAIN_PREFIX "${GP2X_TOOLCHAIN_PREFIX}" CACHE STRING "Prefix of the ARM cross tools")
# try_compile projects run this file again and need the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GP2X_TOOLCHAIN_PREFIX GP2X_SYSROOT)

set(CMAKE_C_COMPILER "${GP2X_TOOLCHAIN_PREFIX}gcc")
set(CMAKE_CXX_COMPILER "${GP2X_TOOLCHAIN_PREFIX}g++")

if(GP2X_SYSROOT)
  set(CMAKE_SYSROOT "${GP2X_SYSROOT}")
  set(CMAKE_FIND_ROOT_PATH "${GP2X_SYSROOT}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The console's core is an ARM920T (ARMv4T).
set(CMAKE_C_FLAGS_INIT "-mcpu=arm920t")
set(CMAKE_CXX_FLAGS_INIT "-mcpu=arm920t")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Tests built for ARM run under user-mode emulation when it is installed
# (Debian: qemu-user); the executables are static, so it needs no sysroot.
find_program(GP2X_EMULATOR qemu-arm)
if(GP2X_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${GP2X_EMULATOR}")
endif()

set(ZV_GP2X ON CACHE BOOL "Cross build for the console" FORCE)
