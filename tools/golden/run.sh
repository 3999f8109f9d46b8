#!/usr/bin/env bash
# Golden runs for refactoring: plays every galley script of the repository and generated grid-tap
# scripts (into levels of the three kitchens, and over the menus and popups) headless, and keeps
# what each printed on standard output and standard error, its exit status and the hashes of the
# PNGs it wrote. Two runs compared with diff -r show whether a change kept behaviour byte for byte:
#   bash tools/golden/run.sh GALLEY OUT_DIR     (GALLEY: a Release build's app/galley)
#   diff -r OUT_BEFORE OUT_AFTER
set -uo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
galley=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
out=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"
mkdir -p "$out"
generated=$(mktemp -d "${TMPDIR:-/tmp}/golden-scripts-XXXXXX")
trap 'rm -rf "$generated"' EXIT
python3 "$here/grid_scripts.py" "$generated"

# clean NAME WORK: the run's own folders replaced by fixed words, so that two runs compare.
clean() {
  sed -i -e "s|$2|WORK|g" -e "s|/tmp/galley-driver-[A-Za-z0-9]*|TMPSAVE|g" -e "s|$repo|REPO|g" \
    -e "s|$generated|GENERATED|g" "$out/$1.err" "$out/$1.out"
}
# run NAME SCRIPT ARGS...: in a fresh work folder, on a fixed clock unless the script sets one.
run() {
  local name=$1 script=$2
  shift 2
  local work
  work=$(mktemp -d "${TMPDIR:-/tmp}/golden-work-XXXXXX")
  (cd "$work" && timeout 600 "$galley" --headless --script "$script" --data "$repo/data" "$@" \
    >"$out/$name.out" 2>"$out/$name.err"
    echo $? >"$out/$name.rc")
  clean "$name" "$work"
  (cd "$work" && find . -name '*.png' -type f | sort | xargs -r sha1sum) >"$out/$name.png"
  rm -rf "$work"
}
cd "$repo"
for f in $(find app tools tests -name '*.galley' -not -path '*/build/*' | sort); do
  args=$(grep -m1 '^# args:' "$f" | sed 's/^# args: //')
  case "$args" in *--clock*) clock="" ;; *) clock="--clock 2026-06-01T12:00:00" ;; esac
  # shellcheck disable=SC2086
  eval run "$(echo "$f" | tr '/' '_')" "$repo/$f" $clock $args
done
for f in "$generated"/*.galley; do
  run "gen_$(basename "$f" .galley)" "$f" --clock 2026-06-01T12:00:00 &
done
wait
echo "golden: $(ls "$out" | wc -l) files in $out"
