# Cross build for 64-bit Windows with Debian's mingw-w64 (POSIX thread model,
# so std::thread works). Programs link the compiler's runtime statically
# (libgcc, libstdc++, winpthread): they need no DLL that Windows lacks.
#
# WGQB_WINDOWS_LIBRARIES: the install prefixes of the third-party libraries
# cross-built by scripts/build-windows-libraries.sh, searched like the
# toolchain's own folder.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(WGQB_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${WGQB_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${WGQB_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${WGQB_MINGW_TRIPLE}-windres)

# Passed on to the compiler checks, which configure a project of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WGQB_WINDOWS_LIBRARIES)
set(CMAKE_FIND_ROOT_PATH /usr/${WGQB_MINGW_TRIPLE} ${WGQB_WINDOWS_LIBRARIES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
