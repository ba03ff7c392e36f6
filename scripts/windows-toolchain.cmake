# Cross-compiling for 64-bit Windows with MinGW-w64 (POSIX threads, so that
# std::thread and std::mutex exist). The dependencies built by
# scripts/windows.sh are found through CMAKE_PREFIX_PATH, set by that script.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZIVOZO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZIVOZO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZIVOZO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ZIVOZO_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${ZIVOZO_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${ZIVOZO_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers come from the MinGW sysroot and the cross-built
# dependencies only (ZIVOZO_WINDOWS_DEPS, their install folders); programs
# (moc, pkg-config) from the build machine.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZIVOZO_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/${ZIVOZO_MINGW_TRIPLET} ${ZIVOZO_WINDOWS_DEPS})
list(APPEND CMAKE_PREFIX_PATH ${ZIVOZO_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
