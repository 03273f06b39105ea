# Cross-building for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix: the
# posix-threads flavour, which std::thread and std::mutex need).
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The libraries come from scripts/windows_deps.sh: pass its prefix as ARTPACK_WINDOWS_DEPS
# (default build-win/deps beside this tree). libgcc, libstdc++ and winpthread are linked
# statically, so the .exe needs no MinGW DLL next to it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ARTPACK_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ARTPACK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ARTPACK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ARTPACK_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${ARTPACK_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${ARTPACK_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT ARTPACK_WINDOWS_DEPS)
  if(DEFINED ENV{ARTPACK_WINDOWS_DEPS})
    set(ARTPACK_WINDOWS_DEPS $ENV{ARTPACK_WINDOWS_DEPS})
  else()
    get_filename_component(ARTPACK_WINDOWS_DEPS ${CMAKE_CURRENT_LIST_DIR}/../build-win/deps ABSOLUTE)
  endif()
endif()
set(ARTPACK_WINDOWS_DEPS ${ARTPACK_WINDOWS_DEPS} CACHE PATH "Prefix of the Windows libraries")
# try_compile projects see these too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ARTPACK_WINDOWS_DEPS)

# Look for libraries and headers only in the MinGW sysroot and our prefix; programs on the host.
set(CMAKE_FIND_ROOT_PATH /usr/${ARTPACK_MINGW_TRIPLET} ${ARTPACK_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static archives only: a DLL import library of the same name must never win.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

# pkg-config reads only our prefix's .pc files, with --static for the private libraries.
set(ENV{PKG_CONFIG_LIBDIR} ${ARTPACK_WINDOWS_DEPS}/lib/pkgconfig:${ARTPACK_WINDOWS_DEPS}/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(PKG_CONFIG_ARGN --static CACHE STRING "")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
