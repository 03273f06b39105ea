#!/usr/bin/env bash
# Installs what building and running need, builds the program, and starts the presenter on the
# bundled demo artpack.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build/release
exec ./kryla-artpack
