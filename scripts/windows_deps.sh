#!/usr/bin/env bash
# Builds every library the program links, for 64-bit Windows, from Debian's own source packages
# (the versions Debian 12 ships), static only, with the MinGW-w64 toolchain in
# cmake/mingw-w64-x86_64.cmake, into PREFIX (default build-win/deps).
#   bash scripts/windows_deps.sh [PREFIX]
# The prefix is the cache: a library whose stamp PREFIX/stamps/NAME exists is not built again
# (remove the stamp, or the prefix, to rebuild). Sources and build trees go to PREFIX-work/
# (ARTPACK_WINDOWS_WORK to move them); JOBS sets make's -j (default: every core).
# Each library's licence texts, and Debian's copyright file, land in PREFIX/share/licenses/NAME/.
set -Eeuo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
PREFIX=$(realpath -m "${1:-$ROOT/build-win/deps}")
WORK=$(realpath -m "${ARTPACK_WINDOWS_WORK:-$PREFIX-work}")
JOBS=${JOBS:-$(nproc)}
TOOLCHAIN=$ROOT/cmake/mingw-w64-x86_64.cmake
HOST=x86_64-w64-mingw32
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

bash "$ROOT/scripts/setup.sh" --windows

# apt-get source needs deb-src entries: the machine's own archives, as source.
enable_deb_src() {
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  local list=/etc/apt/sources.list.d/debian.sources
  [ -f "$list" ] || { echo "windows_deps: $list not found; add deb-src entries by hand" >&2; exit 1; }
  echo "windows_deps: adding deb-src entries (/etc/apt/sources.list.d/debian-src.sources)" >&2
  # Every stanza of type deb again as deb-src, with the same URIs, suites and components.
  awk 'BEGIN { RS = ""; ORS = "\n\n" }
       /(^|\n)Types:[^\n]*deb([ \n]|$)/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$list" |
    $SUDO tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
  $SUDO apt-get update -qq
}

mkdir -p "$PREFIX/stamps" "$PREFIX/share/licenses" "$WORK/src" "$WORK/build"
export PKG_CONFIG_LIBDIR=$PREFIX/lib/pkgconfig:$PREFIX/share/pkgconfig
export PKG_CONFIG_PATH=""

