#!/usr/bin/env bash
# Regenerates all artwork into a temporary folder and compares it, byte for byte, with the
# committed files through the sha256 manifest that the generator writes.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
manifest="tools/art/manifest.sha256"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

/usr/bin/python3 "$root/tools/art/generate.py" --out "$tmp" >/dev/null

status=0
# The committed files are the ones the manifest names.
if ! (cd "$root" && sha256sum --quiet --strict -c "$manifest"); then
  echo "committed artwork differs from $manifest" >&2
  status=1
fi
# A fresh run writes the same files with the same digests.
if ! diff -u "$root/$manifest" "$tmp/$manifest"; then
  echo "a fresh run of generate.py differs from $manifest" >&2
  status=1
fi
# No stale file lies beside the generated ones in the folders the generator owns.
for dir in assets content/Artpack/GFX content/Artpack/ASCII docs/artwork packaging/icons; do
  while IFS= read -r f; do
    if ! grep -qF "  $f" "$root/$manifest"; then
      echo "not made by generate.py: $f" >&2
      status=1
    fi
  done < <(cd "$root" && find "$dir" -type f | sort)
done
count=$(wc -l < "$root/$manifest")
[ "$status" -eq 0 ] && echo "artwork reproducible: $count files match $manifest"
exit "$status"
