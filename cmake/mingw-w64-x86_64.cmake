# Cross-build for Windows x64 with Debian's MinGW-w64.
# The -posix compilers are needed: std::thread and std::mutex are missing from the win32 thread model.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUORVEL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   ${QUORVEL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORVEL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${QUORVEL_MINGW_TRIPLE}-windres)

# The cross-built codec libraries live in a private prefix; it is searched like the MinGW sysroot.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUORVEL_WINDOWS_DEPS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${QUORVEL_MINGW_TRIPLE})
if(QUORVEL_WINDOWS_DEPS_PREFIX)
    list(PREPEND CMAKE_FIND_ROOT_PATH "${QUORVEL_WINDOWS_DEPS_PREFIX}")
endif()

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# BOTH, so that find_package finds the host's JUCE config and with it the Linux juceaide.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(JUCE_DIR /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 CACHE PATH "JUCE's CMake package folder")

# The library and its test programs import only system DLLs: no libstdc++, libgcc or winpthread DLLs beside them.
set(QUORVEL_MINGW_STATIC_FLAGS "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT    "${QUORVEL_MINGW_STATIC_FLAGS}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${QUORVEL_MINGW_STATIC_FLAGS}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${QUORVEL_MINGW_STATIC_FLAGS}")

# ctest and test discovery run the Windows programs under Wine, in a prefix inside the build folder.
set(CMAKE_CROSSCOMPILING_EMULATOR
    "${CMAKE_CURRENT_LIST_DIR}/../scripts/run_with_wine.sh;--prefix;${CMAKE_BINARY_DIR}/wine")
