# Every library the build uses is found here, once; the folders link the targets made here.
find_package(PkgConfig REQUIRED)

# The program.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/SdlPlainMain.cmake)
  artpack_plain_sdl_main(PkgConfig::SDL2 PkgConfig::SDL2_TTF)
endif()
pkg_check_modules(OPENMPT REQUIRED IMPORTED_TARGET libopenmpt)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(KISSFFT REQUIRED IMPORTED_TARGET kissfft-float)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
find_package(GIF 5 REQUIRED)  # giflib ships no .pc file
if(NOT WIN32)
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11 x11-xcb xcb xext xrender)
  # The Wayland window's own requests (input region, buffers, the compositor's move): the
  # client library, and the protocols' XML that wayland-scanner turns into code at build time.
  pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
  pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
  find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)
  # Only to silence ALSA's own error lines (SDL loads the same libasound at run time).
  pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
  pkg_check_modules(SYSTEMD REQUIRED IMPORTED_TARGET libsystemd)  # sd-bus: the session bus
endif()

# The DejaVu faces (Debian: fonts-dejavu-core). The build records their sizes and digests and,
# with ARTPACK_EMBED_FONTS (the default), carries them inside the program file. At run time the
# program uses the machine's files in ARTPACK_SYSTEM_FONT_DIR where they are the same files,
# else its embedded copies. A build without them (a package that depends on the fonts) is
# 2 MB smaller and draws with the machine's files.
option(ARTPACK_EMBED_FONTS "Carry the DejaVu fonts inside the program file" ON)
if(WIN32 AND NOT ARTPACK_EMBED_FONTS)
  # Windows has no DejaVu folder to read them from.
  message(FATAL_ERROR "A Windows build carries its fonts: ARTPACK_EMBED_FONTS must stay ON")
endif()
set(ARTPACK_SYSTEM_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH
    "Where the program looks for the machine's DejaVu fonts at run time")
set(ARTPACK_FONT_NAMES DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSansMono.ttf DejaVuSansMono-Bold.ttf)
find_path(ARTPACK_FONT_DIR DejaVuSans.ttf
  PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/dejavu /usr/share/fonts/TTF
  NO_CMAKE_FIND_ROOT_PATH  # the build machine's fonts, also when cross-building
  DOC "Folder holding the DejaVu TTF files the program is built with")
if(NOT ARTPACK_FONT_DIR)
  message(FATAL_ERROR "DejaVu fonts not found (Debian: fonts-dejavu-core); set ARTPACK_FONT_DIR")
endif()
set(ARTPACK_FONT_FILES "")
foreach(name ${ARTPACK_FONT_NAMES})
  if(NOT EXISTS ${ARTPACK_FONT_DIR}/${name})
    message(FATAL_ERROR "${ARTPACK_FONT_DIR}/${name} is missing")
  endif()
  list(APPEND ARTPACK_FONT_FILES ${ARTPACK_FONT_DIR}/${name})
endforeach()

# Tests, the scripted runner and benchmarks: on when GoogleTest is there (scripts/setup.sh --test).
find_package(GTest QUIET)
option(BUILD_TESTING "Build the tests and the scripted runner" ${GTest_FOUND})
if(BUILD_TESTING)
  if(NOT GTest_FOUND)
    message(FATAL_ERROR "BUILD_TESTING needs GoogleTest: bash scripts/setup.sh --test")
  endif()
  include(GoogleTest)
  # The tests' JPEG fixtures are written with TurboJPEG's encoder.
  pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
  if(NOT WIN32)
    pkg_check_modules(XFIXES REQUIRED IMPORTED_TARGET x11 xext xfixes)
    # The Wayland tests' keyboard compiles its keymap with xkbcommon.
    pkg_check_modules(XKBCOMMON REQUIRED IMPORTED_TARGET xkbcommon)
  endif()
  find_package(benchmark QUIET)
  if(CMAKE_CROSSCOMPILING)
    # A cross build's test programs cannot be asked for their tests while building: they run
    # elsewhere (the Windows ones under Wine, from the Linux build's tests/windows/). Each is
    # listed instead, in test_programs.txt at the top of the build folder.
    function(gtest_discover_tests target)
      set_property(GLOBAL APPEND PROPERTY ARTPACK_TEST_PROGRAMS ${target})
    endfunction()
  endif()
endif()
# The Windows build and its tests under Wine (tests/windows/): with this on (the test command)
# they fail where the cross compiler or Wine is missing; off, they skip there.
option(ARTPACK_WINDOWS_TESTS
  "Cross-build for Windows and run its tests under Wine; without the tools they fail, not skip" OFF)
cmake_dependent_option(ARTPACK_BENCHMARKS "Build the benchmarks (Google Benchmark)" ON
  "BUILD_TESTING;benchmark_FOUND" OFF)
