#!/usr/bin/env bash
# The app's entry as a person meets it: a bad settings file gives one clear error and a
# non-zero exit; a normal start runs until SIGTERM and then exits 0; a script or a pipe of
# commands drives the whole app against the stand-in server.
set -u
ombrix=$1
server=${2:-}
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Runs `command...` until it succeeds, for up to a minute: a wait that ends the moment its
# condition holds costs nothing when the app is quick, and a busy machine may be slow.
within_a_minute() {
  local deadline=$((SECONDS + 60))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

printf '{"digestSalt": "too short"}' >"$work/bad.json"
"$ombrix" --config "$work/bad.json" --home "$work/home" </dev/null >"$work/out" 2>"$work/err"
status=$?
[ $status -ne 0 ] || fail "a bad settings file exited 0"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "expected one error line, got: $(cat "$work/err")"
grep -q 'digestSalt' "$work/err" || fail "the error does not name the key: $(cat "$work/err")"

# A server address without a host stops the app the same way, with 2: it would post its first
# call to "http:/init". So does one with a backslash, where a browser reads the host 127.0.0.1
# and libcurl, which sends the requests, 127.0.0.2.
for address in 'http://' 'http://127.0.0.1\@127.0.0.2:18181/'; do
  OMBRIX_SERVER_URL=$address "$ombrix" --home "$work/home" </dev/null >"$work/out" 2>"$work/err"
  status=$?
  [ $status -eq 2 ] || fail "the server address $address exited $status"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "expected one error line, got: $(cat "$work/err")"
  grep -q 'serverBaseUrl' "$work/err" || fail "the error does not name the key: $(cat "$work/err")"
done

printf '{not json' >"$work/broken.json"
"$ombrix" --config "$work/broken.json" --home "$work/home" </dev/null >/dev/null 2>"$work/err"
[ $? -ne 0 ] || fail "a broken settings file exited 0"

"$ombrix" --home "$work/missing-script-home" --script "$work/no-such-script" </dev/null >/dev/null 2>"$work/err"
[ $? -eq 2 ] || fail "a missing script did not exit 2"
grep -q 'no-such-script' "$work/err" || fail "the error does not name the script: $(cat "$work/err")"

# Standard input stays open until the app has ended, so that only the signal ends it.
mkfifo "$work/held-input"
"$ombrix" --home "$work/home" >"$work/out" 2>"$work/err" <"$work/held-input" &
pid=$!
exec 4>"$work/held-input"
# Whether the home's log holds at least `count` start lines.
starts() { [ "$(cat "$work/home/Library/Logs/"*.jsonl 2>/dev/null | grep -c 'Ombrix starting')" -ge "$1" ]; }
within_a_minute starts 1 || fail "no start line in the log"
if grep -q -e "$(printf '%s' 5f1c8e2a9b7d4c3e8a6f0b1d2c3e4f5a)" -e 'Kx7pQ2mZr9Lw4Tb8' "$work/err" "$work/home/Library/Logs/"*.jsonl; then
  fail "a secret reached the log"
fi
# While it runs, the app holds its home: a second app started on it, under another name of
# the same folder too, exits 2 at once, saying so, and leaves everything there as it was. The
# first one has handled the end of its start-up requests by then, so it writes nothing more.
printf 'wait replies\n' >&4
idle() { grep -q -e 'every request out has been answered' -e 'no request is out' "$work/out"; }
within_a_minute idle || fail "the app never said its requests had ended: $(tail -5 "$work/out")"
snapshot() { find "$work/home" -printf '%p %s %T@\n' | sort; }
snapshot >"$work/home-before"
for home in "$work/home" "$work/home/../home"; do
  "$ombrix" --home "$home" </dev/null >"$work/second-out" 2>"$work/second-err"
  status=$?
  [ "$status" -eq 2 ] || fail "a second app on a home in use exited $status"
  grep -q 'is in use by another Ombrix app' "$work/second-err" || fail "the second app did not say the home is in use: $(cat "$work/second-err")"
  [ ! -s "$work/second-out" ] || fail "the second app showed a screen: $(head -3 "$work/second-out")"
done
snapshot | diff "$work/home-before" - >/dev/null || fail "the second app changed the home: $(snapshot | diff "$work/home-before" -)"
kill -TERM $pid
wait $pid
status=$?
exec 4>&-
[ "$status" -eq 0 ] || fail "SIGTERM ended the app with status $status"

# An app killed outright leaves its home free for the next one.
exec 4<>"$work/held-input"
"$ombrix" --home "$work/home" >"$work/out" 2>"$work/err" <"$work/held-input" &
pid=$!
within_a_minute starts 2 || fail "no second start line in the log"
kill -KILL $pid
wait $pid 2>/dev/null
exec 4>&-
"$ombrix" --home "$work/home" </dev/null >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "after an app was killed, the next one on its home exited $status: $(cat "$work/err")"

# The end of the commands ends the app.
"$ombrix" --home "$work/home" </dev/null >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "the end of the input ended the app with status $status"
grep -q 'TabBar \[\*任务\] \[兑换\] \[个人资料\]' "$work/out" || fail "the first screen is not the tasks tab: $(head -20 "$work/out")"
# The launch read the wall list from the bundled file; the first screen shows its mining areas.
grep -q 'Label "钻石开采区 1"' "$work/out" || fail "the first screen shows no mining area: $(head -20 "$work/out")"

# The exchange tab's balance row, "剩余钻石" and the value beside it, in every screen of `file`;
# the total row below it ("累计钻石") often shows the same number.
balance_rows() { grep -A1 --no-group-separator -F 'Label "剩余钻石"' "$1" | grep -v -F 'Label "剩余钻石"'; }
# Whether a screen of `file` shows `diamonds` in the balance row.
balance_shows() { balance_rows "$2" | grep -q -F "Label \"$1\""; }
# The balance row of the last screen of `file` that has one, for a failure's message.
last_balance_row() { balance_rows "$1" | tail -1 | sed 's/^ *//; s/  */ /g'; }

if [ -n "$server" ]; then
  # The stand-in server on a free port, the app pointed at it.
  "$server" --port 0 >"$work/server.out" 2>"$work/server.err" &
  pids+=($!)
  within_a_minute grep -q 'listening on' "$work/server.out"
  base=$(sed -n 's/.*listening on //p' "$work/server.out")
  [ -n "$base" ] || fail "the server did not start: $(cat "$work/server.err")"
  export OMBRIX_SERVER_URL=$base OMBRIX_PRICE_LIST_URL=$base/Zelvo/getmobleprodlist.shtml

  # A script: the start-up requests, then the exchange tab's history, each waited for until
  # its reply has been handled.
  printf 'wait replies\ntab 兑换\nwait replies\nscreen\nquit\n' >"$work/script"
  "$ombrix" --home "$work/script-home" --script "$work/script" >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" -eq 0 ] || fail "the script ended with status $status: $(tail -5 "$work/out")"
  grep -q '"100001 (见习矿工)"' "$work/out" || fail "the script does not show the user row: $(tail -40 "$work/out")"
  if grep -q 'ended without an answer' "$work/out"; then
    fail "a request of the script got no answer: $(grep 'ended without an answer' "$work/out")"
  fi
  balance_shows 1500 "$work/out" || fail "the script does not show the balance of 1500: $(last_balance_row "$work/out")"

  # A person at a pipe: bind a phone with the code the server texts, then exchange.
  mkfifo "$work/commands"
  "$ombrix" --home "$work/pipe-home" <"$work/commands" >"$work/screen" 2>"$work/err" &
  app=$!
  pids+=($app)
  exec 3>"$work/commands"
  sent=0
  send() {
    printf '%s\n' "$*" >&3
    sent=$((sent + 1))
  }
  # The shell answers each command in order, and every answer here ends with the screen and an
  # empty line after it, as the first screen does: the last command sent has been answered
  # once the output holds more empty lines than commands sent.
  answered() { [ "$(grep -c '^$' "$work/screen")" -gt "$sent" ]; }
  # One command at a time: sends it and waits until the shell has answered it.
  act() {
    send "$*"
    within_a_minute answered || fail "no answer to $*: $(tail -5 "$work/screen")"
  }
  # Whether `pattern` shows in `file`; if not, asks for the screen again (a toast or an
  # alert may still be on its way).
  shows() {
    grep -q -e "$1" "$2" 2>/dev/null && return 0
    [ "$2" != "$work/screen" ] || act screen
    return 1
  }
  # Whether the balance row shows `diamonds`; if not, asks for the screen again.
  balance_shown_again() {
    balance_shows "$1" "$work/screen" && return 0
    act screen
    return 1
  }
  # Waits until `pattern` shows in the screen (or in `file`), for up to a minute.
  await() {
    local pattern=$1 file=${2:-$work/screen}
    within_a_minute shows "$pattern" "$file" && return 0
    fail "never saw $pattern in $(basename "$file"): $(tail -30 "$file")"
    return 1
  }
  act 'wait replies'
  await '完成任务即可获得钻石'
  act 'tab 个人资料'
  act 'type phone 13800138000'
  act 'tap 获取验证码'
  act 'wait replies'
  if await '您的验证码是[0-9]\{6\}' "$work/server.err"; then
    code=$(grep -o '您的验证码是[0-9]\{6\}' "$work/server.err" | tail -1 | grep -o '[0-9]\{6\}')
    act "type code $code"
    act 'tap 完成'
    act 'tap 绑定'
    act 'wait replies'
    await 'Button "解除绑定"'
    act 'tab 兑换'
    act 'wait replies'
    # The history reply has been handled: the screen after the wait shows its balance. Without
    # it the exchange would be refused, and waiting for what follows it would only take time.
    if balance_shows 1500 "$work/screen"; then
      act 'tap consumeButton'
      act 'type accountField kestrin01'
      act return
      act 'tap amountBox1'
      act 'tap confirmButton'
      act 'alert 1'
      act 'wait replies'
      await '兑换申请已提交，预计24小时内到账'
      act 'alert 0'
      act 'wait replies'
      within_a_minute balance_shown_again 1400 || fail "the balance never showed 1400: $(last_balance_row "$work/screen")"
    else
      fail "the exchange tab does not show the balance of 1500: $(last_balance_row "$work/screen")"
    fi
  fi
  send quit
  exec 3>&-
  wait $app
  status=$?
  [ "$status" -eq 0 ] || fail "the piped session ended with status $status"
  grep -q 'exchange of [0-9]*: KT 100 diamonds, 1400 left' "$work/server.err" || fail "the server saw no exchange"
fi

if [ $failures -eq 0 ]; then echo "entry: all checks passed"; fi
exit $failures
