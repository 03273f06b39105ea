#!/usr/bin/env bash
# Regenerates the release's artwork, demo pictures, text art and music (reproducible).
set -euo pipefail
cd "$(dirname "$0")/.."
/usr/bin/python3 tools/art/generate.py
/usr/bin/python3 tools/music/generate.py
