#!/usr/bin/env bash
# Window benchmarks under a virtual X server with Mesa's software renderer (llvmpipe) at
# 1280x720: time to the first presented frame of a scene and to interactive from process start,
# frames per second over a stretch of it with shadows on (the game's own frame timer, vsync
# off), and peak resident memory. Not part of ctest: timings depend on the machine. For the
# frame rate while driving a level with traffic see level_fps.sh.
#
#   bench/window/window_bench.sh [SECONDS] [BINARY] [SCENE]
#       (defaults: 10, build/release/bin/roadside, game)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-10}"
binary="${2:-build/release/bin/roadside}"
scene="${3:-game}"
[[ -x "$binary" ]] || { echo "no game binary at $binary (build first)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed" >&2; exit 1; }
timer=()
if [[ -x /usr/bin/time ]]; then timer=(/usr/bin/time -v); else echo "note: /usr/bin/time is missing; no memory figure" >&2; fi

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg) (figures are noisy when it is busy)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The timer runs inside the X server's session so it measures the game, not Xvfb.
LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe \
  xvfb-run -a -s "-screen 0 1280x720x24" "${timer[@]}" "$binary" --scene "$scene" --window 1280x720 --no-vsync \
  --seconds "$seconds" --data-dir "$work/data" 2>"$work/stderr" || { cat "$work/stderr" >&2; exit 1; }

log="$work/stderr"
renderer="$(grep -o 'OpenGL .*' "$log" | head -1 || true)"
first="$(grep -o 'First frame presented after [0-9]* ms' "$log" | grep -o '[0-9]*' || echo '?')"
interactive="$(grep -o 'Interactive after [0-9]* ms' "$log" | grep -o '[0-9]*' || echo '?')"
fps_line="$(grep -o 'Presented .* ms' "$log" | tail -1 || echo '?')"
rss="$(grep 'Maximum resident set size' "$log" | grep -o '[0-9]*' || echo '?')"
echo "renderer:            ${renderer:-unknown}"
echo "first frame:         ${first} ms after process start"
echo "interactive:         ${interactive} ms after process start"
echo "frame rate:          ${fps_line}"
echo "peak resident:       ${rss} kB"
