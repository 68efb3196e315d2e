#!/usr/bin/env bash
# Frame-cost harness for adverts: the headless cost of one frame of a running challenge level
# with 20 traffic cars, with no advert, with the level's banner showing, and with an
# interstitial over the level. The player's car stands still in all three (a covered screen
# takes the player's keys, so driving would make the runs differ in more than the advert).
# The three runs alternate ROUNDS times; the median of each is printed with its cost over none.
# Usage: bench/frame/ad_cost.sh [build dir, default build/release] [frames, default 3000] [rounds, default 3]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/release}"
frames="${2:-3000}"
rounds="${3:-3}"
bin="$build/bin/roadside"
[ -x "$bin" ] || { echo "build the game first ($bin is missing)"; exit 1; }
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
        echo '{"cmd":"load","scene":"game"}'
        echo '{"cmd":"set","target":"TrafficSystem.maxVehicles","value":20}'
        echo '{"cmd":"step","frames":60}'
        echo '{"cmd":"click","path":"Canvas/ObjectivePanel/Card/StartButton"}'
        echo '{"cmd":"step","frames":120}'
        [ "$1" = interstitial ] && echo '{"cmd":"ads","action":"show","network":"admob","format":"interstitial"}'
        echo "{\"cmd\":\"step\",\"frames\":$frames}"
        echo '{"cmd":"ads"}'
        echo '{"cmd":"quit"}'
    } | "$bin" --headless --automation --ads "$ads" --data-dir "$work/$1-$RANDOM" 2>/dev/null | tail -3 > "$work/replies"
    local state banners showing
    state="$(sed -n 2p "$work/replies")"
    banners="$(echo "$state" | grep -o '"banners":\[[^]]*\]' | awk -F'"network"' '{print NF - 1}')"
    showing=yes
    case "$state" in *'"showing":null'*) showing=no ;; esac
    echo "$1 $(sed -n 1p "$work/replies" | sed -n 's/.*"wallSeconds":\([0-9.e+-]*\).*/\1/p') $banners $showing"
}

for ((r = 0; r < rounds; r++)); do
    for mode in none banner interstitial; do run "$mode"; done
done > "$work/results"

echo "scene game, challenge level 10 running, 20 traffic cars, the car standing; a frame is one headless engine frame of 1/60 s"
echo "(input, fixed steps, behaviours, routines, UI layout; nothing drawn); load $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
awk -v n="$frames" '
    { wall[$1] = wall[$1] " " $2; banners[$1] = $3; shown[$1] = $4 }
    function median(list,   a, k, i, j, t) {
        k = split(list, a, " ")
        for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
        return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
    }
    END {
        base = median(wall["none"]) * 1e6 / n
        split("none banner interstitial", order, " ")
        for (i = 1; i <= 3; i++) {
            m = order[i]; us = median(wall[m]) * 1e6 / n
            printf "%-12s %7.1f us per frame (%+5.1f %%)  banners %s, full-screen advert %s\n", m, us, (us / base - 1) * 100, banners[m], shown[m]
        }
    }' "$work/results"
