#!/usr/bin/env bash
# Times ./run.sh from its start to the program's first window, on Qt's
# offscreen platform, then ends the program; prints the seconds. The first
# window is the title window: it is made, and shown at once, when the program
# takes the lock of its program folder, which this script watches for in
# /proc/locks, without ever taking the lock itself.
#
#     scripts/time-to-window.sh    (after a first ./run.sh has built the program)
set -euo pipefail
cd "$(dirname "$0")/.."
lock=build/app/Vantora.lock
start=$EPOCHREALTIME
QT_QPA_PLATFORM=offscreen ./run.sh >/dev/null 2>&1 &
pid=$!
inode=""
held() {
  [ -n "$inode" ] || { [ -f "$lock" ] && inode=$(stat -c %i "$lock"); } || return 1
  local line
  while read -r line; do
    [[ " $line " == *":$inode "* ]] && return 0
  done </proc/locks
  return 1
}
until held; do
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "the program ended before its first window" >&2
    exit 1
  fi
  sleep 0.002
done
end=$EPOCHREALTIME
kill "$pid"
wait "$pid" 2>/dev/null || true
# $EPOCHREALTIME carries six decimals after the locale's decimal separator
# (a point, or a comma under a Greek locale): its digits alone are the
# microseconds.
start=${start//[!0-9]/}
end=${end//[!0-9]/}
printf '%d.%03d\n' $(((end - start) / 1000000)) $(((end - start) / 1000 % 1000))
