#!/usr/bin/env bash
# Renders every screen built so far as a headless screenshot (no display needed), one PNG a
# screen, into a folder (default: build/screenshots). Uses GALLEY (default: the release build's
# galley, built when missing) and fails when a screen's PNG is missing or empty, or when two
# screens came out as the same image (a tap that missed leaves the screen as it was).
#   bash tools/screenshots.sh [OUT_DIR]
# SCREENS_SCRIPT=FILE plays another script instead of tools/screenshots/all-screens.galley;
# FRAME_WIDTH=PX renders the pictures that many pixels wide (default 1280; the README's are 800).
#
# The folder may hold other files: the tool writes only the PNGs its script names and a list of
# them (.screenshots-written), and removes only files on that list. It refuses to overwrite a
# file of the same name it did not write, and a folder inside the checkout that git would show
# (give one under build/, or outside the checkout).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-$ROOT/build/screenshots}
SCRIPT=${SCREENS_SCRIPT:-$ROOT/tools/screenshots/all-screens.galley}
LIST=.screenshots-written

case "$SCRIPT" in /*) ;; *) SCRIPT="$PWD/$SCRIPT" ;; esac
OUT=$(realpath -m "$OUT")

# Inside the checkout only where git ignores it (build/ is); checked before the folder is made.
case "$OUT/" in
  "$ROOT"/*)
    if git -C "$ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1 &&
      ! git -C "$ROOT" check-ignore -q "$OUT/probe.png"; then
      echo "screenshots: $OUT is inside the checkout, where git status would show the pictures;" \
        "give a folder under build/ or outside the checkout" >&2
      exit 2
    fi
    ;;
esac

mapfile -t names < <(grep -o '^screenshot [^ ]*' "$SCRIPT" | cut -d' ' -f2)
if [ ${#names[@]} -eq 0 ]; then
  echo "screenshots: $SCRIPT takes no screenshot" >&2
  exit 2
fi
for name in "${names[@]}"; do
  case "$name" in */* | .* | *[!A-Za-z0-9._-]*)
    echo "screenshots: $SCRIPT names $name: a screenshot here is a plain file name" >&2
    exit 2
    ;;
  esac
done
mkdir -p "$OUT"
written=()
if [ -f "$OUT/$LIST" ]; then mapfile -t written <"$OUT/$LIST"; fi
ours() {
  local n
  for n in "${written[@]}"; do [ "$n" = "$1" ] && return 0; done
  return 1
}
# Before anything is written: a file of one of our names that is not ours stops the tool.
for name in "${names[@]}"; do
  if [ -e "$OUT/$name" ] && ! ours "$name"; then
    echo "screenshots: $OUT/$name is not a picture this tool wrote; it is left alone." \
      "Give another folder, or move it away" >&2
    exit 2
  fi
done

if [ -z "${GALLEY:-}" ]; then
  BUILD_DIR=${BUILD_DIR:-$ROOT/build/release}
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$BUILD_DIR" --parallel "${JOBS:-4}" --target galley >/dev/null
  GALLEY="$BUILD_DIR/app/galley"
fi
case "$GALLEY" in /*) ;; *) GALLEY="$PWD/$GALLEY" ;; esac

# Rendered in a fresh folder of our own, then moved in beside whatever else is there.
NEW=$(mktemp -d "$OUT/.screenshots-new.XXXXXX")
trap 'rm -rf "$NEW"' EXIT
# A fixed clock and seed: the same screens every run.
(cd "$NEW" && "$GALLEY" --headless --script "$SCRIPT" --clock 2024-01-15T10:30:00 --seed 7 \
  --frame-width "${FRAME_WIDTH:-1280}" >/dev/null)

missing=0
for name in "${names[@]}"; do
  if [ ! -s "$NEW/$name" ]; then
    echo "screenshots: $name was not written" >&2
    missing=1
  fi
done
[ "$missing" = 0 ] || exit 1

# Two shots of one image: the screen did not change between them.
same=$(cd "$NEW" && md5sum "${names[@]}" | sort | awk '$1 == last { print prev " and " $2 } { last = $1; prev = $2 }')
if [ -n "$same" ]; then
  echo "screenshots: the same image twice: $same" >&2
  exit 1
fi

for name in "${names[@]}"; do mv -f "$NEW/$name" "$OUT/$name"; done
# What an earlier run wrote and this one did not (a screen renamed or dropped) goes.
for old in "${written[@]}"; do
  keep=0
  for name in "${names[@]}"; do [ "$old" = "$name" ] && keep=1; done
  case "$old" in */* | .* | "") keep=1 ;; esac
  [ "$keep" = 1 ] || rm -f "$OUT/$old"
done
printf '%s\n' "${names[@]}" >"$OUT/$LIST"
echo "screenshots: ${#names[@]} screens in $OUT"
