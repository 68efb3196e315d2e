#!/usr/bin/env bash
# The home screen's start: milliseconds from process start until the main menu is on screen
# and taking input (the title card and the scene switch included), headless and in a window
# under Xvfb + llvmpipe at 1280x720; then the CPU a menu frame costs across all threads, on
# the main page and in the showroom with its turntable, with vsync off, and the frame rate with
# vsync on (never above the display's). Not part of ctest: timings depend on the machine.
#
#   bench/window/home_start.sh [SECONDS] [BINARY]   (defaults: 8, build/release/bin/roadside)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-8}"
binary="${2:-build/release/bin/roadside}"
[[ -x "$binary" ]] || { echo "no game binary at $binary (build first)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time is not installed" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe

home_ms() { grep -o "Scene 'home' on screen after [0-9]* ms" "$1" | grep -o '[0-9]* ms' | head -1 || echo '? ms'; }

# Headless: the same scenes, no window.
"$binary" --headless --frames 10 --data-dir "$work/headless" 2>"$work/headless.log"
echo "main menu interactive, headless: $(home_ms "$work/headless.log") after process start"

# In a window, five starts; the median.
starts=()
for i in 1 2 3 4 5; do
  xvfb-run -a -s "-screen 0 1280x720x24" "$binary" --window 1280x720 --seconds 1 --data-dir "$work/w$i" \
    2>"$work/w$i.log" || { cat "$work/w$i.log" >&2; exit 1; }
  starts+=("$(home_ms "$work/w$i.log" | grep -o '[0-9]*')")
done
median="$(printf '%s\n' "${starts[@]}" | sort -n | sed -n 3p)"
echo "main menu interactive, window:   ${median} ms after process start (five starts: ${starts[*]})"

# CPU per frame over a stretch of one screen: user + system time of the whole process over the
# frames it presented, less a run that stops right after the menu appears (start-up costs).
cpu_of() { awk -F': ' '/User time/ {u=$2} /System time/ {s=$2} END {print u + s}' "$1"; }
frames_of() { grep -o 'Presented [0-9]* frames' "$1" | grep -o '[0-9]*' | tail -1; }
fps_of() { grep -o '[0-9.]* fps' "$1" | tail -1; }
# $1 name, $2 seconds, $3 vsync flag, then the automation clicks that open the screen.
run_screen() {
  local name="$1" secs="$2" vsync="$3"; shift 3
  { printf '%s\n' '{"cmd":"step","frames":5}' '{"cmd":"click","path":"Canvas/PolicyPanel/Card/AcceptButton"}' "$@"
    sleep "$secs"; printf '%s\n' '{"cmd":"quit"}'; } |
    xvfb-run -a -s "-screen 0 1280x720x24" /usr/bin/time -v "$binary" --automation --window 1280x720 $vsync \
      --data-dir "$work/$name" >/dev/null 2>"$work/$name.log" || { cat "$work/$name.log" >&2; exit 1; }
}
run_screen base 0 --no-vsync
open_showroom=('{"cmd":"click","path":"Canvas/MainPanel/PlayButton"}' '{"cmd":"click","path":"Canvas/ModePanel/Card/ChallengeButton"}')
for screen in main showroom; do
  if [[ $screen == main ]]; then run_screen main "$seconds" --no-vsync; else run_screen showroom "$seconds" --no-vsync "${open_showroom[@]}"; fi
  cpu="$(cpu_of "$work/$screen.log")"; base="$(cpu_of "$work/base.log")"; frames="$(frames_of "$work/$screen.log")"
  per="$(awk -v c="$cpu" -v b="$base" -v f="$frames" 'BEGIN { if (f > 0) printf "%.1f", (c - b) * 1000 / f; else print "?" }')"
  echo "menu frame, ${screen}:$(printf '%*s' $((10 - ${#screen})) '')${per} ms CPU across all threads (${frames} frames, $(fps_of "$work/$screen.log"), vsync off)"
done
run_screen vsync "$seconds" ""
echo "menu frame rate, vsync on:  $(fps_of "$work/vsync.log") (the display runs at 60)"
