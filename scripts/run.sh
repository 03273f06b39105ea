#!/usr/bin/env bash
# Installs what is needed, builds, and starts the presenter on the bundled demo artpack.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build/release
exec ./kryla-artpack
