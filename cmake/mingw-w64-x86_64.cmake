# Cross-building the Windows program on Debian with mingw-w64 (package
# g++-mingw-w64-x86-64-posix): 64-bit, the posix thread model, libraries from the
# mingw-w64 tree only.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TRIVOLTA_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TRIVOLTA_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TRIVOLTA_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TRIVOLTA_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TRIVOLTA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config looks at the mingw-w64 packages (zlib) only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${TRIVOLTA_MINGW_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
