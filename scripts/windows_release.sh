#!/usr/bin/env bash
# Makes the Windows release: FOLDER/kryla-artpack-VERSION-win64.zip (the program, the demo
# artpack, the licences and a README.txt for Windows users) and, to be published beside it,
# FOLDER/kryla-artpack-VERSION-win64-source.tar.gz (the program's source with the build
# scripts, and the source package of libmpg123, which is LGPL and linked into the .exe).
#   bash scripts/windows_release.sh [--no-build] [FOLDER]
# FOLDER defaults to build/windows. First it builds the libraries and the program there
# (scripts/build_windows.sh FOLDER); with --no-build it packs what FOLDER already holds
# (FOLDER/release/kryla-artpack.exe and the library prefix its CMakeCache.txt names).
# VERSION is the project's (CMakeLists.txt, as the Debian package has it). The same sources
# give the same bytes: every time stamp is debian/changelog's (or SOURCE_DATE_EPOCH).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=1
if [ "${1:-}" = --no-build ]; then BUILD=; shift; fi
FOLDER=$(realpath -m "${1:-$ROOT/build/windows}")

if [ -n "$BUILD" ]; then
  [ -f "$ROOT/scripts/build_windows.sh" ] ||
    { echo "windows_release: scripts/build_windows.sh is missing: build $FOLDER, then --no-build" >&2; exit 1; }
  bash "$ROOT/scripts/build_windows.sh" "$FOLDER"
fi

cache_value() {  # cache_value NAME: a value from FOLDER/CMakeCache.txt
  sed -n "s/^$1:[A-Z]*=//p" "$FOLDER/CMakeCache.txt"
}
EXE=$FOLDER/release/kryla-artpack.exe
[ -f "$EXE" ] && [ -f "$FOLDER/CMakeCache.txt" ] ||
  { echo "windows_release: no cross build in $FOLDER (run without --no-build)" >&2; exit 1; }
VERSION=$(cache_value CMAKE_PROJECT_VERSION)
DEPS=$(cache_value ARTPACK_WINDOWS_DEPS)
[ -n "$VERSION" ] && [ -d "$DEPS/share/licenses" ] ||
  { echo "windows_release: no version or no library licences ($DEPS) in $FOLDER" >&2; exit 1; }

# The source of the tree as built: uncommitted changes to tracked files included (a stash
# commit, which changes nothing in the tree), untracked files not.
cd "$ROOT"
TREE=$(git stash create)
TREE=${TREE:-HEAD}
[ -z "$(git status --porcelain --untracked-files=normal -- src cmake scripts packaging)" ] ||
  echo "windows_release: note: uncommitted or untracked files; the source archive holds tracked files only" >&2
# The time of the release's changelog entry, as the Debian package takes it.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l debian/changelog -S Timestamp)}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
git archive --format=tar -o "$WORK/source.tar" "$TREE"
# Without its symbol table the program is a quarter smaller (make_release.py then sets the
# link time that strip rewrites).
x86_64-w64-mingw32-strip -o "$WORK/kryla-artpack.exe" "$EXE"

# libmpg123's source package, exactly the version built into the prefix: from the work folder
# of scripts/windows_deps.sh, else fetched again from Debian (as that script fetches it).
MPG123_VERSION=$(cat "$DEPS/stamps/mpg123")
MPG123_DSC=mpg123_${MPG123_VERSION#*:}.dsc
SRC_DIR=${ARTPACK_WINDOWS_WORK:-$DEPS-work}/src
if [ ! -f "$SRC_DIR/$MPG123_DSC" ]; then
  SRC_DIR=$WORK/fetched
  mkdir -p "$SRC_DIR"
  echo "windows_release: fetching mpg123 $MPG123_VERSION's source package" >&2
  (cd "$SRC_DIR" && apt-get source -qq --download-only -o APT::Sandbox::User=root \
    "mpg123=$MPG123_VERSION" >"$WORK/fetch.log" 2>&1) || true
fi
# The .dsc and every file it names but a detached signature, each with its checksum.
mapfile -t MPG123_FILES < <(sed -n '/^Checksums-Sha256:/,/^[^ ]/{s/^ [0-9a-f]\{64\} [0-9]* \(.*\)/\1/p}' \
  "$SRC_DIR/$MPG123_DSC" | grep -v '\.asc$')
(cd "$SRC_DIR" && sed -n '/^Checksums-Sha256:/,/^[^ ]/{s/^ \([0-9a-f]\{64\}\) [0-9]* \(.*\)/\1  \2/p}' \
  "$MPG123_DSC" | grep -v '\.asc$' | sha256sum --quiet -c -)

# The prefix's GoogleTest is built for the Windows tests only: it is not in the program.
/usr/bin/python3 "$ROOT/packaging/windows/make_release.py" --version "$VERSION" --exe "$WORK/kryla-artpack.exe" \
  --artpack "$FOLDER/release/Artpack" --licenses "$DEPS/share/licenses" --root "$ROOT" \
  --source-tar "$WORK/source.tar" --out "$FOLDER" --leave-out googletest \
  --lgpl-source "$SRC_DIR/$MPG123_DSC" "${MPG123_FILES[@]/#/$SRC_DIR/}"
