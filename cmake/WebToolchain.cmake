# The WebAssembly build: Emscripten's own toolchain file, with the libraries that
# scripts/web-deps.sh built from Debian's sources found first (pkg-config and find_package
# see only that prefix, never the desktop's libraries).
#
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/WebToolchain.cmake -DSD_WEB_PREFIX=DIR
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# CMake's own test builds (try_compile) read the toolchain again: they get the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SD_WEB_PREFIX)
if(NOT SD_WEB_PREFIX)
  message(FATAL_ERROR "SD_WEB_PREFIX: the folder scripts/web-deps.sh printed")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${SD_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${SD_WEB_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} ${SD_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
