# Cross build for 64-bit ARM Linux (the phone's processor) with Debian's
# aarch64-linux-gnu compiler, against a folder of Debian's arm64 libraries that
# scripts/test-arm64.sh unpacks. Programs built here run on this machine under
# qemu-user, so CTest and the test discovery go through qemu-aarch64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

if(DEFINED ENV{DINO_ARM64_SYSROOT})
  set(DINO_ARM64_SYSROOT "$ENV{DINO_ARM64_SYSROOT}")
else()
  get_filename_component(DINO_ARM64_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../build/arm64-sysroot/root" ABSOLUTE)
endif()
if(NOT EXISTS "${DINO_ARM64_SYSROOT}/usr/include/SDL2/SDL.h")
  message(FATAL_ERROR "No arm64 libraries in ${DINO_ARM64_SYSROOT}: scripts/test-arm64.sh unpacks them")
endif()
set(CMAKE_SYSROOT "${DINO_ARM64_SYSROOT}")

# Libraries, headers and packages come from the arm64 folder only; tools from the host.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(ENV{PKG_CONFIG_SYSROOT_DIR} "${DINO_ARM64_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR}
  "${DINO_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${DINO_ARM64_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L "${DINO_ARM64_SYSROOT}")
