# Cross-compiling for Windows x64 with Debian's mingw-w64 (posix threads, so
# std::thread works). The libraries the set-up built are named by
# KV_WINDOWS_PREFIXES; nothing from the host's own library folders is used.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KV_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KV_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KV_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KV_MINGW}-windres)
set(CMAKE_AR ${KV_MINGW}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${KV_MINGW}-ranlib CACHE FILEPATH "")
# Every program carries its compiler runtime (libstdc++, libgcc, winpthread),
# so none needs DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_FIND_ROOT_PATH /usr/${KV_MINGW} ${KV_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
