#!/usr/bin/env bash
# In window mode too, galley's standard output is JSON Lines that jq reads whole: the script's two
# dumps and nothing else (the screenshot messages and the desktop's link line are on standard
# error); a window played by hand and saved at the end prints nothing there.
# Usage: bash json-lines.sh XVFB_RUN GALLEY WORK_DIR
set -euo pipefail
xvfb=$1
galley=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work"
"$xvfb" -a -s "-screen 0 1280x1024x24" "$galley" --script "$here/json-lines.galley" --unpaced --save-dir save \
  >out 2>err
lines=$(jq -c '.running' <out)
if [ "$lines" != $'"MainScreen"\n"LevelScreen"' ]; then
  echo "standard output is not the two dumps:" >&2
  cat out >&2
  exit 1
fi
grep -q '^galley: screenshot saved to trucks.png (1280 x 768, ' err
grep -q '^\[url\] .* (not opened on the desktop)' err
# Played by hand for a second, then saved: nothing on standard output either.
"$xvfb" -a -s "-screen 0 1280x1024x24" "$galley" --seconds 1 --save-dir save --screenshot last.png >out 2>err
if [ -s out ]; then
  echo "the window printed on standard output:" >&2
  cat out >&2
  exit 1
fi
grep -q '^galley: screenshot saved to last.png (1280 x 768, ' err
echo "window standard output: two JSON lines, jq reads them"
