#!/usr/bin/env bash
# Frame-cost harness: the headless cost of one frame of a challenge level with 20 traffic cars
# while the player drives (physics, traffic, the HUD's layout and every behaviour included).
# Usage: bench/frame/frame_cost.sh [build dir, default build/release] [frames, default 6000]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/release}"
frames="${2:-6000}"
bin="$build/bin/roadside"
[ -x "$bin" ] || { echo "build the game first ($bin is missing)"; exit 1; }
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

{
  echo '{"cmd":"pref","op":"set","key":"Mode","type":"int","value":1}'
  echo '{"cmd":"pref","op":"set","key":"CurrentLevel","type":"int","value":10}'
  echo '{"cmd":"load","scene":"game"}'
  echo '{"cmd":"set","target":"TrafficSystem.maxVehicles","value":20}'
  echo '{"cmd":"step","frames":60}'
  echo '{"cmd":"click","path":"Canvas/ObjectivePanel/Card/StartButton"}'
  echo '{"cmd":"key","key":"W","state":"down"}'
  echo '{"cmd":"key","key":"D","state":"down"}'
  echo '{"cmd":"step","frames":120}'
  echo "{\"cmd\":\"step\",\"frames\":$frames}"
  echo '{"cmd":"get","target":"TrafficSystem.vehicleCount"}'
  echo '{"cmd":"get","target":"VehicleController.speedKmh"}'
  echo '{"cmd":"quit"}'
} | "$bin" --headless --automation --data-dir "$data" 2>/dev/null | tail -4 | {
  read -r step
  read -r cars
  read -r speed
  read -r _quit
  wall=$(echo "$step" | sed -n 's/.*"wallSeconds":\([0-9.e+-]*\).*/\1/p')
  echo "scene game, challenge level 10, driving; a frame is one headless engine frame of 1/60 s"
  echo "(input, fixed steps, behaviours, routines, UI layout; nothing drawn); load $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
  echo "traffic cars: $(echo "$cars" | sed -n 's/.*"value":\([0-9]*\).*/\1/p'), speed $(echo "$speed" | sed -n 's/.*"value":\([0-9.]*\).*/\1/p') km/h"
  awk -v w="$wall" -v n="$frames" 'BEGIN { printf "%d frames in %.3f s: %.1f us per frame (%.0f frames per second)\n", n, w, w * 1e6 / n, n / w }'
}
