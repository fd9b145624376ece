# Cross-builds the game for 64-bit Windows with Debian's mingw-w64
# (g++-mingw-w64-x86-64), the posix thread model, whose runtime has
# std::thread and std::mutex:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The runtime is linked in statically, so that the .exe needs no DLL of the
# compiler beside it, under Wine or on a player's Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KAITEL_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KAITEL_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KAITEL_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KAITEL_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KAITEL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread in the .exe itself.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# The test programs (and the build's checks of its tools) run under Wine.
# The wrapper finds wine64 where Debian puts it and keeps Wine's own
# messages out of the tests' output.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
endif()
