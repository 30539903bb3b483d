# SPDX-License-Identifier: MIT
# Cross compiling for 64-bit Windows with mingw-w64, from Linux.
#
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#   cmake --build build-win                    (quorvane.exe, with MB.ini beside it)
#   cmake --build build-win --target package   (quorvane-VERSION-win64.zip)
#
# Programs are linked statically, so they need no DLL beside them (not even
# the compiler's runtime), and tests run through Wine when it is installed.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUORVANE_MINGW_TRIPLET x86_64-w64-mingw32)

# The posix thread model gives the full C++ thread library; Debian ships it
# beside the win32 one.
find_program(CMAKE_C_COMPILER NAMES ${QUORVANE_MINGW_TRIPLET}-gcc-posix ${QUORVANE_MINGW_TRIPLET}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${QUORVANE_MINGW_TRIPLET}-g++-posix ${QUORVANE_MINGW_TRIPLET}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${QUORVANE_MINGW_TRIPLET}-windres)

# Headers, libraries and packages from the mingw-w64 tree only; programs to
# run during the build from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${QUORVANE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(QUORVANE_WINE NAMES wine wine64)
    if(QUORVANE_WINE)
        set(CMAKE_CROSSCOMPILING_EMULATOR "${QUORVANE_WINE}")
    endif()
endif()
