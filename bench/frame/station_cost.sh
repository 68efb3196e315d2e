#!/usr/bin/env bash
# Frame cost while each station plays its sequence: the car is put on the spot with the
# developer key, the station runs, and 600 frames of it are timed (headless, physics and the
# station's rig included).
# Usage: bench/frame/station_cost.sh [build dir, default build/release]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/release}"
bin="$build/bin/roadside"
[ -x "$bin" ] || { echo "build the game first ($bin is missing)"; exit 1; }

run() {   # level name extra-command
  local level="$1" name="$2" extra="$3" data
  data="$(mktemp -d)"
  {
    echo '{"cmd":"pref","op":"set","key":"Mode","type":"int","value":1}'
    echo "{\"cmd\":\"pref\",\"op\":\"set\",\"key\":\"CurrentLevel\",\"type\":\"int\",\"value\":$level}"
    echo '{"cmd":"pref","op":"set","key":"Coins","type":"int","value":1000}'
    echo '{"cmd":"load","scene":"game"}'
    echo '{"cmd":"step","frames":60}'
    echo '{"cmd":"click","path":"Canvas/ObjectivePanel/Card/StartButton"}'
    echo '{"cmd":"key","key":"P","state":"tap"}'
    echo '{"cmd":"advance","seconds":1.5}'
    [ -n "$extra" ] && echo "$extra"
    echo '{"cmd":"step","frames":600}'
    echo '{"cmd":"quit"}'
  } | "$bin" --headless --automation --data-dir "$data" 2>/dev/null | tail -2 | head -1 |
    sed -n 's/.*"wallSeconds":\([0-9.e+-]*\).*/\1/p' |
    awk -v n="$name" '{ printf "%-9s %.1f us per frame\n", n, $1 * 1e6 / 600 }'
  rm -rf "$data"
}

run 2 Wash '{"cmd":"click","path":"Canvas/CleaningOptionPanel/Card/ShineWash"}'
run 4 Tyre ''
run 5 Repair ''
run 6 Makeover ''
