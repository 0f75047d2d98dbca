# Cross build for ARM64 Linux handhelds with Debian's g++-aarch64-linux-gnu:
#   cmake -S . -B build-aarch64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64.cmake \
#         -DZV_HOST_ASSETC=$PWD/build/obj/assets/zv-assetc \
#         -DZV_HOST_ZV_LEVELS=$PWD/build/zv-levels
#
# It builds the headless programs for aarch64 and maps.dat; tools/arm64-check
# does this and compares them with the host build under qemu-aarch64
# (qemu-user). The build-time tools (zv-assetc, zv-soundc, zv-levels) come
# from the host build.
#
# The SDL game and editor for a handheld: add -DZV_BUILD_DESKTOP=ON where
# Debian's arm64 SDL is installed (dpkg --add-architecture arm64; apt-get
# install libsdl2-dev:arm64). That is left out of CI on purpose: installing it
# on an amd64 machine replaces many host packages with multiarch ones.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(AARCH64_TOOLCHAIN_PREFIX "aarch64-linux-gnu-" CACHE STRING "Prefix of the aarch64 cross tools")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES AARCH64_TOOLCHAIN_PREFIX)
set(CMAKE_C_COMPILER "${AARCH64_TOOLCHAIN_PREFIX}gcc")
set(CMAKE_CXX_COMPILER "${AARCH64_TOOLCHAIN_PREFIX}g++")

# Debian's multiarch layout: the target's libraries (SDL2 among them, when
# installed) under /usr/lib/aarch64-linux-gnu, its C library under
# /usr/aarch64-linux-gnu.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Programs and tests run under user-mode emulation, with the target's C
# library.
find_program(AARCH64_EMULATOR qemu-aarch64)
if(AARCH64_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${AARCH64_EMULATOR};-L;/usr/aarch64-linux-gnu")
endif()
