#!/bin/sh
# torival --screenshot writes its image as sessions are written: a disk that fills up (here a
# file size limit, which makes the same failed write) leaves the file that was there whole and
# no part of the new one, says why and exits 1; with room it writes a PNG.
# Usage: ScreenshotWhole.sh TORIVAL
set -u
torival=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen
printf 'old' >"$work/window.png"
# The limit's signal ignored, so that the write fails as on a full disk instead of killing it.
sh -c "trap '' XFSZ; ulimit -f 8; exec \"$torival\" --screenshot \"$work/window.png\"" \
  >"$work/out" 2>"$work/err"
status=$?
failures=0
[ $status -eq 1 ] || { echo "FAILED: a failed write exits 1, not $status"; failures=1; }
grep -q "window.png" "$work/err" || { echo "FAILED: the failure names the file:"; cat "$work/err"; failures=1; }
[ "$(cat "$work/window.png")" = old ] || { echo "FAILED: the old file was not kept whole"; failures=1; }
[ ! -e "$work/window.png.part" ] || { echo "FAILED: a part of the new file is left"; failures=1; }
"$torival" --screenshot "$work/window.png" 2>"$work/err"
status=$?
[ $status -eq 0 ] || { echo "FAILED: with room it exits $status"; cat "$work/err"; failures=1; }
head -c 4 "$work/window.png" | od -An -c | grep -q 'P   N   G' ||
  { echo "FAILED: with room it writes a PNG"; failures=1; }
[ $failures -eq 0 ]
