#!/usr/bin/env bash
# Renders every screen built so far as a headless screenshot (no display needed), one PNG a
# screen, into a folder (default: screenshots/). Uses GALLEY (default: the release build's
# galley, built when missing) and fails when a screen's PNG is missing or empty.
#   bash tools/screenshots.sh [OUT_DIR]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-screenshots}
SCRIPT="$ROOT/tools/screenshots/all-screens.galley"

if [ -z "${GALLEY:-}" ]; then
  BUILD_DIR=${BUILD_DIR:-$ROOT/build/release}
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$BUILD_DIR" --parallel --target galley >/dev/null
  GALLEY="$BUILD_DIR/app/galley"
fi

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
echo "screenshots: $(ls "$OUT"/[0-9][0-9]-*.png | wc -l) screens in $OUT"
