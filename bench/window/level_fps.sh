#!/usr/bin/env bash
# Frame rate while driving a challenge level with traffic and shadows on, in a window under a
# virtual X server with Mesa's software renderer at 1280x720 (vsync off). The level is started
# through automation, the accelerator held with a little steering, and FRAMES presented frames
# are timed by the game (the `step` reply's wall time). Also prints the peak resident memory.
#
#   bench/window/level_fps.sh [LEVEL] [FRAMES] [BINARY]   (defaults: 11, 600, build/release/bin/roadside)
#   WINDOW=640x360 bench/window/level_fps.sh              (another window size)
set -euo pipefail
cd "$(dirname "$0")/../.."
level="${1:-11}"
frames="${2:-600}"
binary="${3:-build/release/bin/roadside}"
[[ -x "$binary" ]] || { echo "no game binary at $binary (build first)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed" >&2; exit 1; }
timer=()
[[ -x /usr/bin/time ]] && timer=(/usr/bin/time -v)

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg) (figures are noisy when it is busy)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
half=$((frames / 2))
{
    for key in Mode:1 CurrentLevel:"$level" LevelsUnlocked:"$level"; do
        echo '{"cmd":"pref","op":"set","key":"'"${key%%:*}"'","type":"int","value":'"${key#*:}"'}'
    done
    echo '{"cmd":"step","frames":2}'
    echo '{"cmd":"load","scene":"game"}'
    echo '{"cmd":"advance","seconds":3}'
    echo '{"cmd":"click","path":"Canvas/ObjectivePanel/Card/StartButton"}'
    echo '{"cmd":"step","frames":30}'
    echo '{"cmd":"key","key":"W","state":"down"}'
    echo '{"cmd":"key","key":"D","state":"down"}'
    echo '{"cmd":"step","frames":'"$half"'}'
    echo '{"cmd":"key","key":"D","state":"up"}'
    echo '{"cmd":"step","frames":'"$((frames - half))"'}'
    echo '{"cmd":"quit"}'
} >"$work/commands"

LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe \
  xvfb-run -a -s "-screen 0 1280x720x24" "${timer[@]}" "$binary" --automation --window "${WINDOW:-1280x720}" --no-vsync \
  --data-dir "$work/data" <"$work/commands" >"$work/replies" 2>"$work/stderr" || { cat "$work/stderr" >&2; exit 1; }

if grep -q '"ok":false' "$work/replies"; then
    echo "a command was refused:" >&2; grep '"ok":false' "$work/replies" >&2; exit 1
fi
# The two timed steps are the last two step replies.
wall="$(grep -o '"wallSeconds":[0-9.e+-]*' "$work/replies" | tail -2 | cut -d: -f2 | awk '{s += $1} END {print s}')"
rss="$(grep 'Maximum resident set size' "$work/stderr" | grep -o '[0-9]*' || echo '?')"
awk -v l="$level" -v f="$frames" -v w="$wall" 'BEGIN {printf "level %s: %d frames in %.2f s: %.1f fps\n", l, f, w, f / w}'
echo "peak resident: ${rss} kB"
