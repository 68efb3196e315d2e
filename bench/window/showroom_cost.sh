#!/usr/bin/env bash
# The home scene's frame cost with the showroom open (turntable turning, bars easing, the orbit
# camera, the panel's interface) next to the main page, in a window under a virtual X server
# with Mesa's software renderer, vsync off. Per frame: the main thread's wall time, and the CPU
# time of the whole process across all its threads (read from /proc around the measured frames).
# Not part of ctest: timings depend on the machine.
#
#   bench/window/showroom_cost.sh [FRAMES] [BINARY] [WIDTHxHEIGHT]
#       (defaults: 600, build/release/bin/roadside, 1280x720)
set -euo pipefail
cd "$(dirname "$0")/../.."
frames="${1:-600}"
binary="${2:-build/release/bin/roadside}"
size="${3:-1280x720}"
[[ -x "$binary" ]] || { echo "no game binary at $binary (build first)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkfifo "$work/in" "$work/out"
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
xvfb-run -a -s "-screen 0 ${size}x24" "$binary" --window "$size" --no-vsync --automation \
  --data-dir "$work/data" <"$work/in" >"$work/out" 2>"$work/stderr" &
exec 3>"$work/in" 4<"$work/out"

send() { echo "$1" >&3; read -r reply <&4; echo "$reply"; }
game_pid() { pgrep -n -f -- "--data-dir $work/data" | head -1; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Measures $frames frames of what is on screen now: "<wall s> <cpu s>".
measure() {
  local pid before after step wall
  pid="$(game_pid)"
  before="$(cpu_ticks "$pid")"
  step="$(send "{\"cmd\":\"step\",\"frames\":$frames}")"
  after="$(cpu_ticks "$pid")"
  wall="$(echo "$step" | sed -n 's/.*"wallSeconds":\([0-9.e+-]*\).*/\1/p')"
  echo "$wall $(( after - before ))"
}
report() {
  awk -v name="$1" -v w="$2" -v t="$3" -v n="$frames" -v hz="$(getconf CLK_TCK)" 'BEGIN {
    printf "%-22s %6.2f ms wall per frame (%4.0f fps), %6.2f ms CPU per frame across all threads\n",
      name, w * 1e3 / n, n / w, t / hz * 1e3 / n }'
}

send '{"cmd":"pref","op":"set","key":"PrivacyPolicy","type":"int","value":1}' >/dev/null
send '{"cmd":"load","scene":"home"}' >/dev/null
send '{"cmd":"step","frames":120}' >/dev/null
read -r w t <<<"$(measure)"
report "main page" "$w" "$t"
send '{"cmd":"click","path":"Canvas/MainPanel/PlayButton"}' >/dev/null
send '{"cmd":"click","path":"Canvas/ModePanel/Card/ChallengeButton"}' >/dev/null
send '{"cmd":"step","frames":60}' >/dev/null
read -r w t <<<"$(measure)"
report "showroom (turntable)" "$w" "$t"
send '{"cmd":"quit"}' >/dev/null
exec 3>&-
wait || true
echo "renderer: $(grep -o 'OpenGL .*' "$work/stderr" | head -1 || echo unknown), ${size}, ${frames} frames each"
