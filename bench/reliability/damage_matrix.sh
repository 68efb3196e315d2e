#!/usr/bin/env bash
# The damaged-store matrix against the real game: a profile saved, quit, started again (which
# refreshes the good copy), changed and then either quit or killed; then the file or its log is
# damaged in one way per case and the game started on it. Every case must end with the saved
# values, or with the loss in the log; a value changed without a word fails the run.
#   bench/reliability/damage_matrix.sh [binary=build/ci/bin/roadside]
set -uo pipefail
cd "$(dirname "$0")/../.."
bin="${1:-build/ci/bin/roadside}"
[ -x "$bin" ] || { echo "no game binary at $bin (build it first)"; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

send() {   # data folder, then command lines; prints the replies
  local dir="$1"; shift
  printf '%s\n' "$@" | "$bin" --headless --automation --data-dir "$dir" 2>>"$dir.stderr"
}
set_int() { printf '{"cmd":"pref","op":"set","key":"%s","type":"int","value":%d}' "$1" "$2"; }
set_str() { printf '{"cmd":"pref","op":"set","key":"%s","type":"string","value":"%s"}' "$1" "$2"; }
step='{"cmd":"step","frames":1}'

# The profile: the good copy holds Coins 12345, the file Coins 20019 and more.
base="$work/base"
send "$base" "$(set_int Coins 12345)" "$(set_int LevelsUnlocked 3)" "$(set_str Name driver)" "$step" >/dev/null
send "$base" "$step" >/dev/null
changes=("$(set_int Coins 20019)" "$step" "$(set_int LevelsUnlocked 9)" "$step" "$(set_int Vehicle7 1)" "$step"
         "$(set_str Sticker flame)" "$step")
send "$base" "${changes[@]}" >/dev/null
# The same changes in a run that is killed after its last commit, for the log cases.
killed="$work/killed"
send "$killed" "$(set_int Coins 12345)" "$(set_int LevelsUnlocked 3)" "$(set_str Name driver)" "$step" >/dev/null
send "$killed" "$step" >/dev/null
coproc GAME { exec "$bin" --headless --automation --data-dir "$killed" 2>>"$killed.stderr"; }
for c in "${changes[@]}"; do printf '%s\n' "$c" >&"${GAME[1]}"; read -r -t 10 _ <&"${GAME[0]}"; done
kill -KILL "$GAME_PID"; wait "$GAME_PID" 2>/dev/null

profile() {   # key=value pairs the game reads from a data folder, sorted
  local replies
  replies="$(send "$1" '{"cmd":"pref","op":"keys"}' |
    sed -n 's/.*"keys":\[\(.*\)\].*/\1/p' | tr -d '"' | tr ',' '\n' | while read -r key; do
      [ -n "$key" ] && printf '%s\n' "{\"cmd\":\"pref\",\"op\":\"get\",\"key\":\"$key\"}"
    done)"
  [ -z "$replies" ] && return
  send "$1" $replies | sed -n 's/.*"type":"\([a-z]*\)","value":"\{0,1\}\([^"}]*\)"\{0,1\}}.*/\2/p' >"$1.values"
  paste -d= <(send "$1" '{"cmd":"pref","op":"keys"}' | sed -n 's/.*"keys":\[\(.*\)\].*/\1/p' | tr -d '"' | tr ',' '\n') \
    "$1.values" | sort | tr '\n' ' ' | sed 's/ $//'
}

flip() {   # file, offset, bit
  local byte
  byte=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d ' ')
  [ -z "$byte" ] && return
  printf "\\x$(printf '%02x' $((byte ^ (1 << $3))))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

# What the game reads from each folder undamaged, and from the good copy alone.
reference() {
  rm -rf "$work/ref" "$work/ref.stderr"
  cp -a "$1" "$work/ref"
  if [ "${2:-}" = copy ]; then mv "$work/ref/settings.db.backup" "$work/ref/settings.db"; rm -f "$work/ref/settings.db-"*; fi
  profile "$work/ref"
}
expectedBase="$(reference "$base")"
expectedKilled="$(reference "$killed")"
copy="$(reference "$base" copy) $(reference "$killed" copy)"
echo "saved:     $expectedBase"
echo "good copy: $(reference "$base" copy)"

intact=0 logged=0 silent=0 total=0
run_case() {   # name, source folder, damage command...
  local name="$1" src="$2"; shift 2
  local expected="$expectedBase"
  [ "$src" = "$killed" ] && expected="$expectedKilled"
  local dir="$work/case"
  rm -rf "$dir" "$dir.stderr"
  cp -a "$src" "$dir"
  "$@" "$dir"
  local got
  got="$(profile "$dir")"
  total=$((total + 1))
  if [ "$got" = "$expected" ] && ! grep -q '\[error\] Settings' "$dir.stderr"; then
    intact=$((intact + 1))
  elif grep -q '\[error\] Settings' "$dir.stderr"; then
    logged=$((logged + 1))
    # A logged loss is bounded: what is left is the saved value or the copy's.
    for pair in $got; do
      case " $expected $copy " in *" $pair "*) ;; *) echo "$name: $pair came from nowhere"; silent=$((silent + 1)) ;; esac
    done
  else
    silent=$((silent + 1))
    printf '%-28s SILENT: %s\n' "$name" "$got"
  fi
}

db_size=$(stat -c %s "$base/settings.db")
wal_size=$(stat -c %s "$killed/settings.db-wal")
run_case "empty file" "$base" sh -c ': >"$0/settings.db"'
run_case "one byte" "$base" sh -c 'head -c1 "$0/settings.db" >"$0/x" && mv "$0/x" "$0/settings.db"'
run_case "cut in half" "$base" sh -c "truncate -s $((db_size / 2)) \"\$0/settings.db\""
for ((at = 0; at < db_size; at += (at < 100 ? 1 : db_size / 150))); do
  for bit in 0 7; do run_case "byte $at bit $bit" "$base" sh -c "$(declare -f flip); flip \"\$0/settings.db\" $at $bit"; done
done
for cut in 0 100 $((wal_size / 2)) $((wal_size - 4096)) $((wal_size - 1)); do
  run_case "log cut to $cut" "$killed" sh -c "truncate -s $cut \"\$0/settings.db-wal\""
done
for ((at = 40; at < wal_size; at += wal_size / 9)); do
  run_case "log byte $at flipped" "$killed" sh -c "$(declare -f flip); flip \"\$0/settings.db-wal\" $at 0"
done
echo "damage matrix: $total cases, $intact with nothing lost, $logged with a logged and bounded loss, $silent silent"
[ "$silent" -eq 0 ]
