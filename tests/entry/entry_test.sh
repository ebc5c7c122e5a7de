#!/usr/bin/env bash
# The app's entry as a person meets it: a bad settings file gives one clear error and a
# non-zero exit; a normal start runs until SIGTERM and then exits 0.
set -u
ombrix=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

printf '{"digestSalt": "too short"}' >"$work/bad.json"
"$ombrix" --config "$work/bad.json" --home "$work/home" </dev/null >"$work/out" 2>"$work/err"
status=$?
[ $status -ne 0 ] || fail "a bad settings file exited 0"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "expected one error line, got: $(cat "$work/err")"
grep -q 'digestSalt' "$work/err" || fail "the error does not name the key: $(cat "$work/err")"

printf '{not json' >"$work/broken.json"
"$ombrix" --config "$work/broken.json" --home "$work/home" </dev/null >/dev/null 2>"$work/err"
[ $? -ne 0 ] || fail "a broken settings file exited 0"

# Keep standard input open so that only the signal ends the app.
"$ombrix" --home "$work/home" >"$work/out" 2>"$work/err" < <(sleep 30) &
pid=$!
for _ in $(seq 1 100); do
  grep -q 'Ombrix starting' "$work/home/Library/Logs/"*.jsonl 2>/dev/null && break
  sleep 0.1
done
grep -q 'Ombrix starting' "$work/home/Library/Logs/"*.jsonl 2>/dev/null || fail "no start line in the log"
if grep -q -e "$(printf '%s' 5f1c8e2a9b7d4c3e8a6f0b1d2c3e4f5a)" -e 'Kx7pQ2mZr9Lw4Tb8' "$work/err" "$work/home/Library/Logs/"*.jsonl; then
  fail "a secret reached the log"
fi
kill -TERM $pid
wait $pid
status=$?
[ "$status" -eq 0 ] || fail "SIGTERM ended the app with status $status"

if [ $failures -eq 0 ]; then echo "entry: all checks passed"; fi
exit $failures
