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
#   bench/window/compare.sh [SECONDS] [BUILD_DIR] [ROUNDS]   (defaults: 12, build/release, 1)
#
# Absolute figures on a shared machine are noisy: the script prints the load before and after,
# and the ratios, which are what to quote. With ROUNDS above 1 the three take turns that many
# times, each round is printed, and the figures and ratios are the medians over the rounds.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-12}"
build="${2:-build/release}"
rounds="${3:-1}"
[[ "$rounds" =~ ^[1-9][0-9]*$ ]] || { echo "ROUNDS must be a whole number above 0, not '$rounds'" >&2; exit 2; }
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

# One run inside its own X server: DIR KIND COMMAND... (KIND: game, peer or bare).
run() {
    local dir="$1" kind="$2"
    shift 2
    mkdir -p "$dir/hud"
    cat >"$dir/driver.sh" <<EOF
#!/usr/bin/env bash
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe SDL_AUDIODRIVER=dummy
export GALLIUM_HUD=fps,frametime GALLIUM_HUD_PERIOD=0 GALLIUM_HUD_DUMP_DIR="$dir/hud"
cd "$dir"
/usr/bin/time -v -o "$dir/time" "\$@" >"$dir/stdout" 2>"$dir/stderr" &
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
    chmod +x "$dir/driver.sh"
    xvfb-run -a -s "-screen 0 1280x720x24" "$dir/driver.sh" "$@" || true
}

# Frames past the first SKIP seconds: fps, p50 and p99 frame time; whole-run CPU per frame; peak;
# the first frame's time when the program logs it. NAME DIR; one line to $work/figures.
report() {
    local name="$1" dir="$2"
    local times="$dir/hud/frametime_(ms)"
    [[ -s "$times" ]] || { echo "$name: no frames counted (see $dir/stderr)"; return; }
    local cpu rss first
    cpu=$(awk -F': ' '/User time/ {u = $2} /System time/ {s = $2} END {print u + s}' "$dir/time")
    rss=$(awk -F': ' '/Maximum resident/ {print $2}' "$dir/time")
    first="$(grep -o 'First frame presented after [0-9]* ms' "$dir/stderr" | head -1 | grep -o '[0-9]*' || true)"
    sort -n <(awk -v skip="$skip" '{t += $1 / 1000} t > skip {print $1}' "$times") >"$dir/sorted"
    awk -v name="$name" -v cpu="$cpu" -v rss="$rss" -v first="${first:--1}" -v all="$(wc -l <"$times")" '
        {a[NR] = $1; sum += $1}
        END {
            if (NR == 0) {print name ": no frames after the start-up"; exit}
            p50 = a[int(NR * 0.50) + 1]; p99 = a[int(NR * 0.99) + 1]
            printf "%-16s %7.1f fps  %6.1f CPU ms/frame  p50 %5.1f ms  p99 %5.1f ms (%.2f x p50)  peak %6.1f MiB",
                   name, NR * 1000 / sum, cpu * 1000 / all, p50, p99, p99 / p50, rss / 1024
            if (first >= 0) printf "  first frame %d ms", first
            printf "\n"
            printf "%s %f %f %f %f %f %d\n", name, NR * 1000 / sum, cpu * 1000 / all, p50, p99, rss / 1024, first > "/dev/stderr"
        }' "$dir/sorted" 2>>"$work/figures"
}

echo "machine: $(nproc) cores, load before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "frames: presented pictures after the first $skip s; CPU: every thread, whole run"
for round in $(seq "$rounds"); do
    [[ "$rounds" -gt 1 ]] && echo "round $round (load $(cut -d' ' -f1 /proc/loadavg)):"
    run "$work/$round/roadside" game "$PWD/$game" --autoplay 32 --no-vsync --window 1280x720
    [[ -n "$peer" ]] && run "$work/$round/stormbaancoureur" peer "$peer" -fullscreen
    run "$work/$round/bare" bare "$PWD/$bare" "$((seconds + 2))" 1280x720
    report roadside "$work/$round/roadside"
    [[ -n "$peer" ]] && report stormbaancoureur "$work/$round/stormbaancoureur"
    report bare "$work/$round/bare"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
# Each figure's median over the rounds (the lower middle of an even count), then the ratios.
awk -v rounds="$rounds" '
    function median(name, f,    i, j, t, m, v) {
        m = n[name]
        for (i = 1; i <= m; ++i) v[i] = x[name, f, i]
        for (i = 2; i <= m; ++i) for (j = i; j > 1 && v[j - 1] > v[j]; --j) {t = v[j]; v[j] = v[j - 1]; v[j - 1] = t}
        return v[int((m + 1) / 2)]
    }
    {k = ++n[$1]; for (f = 2; f <= 7; ++f) x[$1, f, k] = $f + 0}
    END {
        for (name in n) {
            fps[name] = median(name, 2); cpu[name] = median(name, 3); p50[name] = median(name, 4)
            p99[name] = median(name, 5); rss[name] = median(name, 6); first[name] = median(name, 7)
        }
        if (rounds > 1) {
            printf "medians over %d rounds:\n", rounds
            split("roadside stormbaancoureur bare", order, " ")
            for (o = 1; o <= 3; ++o) if ((name = order[o]) in n) {
                printf "%-16s %7.1f fps  %6.1f CPU ms/frame  p50 %5.1f ms  p99 %5.1f ms  peak %6.1f MiB",
                       name, fps[name], cpu[name], p50[name], p99[name], rss[name]
                if (first[name] >= 0) printf "  first frame %d ms", first[name]
                printf "\n"
            }
        }
        if (("stormbaancoureur" in fps) && ("roadside" in fps))
            printf "ratios to stormbaancoureur: fps %.2f x (goal >= 1.5), CPU per frame %.2f x (goal <= 0.5)\n",
                   fps["roadside"] / fps["stormbaancoureur"], cpu["roadside"] / cpu["stormbaancoureur"]
        if ("roadside" in p50) printf "roadside p99 / p50: %.2f (goal <= 1.5)\n", p99["roadside"] / p50["roadside"]
        if (("bare" in rss) && ("roadside" in rss))
            printf "roadside peak memory above the bare window: %.1f MiB (goal <= 25)\n", rss["roadside"] - rss["bare"]
        if (("roadside" in first) && ("bare" in first) && first["roadside"] >= 0 && first["bare"] > 0)
            printf "first frame: roadside %d ms, bare window %d ms: %.2f x (goal <= 1.1)\n",
                   first["roadside"], first["bare"], first["roadside"] / first["bare"]
    }' "$work/figures" 2>/dev/null || true
