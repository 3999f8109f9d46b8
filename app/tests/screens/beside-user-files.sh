#!/usr/bin/env bash
# tools/screenshots.sh in a folder that holds a user's files: it writes only its own pictures and
# removes only what it wrote; a file of one of its names that it did not write stops it before
# anything is written; a folder inside the checkout that git would show is refused.
# Usage: GALLEY=<binary> bash beside-user-files.sh WORK_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tool="$here/../../../tools/screenshots.sh"
work=$1
rm -rf "$work" && mkdir -p "$work/shots"
fail() {
  echo "beside-user-files: $*" >&2
  exit 1
}
export SCREENS_SCRIPT="$here/two-screens.galley"

# A user's own pictures and notes beside the tool's.
echo mine >"$work/shots/00-mine.png"
echo notes >"$work/shots/notes.txt"
bash "$tool" "$work/shots" >/dev/null 2>"$work/err" || fail "first run failed: $(cat "$work/err")"
[ -s "$work/shots/01-loading.png" ] && [ -s "$work/shots/02-main-menu.png" ] || fail "the pictures are missing"
[ "$(cat "$work/shots/00-mine.png")" = mine ] && [ "$(cat "$work/shots/notes.txt")" = notes ] ||
  fail "the user's files were changed"

# Run again with a script that no longer takes the main menu: that picture (the tool's) goes,
# the user's stay.
printf 'wait 1\nscreenshot 01-loading.png\n' >"$work/one-screen.galley"
SCREENS_SCRIPT="$work/one-screen.galley" bash "$tool" "$work/shots" >/dev/null 2>"$work/err" ||
  fail "second run failed: $(cat "$work/err")"
[ ! -e "$work/shots/02-main-menu.png" ] || fail "a picture the tool wrote earlier was left behind"
[ -e "$work/shots/00-mine.png" ] && [ -e "$work/shots/notes.txt" ] || fail "the user's files were removed"

# A user's file named like one of the tool's pictures: refused, nothing touched.
mkdir -p "$work/theirs" && echo theirs >"$work/theirs/02-main-menu.png"
if bash "$tool" "$work/theirs" >/dev/null 2>"$work/err"; then fail "overwrote a file it did not write"; fi
grep -q "02-main-menu.png is not a picture this tool wrote; it is left alone" "$work/err" ||
  fail "unexpected message: $(cat "$work/err")"
[ "$(cat "$work/theirs/02-main-menu.png")" = theirs ] || fail "the user's file was changed"
[ "$(ls -A "$work/theirs")" = 02-main-menu.png ] || fail "wrote into a folder it refused: $(ls -A "$work/theirs")"

# A folder of the checkout that git does not ignore.
root=$(cd "$here/../../.." && pwd)
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  if bash "$tool" "$root/screenshots-here" >/dev/null 2>"$work/err"; then fail "wrote into the checkout"; fi
  grep -q "is inside the checkout, where git status would show the pictures" "$work/err" ||
    fail "unexpected message: $(cat "$work/err")"
  [ ! -e "$root/screenshots-here" ] || fail "made a folder in the checkout"
fi
echo "screenshots beside a user's files: only its own written and removed"
