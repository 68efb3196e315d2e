#!/usr/bin/env bash
# Kills the real game with SIGKILL at random moments while it saves a counter every frame, then
# starts it again and checks that no confirmed write was lost and nothing was taken for damage.
#   bench/reliability/kill_test.sh [kills=1000] [binary=build/ci/bin/roadside]
# A write counts as confirmed once the reply to the step that committed it has arrived.
set -uo pipefail
cd "$(dirname "$0")/../.."
kills="${1:-1000}"
bin="${2:-build/ci/bin/roadside}"
[ -x "$bin" ] || { echo "no game binary at $bin (build it first)"; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
trap '' PIPE   # a write to a game that was just killed fails instead of ending the script
data="$work/data"
mkfifo "$work/in" "$work/out"

stored_counter() {
  local reply
  reply="$(printf '%s\n' '{"cmd":"pref","op":"get","key":"Counter","type":"int"}' |
    "$bin" --headless --automation --data-dir "$data" 2>>"$work/reopen.log")"
  sed -n 's/.*"value":\(-\{0,1\}[0-9]*\).*/\1/p' <<<"$reply"
}

lost=0 lossRounds=0 damaged=0 confirmedWrites=0 value=0
start=$(date +%s)
for ((round = 1; round <= kills; round++)); do
  confirmed=$value
  "$bin" --headless --automation --data-dir "$data" <"$work/in" >"$work/out" 2>>"$work/game.log" &
  pid=$!
  exec 3>"$work/in" 4<"$work/out"
  # Anywhere from the middle of start-up to a few hundred frames in.
  delay=$(printf '0.%03d' $((RANDOM % 400)))
  (sleep "$delay"; kill -KILL "$pid" 2>/dev/null) &
  killer=$!
  while :; do
    next=$((value + 1))
    printf '{"cmd":"pref","op":"set","key":"Counter","type":"int","value":%d}\n{"cmd":"step","frames":1}\n' "$next" \
      >&3 2>/dev/null || break
    read -r -t 5 setReply <&4 || break
    read -r -t 5 stepReply <&4 || break
    [[ $setReply == *'"ok":true'* && $stepReply == *'"ok":true'* ]] || break
    value=$next
    confirmed=$value
    confirmedWrites=$((confirmedWrites + 1))
  done
  wait "$killer" 2>/dev/null
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  exec 3>&- 4<&-
  stored="$(stored_counter)"
  if [ -z "$stored" ]; then
    echo "round $round: the game did not answer on restart:"
    tail -5 "$work/reopen.log"
    stored="$(stored_counter)"
  fi
  stored="${stored:-0}"
  if ((stored < confirmed)); then
    lost=$((lost + confirmed - stored))
    lossRounds=$((lossRounds + 1))
    echo "round $round: confirmed $confirmed, stored $stored"
  fi
  value=$stored
  if grep -q "is damaged\|cannot be read right now\|cut short\|failed their checksum" "$work/reopen.log" "$work/game.log"; then
    damaged=$((damaged + 1))
    echo "round $round: the store was taken for damaged or unreadable:"
    grep "Settings file" "$work/reopen.log" "$work/game.log" | tail -3
  fi
  : >"$work/reopen.log"
  : >"$work/game.log"
  if ((round % 100 == 0)); then echo "$round kills, $confirmedWrites confirmed writes, $lost lost"; fi
done
echo "kill test: $kills kills in $(($(date +%s) - start)) s, $confirmedWrites confirmed writes," \
  "$lost lost writes ($lossRounds rounds), $damaged rounds with a store taken for damaged"
[ "$lost" -eq 0 ] && [ "$damaged" -eq 0 ]
