#!/usr/bin/env bash
# Frame time of a running challenge level in a window (virtual X server, Mesa's software
# renderer, vsync off) with no advert, with the level's banner and with an interstitial over the
# level; the three runs alternate ROUNDS times and the median of each is printed with its cost
# over none. The car stands still in all three, so only the advert differs.
#
#   bench/window/ad_fps.sh [FRAMES] [ROUNDS] [BINARY]   (defaults: 300, 3, build/release/bin/roadside)
#   WINDOW=800x600 bench/window/ad_fps.sh               (another window size)
set -euo pipefail
cd "$(dirname "$0")/../.."
frames="${1:-300}"
rounds="${2:-3}"
binary="${3:-build/release/bin/roadside}"
size="${WINDOW:-1280x720}"
[[ -x "$binary" ]] || { echo "no game binary at $binary (build first)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run() {   # $1: none | banner | interstitial
    local ads=on
    [ "$1" = none ] && ads=off
    {
        echo '{"cmd":"net","reachable":true}'
        echo '{"cmd":"ads","latency":0.5}'
        echo '{"cmd":"pref","op":"set","key":"Mode","type":"int","value":1}'
        echo '{"cmd":"pref","op":"set","key":"CurrentLevel","type":"int","value":10}'
        echo '{"cmd":"step","frames":2}'
        echo '{"cmd":"load","scene":"game"}'
        echo '{"cmd":"advance","seconds":2}'
        echo '{"cmd":"click","path":"Canvas/ObjectivePanel/Card/StartButton"}'
        echo '{"cmd":"step","frames":60}'
        [ "$1" = interstitial ] && echo '{"cmd":"ads","action":"show","network":"admob","format":"interstitial"}'
        echo "{\"cmd\":\"step\",\"frames\":$frames}"
        echo '{"cmd":"quit"}'
    } > "$work/commands"
    LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe \
      xvfb-run -a -s "-screen 0 ${size}x24" "$binary" --automation --window "$size" --no-vsync --ads "$ads" \
      --data-dir "$work/data-$1-$RANDOM" <"$work/commands" >"$work/replies" 2>"$work/stderr" || { cat "$work/stderr" >&2; exit 1; }
    if grep -q '"ok":false' "$work/replies"; then echo "a command was refused:" >&2; grep '"ok":false' "$work/replies" >&2; exit 1; fi
    echo "$1 $(grep -o '"wallSeconds":[0-9.e+-]*' "$work/replies" | tail -1 | cut -d: -f2)"
}

for ((r = 0; r < rounds; r++)); do
    for mode in none banner interstitial; do run "$mode"; done
done > "$work/results"

echo "window $size, software renderer; machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg) (noisy when busy)"
awk -v n="$frames" '
    { wall[$1] = wall[$1] " " $2 }
    function median(list,   a, k, i, j, t) {
        k = split(list, a, " ")
        for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
        return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
    }
    END {
        base = median(wall["none"]) * 1000 / n
        split("none banner interstitial", order, " ")
        for (i = 1; i <= 3; i++) {
            m = order[i]; ms = median(wall[m]) * 1000 / n
            printf "%-12s %6.2f ms per frame, %5.1f fps (%+5.1f %%)\n", m, ms, 1000 / ms, (ms / base - 1) * 100
        }
    }' "$work/results"
