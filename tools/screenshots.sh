#!/usr/bin/env bash
# Renders every screen built so far as a headless screenshot (no display needed), one PNG a
# screen, into a folder (default: build/screenshots). Uses GALLEY (default: the release build's
# galley, built when missing) and fails when a screen's PNG is missing or empty, or when two
# screens came out as the same image (a tap that missed leaves the screen as it was).
#   bash tools/screenshots.sh [OUT_DIR]
# SCREENS_SCRIPT=FILE plays another script instead of tools/screenshots/all-screens.galley.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-$ROOT/build/screenshots}
SCRIPT=${SCREENS_SCRIPT:-$ROOT/tools/screenshots/all-screens.galley}

if [ -z "${GALLEY:-}" ]; then
  BUILD_DIR=${BUILD_DIR:-$ROOT/build/release}
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$BUILD_DIR" --parallel 4 --target galley >/dev/null
  GALLEY="$BUILD_DIR/app/galley"
fi

case "$GALLEY" in /*) ;; *) GALLEY="$PWD/$GALLEY" ;; esac
case "$SCRIPT" in /*) ;; *) SCRIPT="$PWD/$SCRIPT" ;; esac
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
rm -f "$OUT"/[0-9][0-9]-*.png
# A fixed clock and seed: the same screens every run.
(cd "$OUT" && "$GALLEY" --headless --script "$SCRIPT" --clock 2024-01-15T10:30:00 --seed 7 >/dev/null)

missing=0
for name in $(grep -o '^screenshot [^ ]*' "$SCRIPT" | cut -d' ' -f2); do
  if [ ! -s "$OUT/$name" ]; then
    echo "screenshots: $name was not written" >&2
    missing=1
  fi
done
[ "$missing" = 0 ] || exit 1

# Two shots of one image: the screen did not change between them.
same=$(cd "$OUT" && md5sum [0-9][0-9]-*.png | sort | awk '$1 == last { print prev " and " $2 } { last = $1; prev = $2 }')
if [ -n "$same" ]; then
  echo "screenshots: the same image twice: $same" >&2
  exit 1
fi
echo "screenshots: $(ls "$OUT"/[0-9][0-9]-*.png | wc -l) screens in $OUT"
