#!/usr/bin/env bash
# Where the resident memory of Roadside driving in a window goes, next to a bare SDL2 + GL
# window, each alone on a virtual X server at 1280x720 with Mesa's software renderer and sound
# to a null device (as compare.sh runs them).
#
# Each process's /proc/PID/smaps is read every 0.25 s; the reading with the largest resident
# set is kept and split by mapping: the C heap and other anonymous memory (our allocations and
# the GL driver's: textures, render targets, compiled shaders), code generated for shaders,
# LLVM (the driver's shader compiler: its pages count once touched), the GL driver, the game's
# own binary, every other library, and the X shared-memory image. Sampling misses a peak
# shorter than 0.25 s, so the totals can sit a little under compare.sh's maximum resident set
# (the kernel's); the split is what this adds.
#
#   bench/window/memory_breakdown.sh [SECONDS] [BUILD_DIR]   (defaults: 10, build/release)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-10}"
build="${2:-build/release}"
game="$PWD/$build/bin/roadside"
bare="$PWD/$build/bench/bare_window"
command -v xvfb-run >/dev/null || { echo "xvfb-run is needed" >&2; exit 1; }
[[ -x "$game" ]] || { echo "no game binary at $game (build first)" >&2; exit 1; }
[[ -x "$bare" ]] || { echo "no bare window at $bare (build the benchmarks)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The sampler run inside each X server: OUT SECONDS COMMAND...; leaves OUT.smaps.
cat >"$work/sample.sh" <<'SAMPLER'
#!/usr/bin/env bash
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe SDL_AUDIODRIVER=dummy
out="$1" seconds="$2"
shift 2
cd "$(dirname "$out")"
"$@" >"$out.stdout" 2>"$out.stderr" &
pid=$!
best=0
for _ in $(seq 1 $((seconds * 4))); do
    sleep 0.25
    rss=$(awk '/^Rss:/ {print $2}' "/proc/$pid/smaps_rollup" 2>/dev/null || true)
    if [[ -n "$rss" && "$rss" -gt "$best" ]]; then
        best=$rss
        cp "/proc/$pid/smaps" "$out.smaps" 2>/dev/null || true
    fi
done
kill -TERM "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
SAMPLER
chmod +x "$work/sample.sh"

# Resident KiB per category of one smaps file, as "category<TAB>KiB" lines.
split() {
    awk -v game="$(basename "$game")" '
        /^[0-9a-f]+-[0-9a-f]+ / {
            perm = $2; file = $6
            if (file == "" && perm ~ /x/) cat = "generated shader code"
            else if (file == "" || file == "[heap]" || file ~ /^\[anon/) cat = "heap and anonymous"
            else if (file ~ /^\[stack/) cat = "main stack"
            else if (file ~ /libLLVM/) cat = "LLVM (shader compiler)"
            else if (file ~ /_dri\.so/) cat = "GL driver"
            else if (file ~ /SYSV/) cat = "X shared image"
            else if (file ~ ("/" game "$")) cat = "game binary"
            else if (file ~ /mesa_shader_cache/) cat = "shader cache index"
            else cat = "other libraries"
            next
        }
        /^Rss:/ { kib[cat] += $2 }
        END { for (c in kib) print c "\t" kib[c] }' "$1"
}

xvfb-run -a -s "-screen 0 1280x720x24" "$work/sample.sh" "$work/roadside" "$seconds" \
    "$game" --autoplay 32 --no-vsync --window 1280x720 || true
xvfb-run -a -s "-screen 0 1280x720x24" "$work/sample.sh" "$work/bare" "$seconds" \
    "$bare" "$((seconds + 2))" 1280x720 || true
for name in roadside bare; do
    [[ -s "$work/$name.smaps" ]] || { echo "$name: no reading" >&2; cat "$work/$name.stderr" >&2 || true; exit 1; }
    split "$work/$name.smaps" >"$work/$name.split"
done
printf "%-24s %10s %10s %11s\n" "resident MiB at peak" roadside bare difference
# Largest difference first, the totals last.
awk -F'\t' '
    FNR == NR {g[$1] = $2; names[$1]; next}
    {b[$1] = $2; names[$1]}
    END {
        for (n in names) {
            printf "%d\t%-24s %10.1f %10.1f %+11.1f\n", g[n] - b[n], n, g[n] / 1024, b[n] / 1024, (g[n] - b[n]) / 1024
            tg += g[n]; tb += b[n]
        }
        printf "%d\t%-24s %10.1f %10.1f %+11.1f\n", -1e9, "total", tg / 1024, tb / 1024, (tg - tb) / 1024
    }' "$work/roadside.split" "$work/bare.split" | sort -t$'\t' -k1,1 -rn | cut -f2-
