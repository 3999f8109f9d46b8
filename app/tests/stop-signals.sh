#!/usr/bin/env bash
# SIGINT and SIGTERM in the middle of a long wait end a headless run cleanly: galley says so, its
# temporary save folder is gone and it exits 130 / 143.
# Usage: bash stop-signals.sh GALLEY WORK_DIR
set -uo pipefail
galley=$1
work=$2
rm -rf "$work" && mkdir -p "$work/tmp"
printf 'wait 1\ndump director\nwait 86400\n' > "$work/long.galley"
status=0
for signal in INT TERM; do
  expected=$([ "$signal" = INT ] && echo 130 || echo 143)
  TMPDIR="$work/tmp" "$galley" --headless --script "$work/long.galley" >"$work/out" 2>"$work/err" &
  pid=$!
  # Mid-run: once the first dump is out, the game has booted on its temporary save folder.
  for _ in $(seq 600); do
    [ -s "$work/out" ] && break
    sleep 0.1
  done
  folders=$(ls "$work/tmp")
  kill -s "$signal" "$pid"
  wait "$pid"
  code=$?
  if [ -z "$folders" ]; then
    echo "SIG$signal: no temporary save folder was made before the signal" >&2
    status=1
  fi
  if [ "$code" != "$expected" ]; then
    echo "SIG$signal: exit $code, expected $expected" >&2
    status=1
  fi
  if [ -n "$(ls "$work/tmp")" ]; then
    echo "SIG$signal: left behind in the temporary folder: $(ls "$work/tmp")" >&2
    status=1
  fi
  if ! grep -q "^galley: .*long\.galley:3: stopped by SIG$signal$" "$work/err"; then
    echo "SIG$signal: standard error does not say it stopped: $(cat "$work/err")" >&2
    status=1
  fi
done
[ "$status" = 0 ] && echo "stop signals: 130 and 143, nothing left behind"
exit "$status"
