#!/usr/bin/env bash
# Side by side on this machine, one after the other, each alone on a virtual X server at
# 1280x720 with Mesa's software renderer and sound to a null device:
#   - Roadside in a window, the autopilot driving challenge level 32 (--autoplay 32 --no-vsync);
#   - stormbaancoureur (a desktop driving game in Debian), full screen, driving its practice
#     course with the accelerator held (needs the stormbaancoureur and xdotool packages; skipped
#     when they are missing);
#   - build/<preset>/bench/bare_window, an SDL2 + GL window that only clears: the floor every GL
#     program pays here.
# Each runs SECONDS; the first SKIP seconds (start-up, menus) are left out of the frame figures.
# A "frame" is one presented picture, as counted by Mesa's own HUD (GALLIUM_HUD=fps,frametime
# dumped per frame), so all three are counted the same way. CPU is the whole process, every
# thread, start-up included, divided by the frames presented. Peak memory is the process's
# maximum resident set (/usr/bin/time -v).
#
#   bench/window/compare.sh [SECONDS] [BUILD_DIR]   (defaults: 12, build/release)
#
# Absolute figures on a shared machine are noisy: the script prints the load before and after,
# and the ratios, which are what to quote.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-12}"
build="${2:-build/release}"
skip=4
game="$build/bin/roadside"
bare="$build/bench/bare_window"
for tool in xvfb-run /usr/bin/time; do command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 1; }; done
[[ -x "$game" ]] || { echo "no game binary at $game (build first)" >&2; exit 1; }
[[ -x "$bare" ]] || { echo "no bare window at $bare (build the benchmarks)" >&2; exit 1; }
peer=""
if command -v stormbaancoureur >/dev/null || [[ -x /usr/games/stormbaancoureur ]]; then
    if command -v xdotool >/dev/null; then peer="$(command -v stormbaancoureur || echo /usr/games/stormbaancoureur)"; fi
fi
[[ -n "$peer" ]] || echo "note: stormbaancoureur or xdotool missing: no peer run" >&2

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One run inside its own X server: NAME KIND COMMAND... (KIND: game, peer or bare).
run() {
    local name="$1" kind="$2"
    shift 2
    mkdir -p "$work/$name/hud"
    cat >"$work/$name/driver.sh" <<EOF
#!/usr/bin/env bash
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe SDL_AUDIODRIVER=dummy
export GALLIUM_HUD=fps,frametime GALLIUM_HUD_PERIOD=0 GALLIUM_HUD_DUMP_DIR="$work/$name/hud"
cd "$work/$name"
/usr/bin/time -v -o "$work/$name/time" "\$@" >"$work/$name/stdout" 2>"$work/$name/stderr" &
pid=\$!
if [[ "$kind" == peer ]]; then
    # Menu: start the practice course, then hold the accelerator.
    sleep 3; xdotool key space; sleep 0.5; xdotool keydown a
fi
sleep "$seconds"
# The program itself is stopped (time would die without its report); time then reports.
for child in \$(ps -o pid= --ppid \$pid); do kill -TERM "\$child" 2>/dev/null || true; done
wait \$pid 2>/dev/null || true
EOF
    chmod +x "$work/$name/driver.sh"
    xvfb-run -a -s "-screen 0 1280x720x24" "$work/$name/driver.sh" "$@" || true
}

# Frames past the first SKIP seconds: fps, p50 and p99 frame time; whole-run CPU per frame; peak.
report() {
    local name="$1"
    local times="$work/$name/hud/frametime_(ms)"
    [[ -s "$times" ]] || { echo "$name: no frames counted (see $work/$name/stderr)"; return; }
    local cpu rss
    cpu=$(awk -F': ' '/User time/ {u = $2} /System time/ {s = $2} END {print u + s}' "$work/$name/time")
    rss=$(awk -F': ' '/Maximum resident/ {print $2}' "$work/$name/time")
    sort -n <(awk -v skip="$skip" '{t += $1 / 1000} t > skip {print $1}' "$times") >"$work/$name/sorted"
    awk -v name="$name" -v cpu="$cpu" -v rss="$rss" -v all="$(wc -l <"$times")" '
        {a[NR] = $1; sum += $1}
        END {
            if (NR == 0) {print name ": no frames after the start-up"; exit}
            p50 = a[int(NR * 0.50) + 1]; p99 = a[int(NR * 0.99) + 1]
            printf "%-16s %7.1f fps  %6.1f CPU ms/frame  p50 %5.1f ms  p99 %5.1f ms (%.2f x p50)  peak %6.1f MiB\n",
                   name, NR * 1000 / sum, cpu * 1000 / all, p50, p99, p99 / p50, rss / 1024
            printf "%s %f %f %f %f %f\n", name, NR * 1000 / sum, cpu * 1000 / all, p50, p99, rss / 1024 > "/dev/stderr"
        }' "$work/$name/sorted" 2>>"$work/figures"
}

echo "machine: $(nproc) cores, load before: $(cut -d' ' -f1-3 /proc/loadavg)"
run roadside game "$PWD/$game" --autoplay 32 --no-vsync --window 1280x720
[[ -n "$peer" ]] && run stormbaancoureur peer "$peer" -fullscreen
run bare bare "$PWD/$bare" "$((seconds + 2))" 1280x720
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "frames: presented pictures after the first $skip s; CPU: every thread, whole run"
report roadside
[[ -n "$peer" ]] && report stormbaancoureur
report bare
first="$(grep -o 'First frame presented after [0-9]* ms' "$work/roadside/stderr" | grep -o '[0-9]*' || echo '?')"
bareFirst="$(grep -o 'First frame presented after [0-9]* ms' "$work/bare/stderr" | grep -o '[0-9]*' || echo '?')"
echo "first frame: roadside $first ms, bare window $bareFirst ms after process start"
awk -v first="$first" -v bareFirst="$bareFirst" '
    {fps[$1] = $2; cpu[$1] = $3; p50[$1] = $4; p99[$1] = $5; rss[$1] = $6}
    END {
        if ("stormbaancoureur" in fps && "roadside" in fps)
            printf "ratios to stormbaancoureur: fps %.2f x (goal >= 1.5), CPU per frame %.2f x (goal <= 0.5)\n",
                   fps["roadside"] / fps["stormbaancoureur"], cpu["roadside"] / cpu["stormbaancoureur"]
        if ("roadside" in p50) printf "roadside p99 / p50: %.2f (goal <= 1.5)\n", p99["roadside"] / p50["roadside"]
        if ("bare" in rss && "roadside" in rss)
            printf "roadside peak memory above the bare window: %.1f MiB (goal <= 25)\n", rss["roadside"] - rss["bare"]
        if (first ~ /^[0-9]+$/ && bareFirst ~ /^[0-9]+$/ && bareFirst > 0)
            printf "first frame: %.2f x the bare window (goal <= 1.1)\n", first / bareFirst
    }' "$work/figures" 2>/dev/null || true