# fetch SOURCE: unpacks Debian's source package SOURCE (patches applied) under $WORK/src and
# sets SRC to its folder and VERSION to Debian's version.
fetch() {
  local pkg=$1 dsc
  dsc=$(cd "$WORK/src" && ls ${pkg}_*.dsc 2>/dev/null | sort -V | tail -1 || true)
  if [ -z "$dsc" ]; then
    enable_deb_src
    # A file the mirror lacks (a detached upstream signature) fails apt-get source as a whole;
    # what it did fetch has passed apt's checksums, and dpkg-source unpacks it below.
    (cd "$WORK/src" && apt-get source -qq --download-only -o APT::Sandbox::User=root "$pkg" \
      >"$WORK/src/$pkg.fetch.log" 2>&1) ||
      echo "windows_deps: apt-get source $pkg did not fetch every file; checking what came" >&2
    dsc=$(cd "$WORK/src" && ls ${pkg}_*.dsc | sort -V | tail -1)
  fi
  VERSION=$(sed -n 's/^Version: //p' "$WORK/src/$dsc")
  local upstream=${VERSION#*:}
  upstream=${upstream%-*}
  SRC=$WORK/src/$pkg-$upstream
  if [ ! -d "$SRC" ]; then
    # Every file the .dsc names must be here with its checksum, but a missing signature (.asc).
    (cd "$WORK/src" &&
      sed -n '/^Checksums-Sha256:/,/^[^ ]/{s/^ \([0-9a-f]\{64\}\) [0-9]* \(.*\)/\1  \2/p}' "$dsc" |
        grep -v '\.asc$' | sha256sum --quiet -c -)
    (cd "$WORK/src" && dpkg-source --no-check -x "$dsc" >/dev/null 2>&1)
  fi
}

# licences NAME FILE...: FILE relative to $SRC; Debian's copyright file always comes too.
licences() {
  local name=$1
  shift
  mkdir -p "$PREFIX/share/licenses/$name"
  for f in "$@" debian/copyright; do
    cp "$SRC/$f" "$PREFIX/share/licenses/$name/$(basename "$f")"
  done
}

cmake_configure() {  # cmake_configure NAME [cmake options...]: $SRC into $WORK/build/NAME
  local name=$1
  shift
  rm -rf "$WORK/build/$name"
  cmake -S "$SRC" -B "$WORK/build/$name" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DARTPACK_WINDOWS_DEPS="$PREFIX" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$WORK/build/$name.configure.log" 2>&1
}

cmake_build() {  # cmake_build NAME [cmake options...]: $SRC into $PREFIX
  local name=$1
  cmake_configure "$@"
  cmake --build "$WORK/build/$name" -j"$JOBS" >"$WORK/build/$name.build.log"
  cmake --install "$WORK/build/$name" >"$WORK/build/$name.install.log"
}

# autotools_build NAME [configure options...]: $SRC into $PREFIX. Optimised without debug
# information, as the CMake builds (Release): with -g, libopenmpt's archive alone is 130 MB.
autotools_build() {
  local name=$1
  shift
  rm -rf "$WORK/build/$name"
  mkdir -p "$WORK/build/$name"
  (cd "$WORK/build/$name" &&
    CC=$HOST-gcc-posix CXX=$HOST-g++-posix AR=$HOST-gcc-ar-posix RANLIB=$HOST-gcc-ranlib-posix \
      CPPFLAGS="-I$PREFIX/include" LDFLAGS="-L$PREFIX/lib" CFLAGS=-O2 CXXFLAGS=-O2 \
      "$SRC/configure" --host=$HOST --build="$(gcc -dumpmachine)" --prefix="$PREFIX" \
      --enable-static --disable-shared "$@" >"$WORK/build/$name.configure.log" 2>&1 &&
    make -j"$JOBS" >"$WORK/build/$name.build.log" &&
    make install >"$WORK/build/$name.install.log")
}

build_zlib() {
  fetch zlib
  # zlib's CMake always builds the DLL too, whose resource file Debian's source leaves out:
  # build the static archive alone and install it under the name zlib.pc and everyone use (-lz).
  cmake_configure zlib
  cmake --build "$WORK/build/zlib" -j"$JOBS" --target zlibstatic >"$WORK/build/zlib.build.log"
  install -D -m 644 "$WORK/build/zlib/libzlibstatic.a" "$PREFIX/lib/libz.a"
  install -D -m 644 -t "$PREFIX/include" "$SRC/zlib.h" "$WORK/build/zlib/zconf.h"
  install -D -m 644 -t "$PREFIX/lib/pkgconfig" "$WORK/build/zlib/zlib.pc"
  licences zlib README
}

build_libpng() {
  fetch libpng1.6
  cmake_build libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
  licences libpng LICENSE
}

build_libjpeg_turbo() {
  fetch libjpeg-turbo
  cmake_build libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=ON \
    -DCMAKE_ASM_NASM_COMPILER=nasm
  licences libjpeg-turbo LICENSE.md README.ijg
}

build_giflib() {
  fetch giflib
  # giflib's own makefile builds the static archive; its shared library and tools are Unix-only.
  make -C "$SRC" -j"$JOBS" CC=$HOST-gcc-posix AR=$HOST-gcc-ar-posix CFLAGS="-std=gnu99 -O2 -Wall" \
    libgif.a >"$WORK/build/giflib.build.log"
  install -D -m 644 "$SRC/gif_lib.h" "$PREFIX/include/gif_lib.h"
  install -D -m 644 "$SRC/libgif.a" "$PREFIX/lib/libgif.a"
  make -C "$SRC" clean >/dev/null
  licences giflib COPYING
}

build_freetype() {
  fetch freetype
  # Without HarfBuzz (which needs FreeType first); with zlib and libpng (colour emoji glyphs).
  cmake_build freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON
  licences freetype LICENSE.TXT docs/FTL.TXT docs/GPLv2.TXT
}

build_harfbuzz() {
  fetch harfbuzz
  cmake_build harfbuzz -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF
  licences harfbuzz COPYING
}

build_sdl2() {
  fetch libsdl2
  cmake_build sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_STATIC_PIC=OFF
  licences SDL2 LICENSE.txt
}

build_sdl2_ttf() {
  fetch libsdl2-ttf
  cmake_build sdl2_ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
  # SDL2_ttf writes its .pc file only for a shared build; the static one names what it links.
  local upstream=${VERSION%%+*}
  cat >"$PREFIX/lib/pkgconfig/SDL2_ttf.pc" <<EOF
prefix=$PREFIX
exec_prefix=\${prefix}
libdir=\${exec_prefix}/lib
includedir=\${prefix}/include

Name: SDL2_ttf
Description: ttf library for Simple DirectMedia Layer with FreeType 2 support
Version: ${upstream%-*}
Requires: sdl2
Requires.private: freetype2 harfbuzz
Libs: -L\${libdir} -lSDL2_ttf
Libs.private: -lstdc++
Cflags: -I\${includedir}/SDL2
EOF
  licences SDL2_ttf LICENSE.txt
}

build_mpg123() {
  fetch mpg123
  autotools_build mpg123 --with-cpu=x86-64 --enable-modules=no --enable-network=no \
    --with-audio=win32 --with-default-audio=win32
  licences mpg123 COPYING
}

build_libopenmpt() {
  fetch libopenmpt
  # With zlib and mpg123 as Debian's build has them (Ogg Vorbis is not among our libraries).
  autotools_build libopenmpt --disable-openmpt123 --disable-examples --disable-tests \
    --disable-doxygen-doc --without-ogg --without-vorbis --without-vorbisfile \
    --without-portaudio --without-portaudiocpp --without-sndfile --without-flac \
    --without-pulseaudio --without-sdl2
  licences libopenmpt LICENSE
}

build_kissfft() {
  fetch kissfft
  # kissfft sets its install folders only on Unix: left empty they would point at the root.
  cmake_build kissfft -DKISSFFT_DATATYPE=float -DKISSFFT_STATIC=ON -DKISSFFT_TEST=OFF \
    -DKISSFFT_TOOLS=OFF -DKISSFFT_OPENMP=OFF -DKISSFFT_PKGCONFIG=ON \
    -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_INSTALL_INCLUDEDIR=include -DCMAKE_INSTALL_BINDIR=bin
  licences kissfft COPYING LICENSES/BSD-3-Clause LICENSES/Unlicense
}

build_googletest() {
  # The tests' framework (not linked into the program): Debian's googletest package ships its
  # sources in /usr/src/googletest, the version the Linux tests build against.
  SRC=/usr/src/googletest
  VERSION=$(dpkg-query -W -f='${Version}' googletest)
  cmake_build googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_force_shared_crt=OFF
  mkdir -p "$PREFIX/share/licenses/googletest"
  cp /usr/share/doc/googletest/copyright "$PREFIX/share/licenses/googletest/copyright"
}

# In dependency order (GoogleTest last: only the tests link it).
LIBRARIES=(zlib libpng libjpeg_turbo giflib freetype harfbuzz sdl2 sdl2_ttf mpg123 libopenmpt kissfft
  googletest)
since() { awk -v a="$1" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }'; }
total_start=$(date +%s.%N)
for lib in "${LIBRARIES[@]}"; do
  stamp=$PREFIX/stamps/$lib
  if [ -f "$stamp" ]; then
    echo "windows_deps: $lib $(cat "$stamp") (cached)"
    continue
  fi
  start=$(date +%s.%N)
  trap 'echo "windows_deps: $lib failed; logs in $WORK/build/" >&2' ERR
  "build_$lib"
  trap - ERR
  echo "$VERSION" >"$stamp"
  printf 'windows_deps: %s %s built in %.1f s\n' "$lib" "$VERSION" "$(since "$start")"
done
printf 'windows_deps: done in %.1f s (-j%s) into %s\n' "$(since "$total_start")" "$JOBS" "$PREFIX"
