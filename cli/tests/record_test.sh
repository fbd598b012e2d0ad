#!/usr/bin/env bash
# rv7300s-cli record and recover against rv7300s-sim: the recording file at
# every end of a run, the journal after a kill, a pulled cable.
# usage: record_test.sh <rv7300s-sim> <rv7300s-cli>
set -uo pipefail
sim="$1"
cli="$2"
source "$(dirname "$0")/virtual_meter.sh"
export LANG=C
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
make_port_folder
work="$RV7300S_PORT_DIR"
start_meter "$sim" 9 --model RV7361 --log "$work/heard"

info() { "$cli" info "$1" | sed -n "s/^$2: //p"; }
# The journal is made at the start and holds its signature (8 bytes) until
# the first record: once it holds more, the run is under way.
wait_for() {
  for _ in $(seq 100); do [ "$(stat -c %s "$1" 2>/dev/null || echo 0)" -gt 8 ] && return 0; sleep 0.1; done
  fail "$1 never held a record"
}
# The run's file is complete and the journal gone; "records: N" on
# standard output is what the file holds.
written() {  # name, file, its standard output
  local n
  n="$(info "$2" records)"
  [ -n "$n" ] && [ "$n" -gt 0 ] || fail "$1: no records in $2"
  [ "$3" = "records: $n" ] || fail "$1: printed '$3', the file holds $n"
  [ ! -e "$2.journal" ] || fail "$1: the journal is left"
}
seconds() { IFS=: read -r h m s <<<"$1"; echo $((10#$h * 3600 + 10#$m * 60 + 10#$s)); }

# A run to its count, with a few over readings among the others: the file,
# its CSV, and the statistics of info against the CSV's values.
timeout 60 "$cli" record "$work/count.vdmm" --port 9 --fast 1 --count 30 --csv "$work/count.csv" \
  >"$work/out" 2>"$work/err" &
pid=$!
wait_for "$work/count.vdmm.journal"
echo "input 1.5" >&"$ctl_fd"
sleep 0.5
echo "input 0.25" >&"$ctl_fd"
wait $pid; code=$?
[ $code -eq 0 ] || fail "count: exit $code: $(cat "$work/err")"
written count "$work/count.vdmm" "$(cat "$work/out")"
[ "$(info "$work/count.vdmm" records)" = 30 ] || fail "count: not 30 records"
grep -q '^records 30  last [0-9.]* V  elapsed ' "$work/err" || fail "count: status: $(cat "$work/err")"
read -r readings overs mean deviation first last < <(tr -d '\r' <"$work/count.csv" | awk -F, '
  started && $7 == "OVER" { overs++ }
  started && $7 != "OVER" { n++; sum += $5; squares += $5 * $5 }
  started { if (first == "") first = $3; last = $3 }
  /^No,/ { started = 1 }
  END { mean = sum / n; printf "%d %d %.9f %.9f %s %s\n", n, overs, mean, sqrt(squares / n - mean * mean), first, last }')
[ "$overs" -gt 0 ] || fail "statistics: the run had no over reading"
[ "$(info "$work/count.vdmm" mainReadings)" = "$readings" ] || fail "statistics: readings, CSV has $readings"
# One digit more than the readings' four: within half of it.
for name in mainMean:$mean mainStdDev:$deviation; do
  shown="$(info "$work/count.vdmm" "${name%%:*}")"
  awk -v shown="${shown% V}" -v want="${name#*:}" 'BEGIN { d = shown - want; exit !(d <= 0.0000051 && d >= -0.0000051) }' ||
    fail "statistics: ${name%%:*} $shown, the CSV gives ${name#*:}"
  [ "${shown% V}" != "$shown" ] || fail "statistics: ${name%%:*} without its unit: $shown"
done
[ "$(seconds "$(info "$work/count.vdmm" duration)")" -eq $(($(seconds "$last") - $(seconds "$first"))) ] ||
  fail "statistics: duration $(info "$work/count.vdmm" duration), the CSV runs $first-$last"

# A fast run tells its tenths of a second, in the file and in its CSV.
[ "$(info "$work/count.vdmm" interval)" = 0.1s ] || fail "fast: interval $(info "$work/count.vdmm" interval)"
tr -d '\r' <"$work/count.csv" | grep -qx 'Interval:,0.1s' || fail "fast: CSV $(grep Interval "$work/count.csv")"

# A record time: every second for 3 s is four records, 3 s from first to last.
out="$(timeout 60 "$cli" record "$work/time.vdmm" --port 9 --interval 1 --time 00:00:03 2>"$work/err")"; code=$?
[ $code -eq 0 ] || fail "time: exit $code: $(cat "$work/err")"
written time "$work/time.vdmm" "$out"
[ "$(info "$work/time.vdmm" records)" = 4 ] || fail "time: $(info "$work/time.vdmm" records) records"
[ "$(info "$work/time.vdmm" duration)" = 00:00:03 ] || fail "time: duration $(info "$work/time.vdmm" duration)"
[ "$(info "$work/time.vdmm" interval)" = 1s ] || fail "time: interval $(info "$work/time.vdmm" interval)"

# The main values of a CSV: "-.----" (nothing to show) or a reading of the
# input, a quarter of the 6 V range; any other line is printed.
not_read() { tr -d '\r' <"$1" | awk -F, 'started && $5 != "-.----" && $5 !~ /^1\.[45][0-9][0-9][0-9]$/ { print } /^No,/ { started = 1 }'; }
blanks() { tr -d '\r' <"$1" | awk -F, 'started && $5 == "-.----" { n++ } /^No,/ { started = 1 } END { print n + 0 }'; }

# A meter that answers CMD ERR to the reading from some moment on: those
# records hold no reading (no made-up 0), the end says how many and why,
# and the statistics keep to the readings.  A reply that overflows each
# time: the same, the error told.
for fault in "cmderr :FETCCNTDISP?:CMD ERR to the reading query" "overlong:reply was too long"; do
  name="${fault%%:*}"; name="${name%% *}"
  timeout 60 "$cli" record "$work/$name.vdmm" --port 9 --fast 1 --count 40 --csv "$work/$name.csv" \
    >"$work/out" 2>"$work/err" &
  pid=$!
  wait_for "$work/$name.vdmm.journal"
  echo "fault ${fault%:*}" >&"$ctl_fd"
  wait $pid; code=$?
  echo "fault none" >&"$ctl_fd"
  written "$name" "$work/$name.vdmm" "$(cat "$work/out")"
  [ -z "$(not_read "$work/$name.csv")" ] || fail "$name: values not read: $(not_read "$work/$name.csv" | head -3)"
  n="$(blanks "$work/$name.csv")"
  [ "$n" -gt 0 ] || fail "$name: no record without a reading"
  grep -qF "rv7300s-cli: $n of the 40 records hold no reading: " "$work/err" && grep -qF "${fault##*:}" "$work/err" ||
    fail "$name: exit $code, $n without a reading: $(cat "$work/err")"
  [ "$(info "$work/$name.vdmm" mainReadings)" = $((40 - n)) ] ||
    fail "$name: statistics of $(info "$work/$name.vdmm" mainReadings) readings"
done
[ $code -eq 1 ] && grep -qF "Buffer over" "$work/err" || fail "overlong: exit $code without the error"

# Replies no meter gives, every time: a status flag holding 2 (PEAK), a
# count past the full scale.  The run ends in the communication error with
# the file of the readings before; no record is a peak or past the range,
# and the meter's PEAK never changed.
for fault in "status 15 2" "count 99999999999" "count 70000"; do
  name="$(tr ' ' _ <<<"$fault")"
  timeout 60 "$cli" record "$work/$name.vdmm" --port 9 --fast 1 --count 40 --csv "$work/$name.csv" \
    >"$work/out" 2>"$work/err" &
  pid=$!
  wait_for "$work/$name.vdmm.journal"
  echo "fault $fault" >&"$ctl_fd"
  wait $pid; code=$?
  echo "fault none" >&"$ctl_fd"
  [ $code -eq 1 ] && grep -qF "Communication Error. No response!" "$work/err" || fail "$fault: exit $code: $(cat "$work/err")"
  written "$fault" "$work/$name.vdmm" "$(cat "$work/out")"
  [ -z "$(not_read "$work/$name.csv")" ] || fail "$fault: values not read: $(not_read "$work/$name.csv" | head -3)"
  ! grep -q PEAK "$work/$name.csv" || fail "$fault: a peak record"
  ! grep -qF "PEAK or REL changed" "$work/err" || fail "$fault: $(cat "$work/err")"
done

# The status flag holding 2 from the start, with a reading small enough for
# a peak range (0.0600 V): no record at all, not one of a peak the meter
# does not hold.
echo "fault count 600" >&"$ctl_fd"
echo "fault status 15 2" >&"$ctl_fd"
sleep 0.2
err="$(timeout 60 "$cli" record "$work/peak.vdmm" --port 9 --fast 1 --count 10 2>&1 >/dev/null)"; code=$?
echo "fault none" >&"$ctl_fd"
[ $code -eq 1 ] && grep -qF "Communication Error. No response!" <<<"$err" && [ ! -e "$work/peak.vdmm" ] ||
  fail "status 15 2 from the start: exit $code: $err"

# Once only, the count past the full scale is asked again: the run goes on
# with the meter's next reading.
timeout 60 "$cli" record "$work/glitch.vdmm" --port 9 --fast 1 --count 20 --csv "$work/glitch.csv" \
  >"$work/out" 2>"$work/err" &
pid=$!
wait_for "$work/glitch.vdmm.journal"
echo "fault once count 70000" >&"$ctl_fd"
wait $pid; code=$?
[ $code -eq 0 ] || fail "glitch: exit $code: $(cat "$work/err")"
[ -z "$(not_read "$work/glitch.csv")$(grep -F 'no reading' "$work/err")" ] || fail "glitch: $(cat "$work/err")"

# Under Wine ($RV7300S_TEST_UNDER_WINE) the Windows program meets what
# Windows does not do: Wine ends it at SIGTERM, which Windows has no
# counterpart of, and lets a second program open a COM port in use.
under_wine="${RV7300S_TEST_UNDER_WINE:-}"

# Ctrl+C and SIGTERM end the run with its file; the journal of a running
# recording is not recovered behind its back.
signals="INT TERM"
[ -n "$under_wine" ] && signals=INT
for signal in $signals; do
  timeout 60 "$cli" record "$work/$signal.vdmm" --port 9 --fast 1 >"$work/out" 2>"$work/err" &
  pid=$!
  wait_for "$work/$signal.vdmm.journal"
  err="$("$cli" recover "$work/$signal.vdmm.journal" "$work/early.vdmm" 2>&1)"; code=$?
  [ $code -eq 1 ] && grep -qF "is still writing" <<<"$err" || fail "recover of a running journal: exit $code: $err"
  sleep 1
  kill -$signal $pid
  wait $pid; code=$?
  [ $code -eq 0 ] || fail "$signal: exit $code: $(cat "$work/err")"
  written "$signal" "$work/$signal.vdmm" "$(cat "$work/out")"
done
[ ! -e "$work/early.vdmm" ] || fail "recover wrote beside a running recording"

# A port another recording holds: the hint at once, and with --reconnect
# while it waits; the recording that holds it goes on undisturbed.
if [ -z "$under_wine" ]; then
  timeout 60 "$cli" record "$work/holder.vdmm" --port 9 --fast 1 >"$work/out" 2>"$work/err" &
  holder=$!
  wait_for "$work/holder.vdmm.journal"
  err="$(timeout 20 "$cli" record "$work/busy.vdmm" --port 9 2>&1)"; code=$?
  [ $code -eq 1 ] && grep -qF "is using it" <<<"$err" || fail "busy: exit $code: $err"
  timeout 60 "$cli" record "$work/busy.vdmm" --port 9 --reconnect 2>"$work/busy" >/dev/null &
  pid=$!
  for _ in $(seq 100); do grep -qF "is using it" "$work/busy" && break; sleep 0.1; done
  grep -qF "is using it" "$work/busy" || fail "busy, waiting: $(cat "$work/busy")"
  kill -INT $pid
  wait $pid; code=$?
  [ $code -eq 1 ] && [ ! -e "$work/busy.vdmm" ] || fail "busy, waiting: exit $code after Ctrl+C"
  kill -INT $holder
  wait $holder; code=$?
  [ $code -eq 0 ] || fail "holder: exit $code: $(cat "$work/err")"
  written holder "$work/holder.vdmm" "$(cat "$work/out")"
fi

# kill -9: each record is in the journal as soon as it is taken, so every
# record the status line told of before the kill comes back.  The status
# line is redrawn every 200 ms on a terminal (script(1) gives the program
# one; every 5 s otherwise, as under Wine): each kill comes a random moment
# into a run, right after the latest count is read.
latest() { tr '\r' '\n' <"$work/err" | grep -o 'records [0-9]*' | tail -1 | cut -d' ' -f2; }
for name in killed-1 killed-2 killed; do
  script -qfc "exec \"$cli\" record \"$work/$name.vdmm\" --port 9 --fast 1 >/dev/null" /dev/null >"$work/err" &
  terminal=$!
  for _ in $(seq 300); do [ "$(latest)" -gt 0 ] 2>/dev/null && break; sleep 0.1; done
  sleep "$((RANDOM % 3)).$((RANDOM % 10))"
  seen="$(latest)"
  pid="$(pgrep -P $terminal)"
  # (Under Wine $pid is the script that runs the program: its children go too.)
  { pkill -KILL -P $pid; kill -KILL $pid; wait $terminal; } 2>/dev/null
  [ "${seen:-0}" -gt 0 ] || fail "kill: no status line with records: $(cat "$work/err")"
  out="$("$cli" recover "$work/$name.vdmm.journal" 2>"$work/err")"; code=$?
  [ $code -eq 0 ] || fail "recover: exit $code: $(cat "$work/err")"
  recovered="$(info "$work/$name.vdmm" records)"
  [ "$out" = "records: $recovered" ] || fail "recover printed '$out', the file holds $recovered"
  [ "${recovered:-0}" -ge "$seen" ] || fail "recover: $recovered records, $seen seen before the kill"
  [ -s "$work/$name.vdmm.journal" ] || fail "recover removed the journal"
done

# A torn last block: the blocks before it, and how many records it held.
cp "$work/killed.vdmm.journal" "$work/torn.journal"
truncate -s -30 "$work/torn.journal"
out="$("$cli" recover "$work/torn.journal" 2>"$work/err")"; code=$?
[ $code -eq 0 ] || fail "torn: exit $code: $(cat "$work/err")"
dropped="$(sed -n 's/.* is damaged: the \([0-9]*\) records after the damage are lost$/\1/p' "$work/err")"
[ "${dropped:-0}" -gt 0 ] || fail "torn: $(cat "$work/err")"
[ "$out" = "records: $((recovered - ${dropped:-0}))" ] || fail "torn: '$out' with $dropped dropped of $recovered"
[ "$(info "$work/torn" records)" = "${out#records: }" ] || fail "torn: the file holds $(info "$work/torn" records)"

# A last block that is whole but whose state is no recording's: the
# blocks before it come back, and its records are told as lost.
spoilt="$(python3 "$(dirname "$0")/data/spoil_journal_state.py" "$work/killed.vdmm.journal" "$work/spoilt.journal")"
out="$("$cli" recover "$work/spoilt.journal" 2>"$work/err")"; code=$?
[ $code -eq 0 ] || fail "spoilt state: exit $code: $(cat "$work/err")"
[ "$out" = "records: $((recovered - ${spoilt:-0}))" ] || fail "spoilt state: '$out' of $recovered, $spoilt spoilt"
grep -qF "is damaged: the $spoilt records after the damage are lost" "$work/err" || fail "spoilt: $(cat "$work/err")"

# A run ended in its first second leaves its journal's signature alone:
# recover says nothing was lost and writes nothing; the next run into
# that file takes the journal over.
printf 'QRVJRNL1' >"$work/empty.vdmm.journal"
out="$("$cli" recover "$work/empty.vdmm.journal" 2>"$work/err")"; code=$?
[ $code -eq 0 ] && [ "$out" = "records: 0" ] && grep -qF "holds no record: nothing was lost" "$work/err" ||
  fail "empty journal: exit $code, '$out': $(cat "$work/err")"
[ ! -e "$work/empty.vdmm" ] || fail "empty journal: a recording was written"
out="$(timeout 60 "$cli" record "$work/empty.vdmm" --port 9 --fast 1 --count 3 2>"$work/err")"; code=$?
[ $code -eq 0 ] || fail "empty journal taken over: exit $code: $(cat "$work/err")"
written "empty journal taken over" "$work/empty.vdmm" "$out"

# What recover refuses: no journal, a file that is there, no name to write.
refused() {  # exit code, message, arguments
  local want="$1" message="$2" err code
  shift 2
  err="$("$cli" recover "$@" 2>&1)"; code=$?
  [ $code -eq "$want" ] && grep -qF -- "$message" <<<"$err" || fail "recover $*: exit $code: $err"
}
refused 1 "is no recording journal" "$work/sim" "$work/other.vdmm"
refused 1 "exists; recover writes a new file only" "$work/killed.vdmm.journal"
refused 1 "was not found" "$work/none.journal"
refused 2 "give the file to write" "$work/sim"
refused 2 "usage" a b c
[ ! -e "$work/other.vdmm" ] || fail "recover wrote a file from what is no journal"
mkfifo "$work/pipe.journal"
err="$(timeout 10 "$cli" recover "$work/pipe.journal" "$work/pipe.vdmm" 2>&1)"; code=$?
[ $code -eq 1 ] && grep -qF "is not a regular file" <<<"$err" || fail "recover of a pipe: exit $code: $err"

# A 2 GiB journal whose first block declares nearly all of it (a file with
# a hole): read a block at a time, it is refused at once and with no more
# memory than a block.
if [ -z "$under_wine" ]; then
  printf 'QRVJRNL1\xf0\xff\xff\x7f' >"$work/huge.journal"
  truncate -s 2G "$work/huge.journal"
  err="$(ulimit -v 400000; timeout 20 "$cli" recover "$work/huge.journal" "$work/huge.vdmm" 2>&1)"; code=$?
  [ $code -eq 1 ] && grep -qF "is damaged before its first whole block" <<<"$err" || fail "2 GiB: exit $code: $err"
  rm "$work/huge.journal"
fi

# The cable pulled without --reconnect: the error, the file of what was
# recorded, exit 1.
timeout 60 "$cli" record "$work/lost.vdmm" --port 9 --fast 1 >"$work/out" 2>"$work/err" &
pid=$!
wait_for "$work/lost.vdmm.journal"
sleep 1
echo hangup >&"$ctl_fd"
wait $pid; code=$?
[ $code -eq 1 ] || fail "lost: exit $code"
grep -qF "Communication Error" "$work/err" || fail "lost: $(cat "$work/err")"
written lost "$work/lost.vdmm" "$(cat "$work/out")"
echo plugin >&"$ctl_fd"
for _ in $(seq 50); do [ "$(wc -l <"$work/sim")" -ge 2 ] && break; sleep 0.1; done

# With --reconnect the run waits for the meter and goes on when it answers
# again: one run to its count in the same file, its maximum from before
# the gap, the gap in the records' times, and no ":FACT:INIT" to the meter
# after the reconnection.
timeout 60 "$cli" record "$work/pulled.vdmm" --port 9 --fast 1 --count 60 --reconnect --csv "$work/pulled.csv" \
  >"$work/out" 2>"$work/err" &
pid=$!
wait_for "$work/pulled.vdmm.journal"
echo "input 0.5" >&"$ctl_fd"
sleep 1
heard=$(wc -l <"$work/heard")
echo hangup >&"$ctl_fd"
sleep 2
echo "input 0.25" >&"$ctl_fd"
echo plugin >&"$ctl_fd"
wait $pid; code=$?
[ $code -eq 0 ] || fail "reconnect: exit $code: $(cat "$work/err")"
grep -qF "the meter does not answer; waiting for it" "$work/err" &&
  grep -qF "the meter answers again; the recording goes on" "$work/err" || fail "reconnect: $(cat "$work/err")"
written reconnect "$work/pulled.vdmm" "$(cat "$work/out")"
[ "$(info "$work/pulled.vdmm" records)" = 60 ] || fail "reconnect: $(info "$work/pulled.vdmm" records) records"
[ "$(info "$work/pulled.vdmm" runRecords)" = 60 ] || fail "reconnect: a run of $(info "$work/pulled.vdmm" runRecords)"
[ "$(info "$work/pulled.vdmm" mainMax)" \> "2.9" ] || fail "reconnect: maximum $(info "$work/pulled.vdmm" mainMax)"
tail -n +$((heard + 1)) "$work/heard" | grep -qxF ":FACT:INIT" && fail "reconnect: the meter was reset"
gap="$(tr -d '\r' <"$work/pulled.csv" | awk -F, '
  started { split($3, t, ":"); s = t[1] * 3600 + t[2] * 60 + t[3]; if (n++ && s - last > gap) gap = s - last; last = s }
  /^No,/ { started = 1 }
  END { print gap + 0 }')"
[ "$gap" -ge 2 ] || fail "reconnect: no gap of the pulled cable in the records (largest $gap s)"
first="$(tr -d '\r' <"$work/pulled.csv" | awk -F, 'started { print $2 "," $3; exit } /^No,/ { started = 1 }')"
[ "$(info "$work/pulled.vdmm" start)" = "$first" ] ||
  fail "reconnect: the run starts at $(info "$work/pulled.vdmm" start), its first record at $first"

# The dial turned while the meter is away: the meter does not take the
# run's function back, and the run ends there, named, the file as it was.
timeout 60 "$cli" record "$work/turned.vdmm" --port 9 --fast 1 --count 40 --reconnect >"$work/out" 2>"$work/err" &
pid=$!
wait_for "$work/turned.vdmm.journal"
sleep 1
echo hangup >&"$ctl_fd"
sleep 2
echo "dial ACV" >&"$ctl_fd"
echo plugin >&"$ctl_fd"
wait $pid; code=$?
[ $code -eq 1 ] || fail "turned: exit $code"
grep -qF "the recording ended: the function is now ACV" "$work/err" || fail "turned: $(cat "$work/err")"
written turned "$work/turned.vdmm" "$(cat "$work/out")"
"$cli" export "$work/turned.vdmm" "$work/turned.csv" --language en 2>/dev/null
grep -aq ACV "$work/turned.csv" && fail "turned: ACV records in the file"

# Another model with the same serial number answers the reconnection: the
# run ends, and the file keeps its meter and its readings.  (A meter whose
# dial was never turned, on DC volts.)
stop_meter
start_meter "$sim" 9 --model RV7361
timeout 60 "$cli" record "$work/other.vdmm" --port 9 --fast 1 --count 40 --reconnect --csv "$work/other.csv" \
  >"$work/out" 2>"$work/err" &
pid=$!
wait_for "$work/other.vdmm.journal"
sleep 1
echo hangup >&"$ctl_fd"
sleep 2
stop_meter
start_meter "$sim" 9 --model RV7321
wait $pid; code=$?
[ $code -eq 1 ] || fail "other: exit $code"
grep -qF "the recording ended: another meter answered (RV7321, serial number 00000001)" "$work/err" ||
  fail "other: $(cat "$work/err")"
written other "$work/other.vdmm" "$(cat "$work/out")"
[ "$(info "$work/other.vdmm" model)" = RV7361 ] || fail "other: the file is of $(info "$work/other.vdmm" model)"
grep -aq Continuity "$work/other.csv" && fail "other: the RV7361's readings read as the RV7321's"
tr -d '\r' <"$work/other.csv" | awk -F, 'started && ($5 < 1.4 || $5 > 1.6 || $6 != "V") { bad = 1 } /^No,/ { started = 1 }
  END { exit bad }' || fail "other: readings other than the meter's 1.5 V: $(tail -3 "$work/other.csv")"

# No meter, a file that is there, a journal left behind: nothing is
# written, nothing is lost.  Usage errors touch no file.
err="$(timeout 60 "$cli" record "$work/none.vdmm" --port 200 2>&1)"; code=$?
[ $code -eq 1 ] && grep -qF "no meter answered" <<<"$err" || fail "no meter: exit $code: $err"
[ ! -e "$work/none.vdmm" ] || fail "no meter: a file was written"
cp "$work/count.vdmm" "$work/kept.vdmm"
err="$(timeout 20 "$cli" record "$work/count.vdmm" --port 9 2>&1)"; code=$?
[ $code -eq 1 ] && grep -qF "exists" <<<"$err" || fail "existing file: exit $code: $err"
cmp -s "$work/count.vdmm" "$work/kept.vdmm" || fail "existing file: changed"
cp "$work/killed.vdmm.journal" "$work/left.vdmm.journal"
err="$(timeout 20 "$cli" record "$work/left.vdmm" --port 9 2>&1)"; code=$?
[ $code -eq 1 ] && grep -qF "recover $work/left.vdmm.journal" <<<"$err" || fail "left journal: exit $code: $err"
cmp -s "$work/killed.vdmm.journal" "$work/left.vdmm.journal" || fail "left journal: changed"

# Two runs into one file at once, each with a meter of its own: the first
# to start claims the file, the other is refused at its start, and the
# first's records are all in the file.
if [ -n "$under_wine" ]; then
  echo "SKIP: two runs at once under Wine (a second meter's port restarts Wine's server, ending the first run)"
else
  "$sim" --port-number 10 --model RV7361 </dev/null >"$work/sim10" &
  second_meter=$!
  for _ in $(seq 100); do [ -L "$work/COM10" ] && break; sleep 0.05; done
  for n in 1 2; do
    timeout 60 "$cli" record "$work/twice.vdmm" --port $((8 + n)) --fast 1 --count 20 >"$work/out$n" 2>"$work/err$n" &
    pids[n]=$!
  done
  codes=""
  for n in 1 2; do wait "${pids[n]}"; codes="$codes$?"; done
  kill $second_meter
  wait $second_meter 2>/dev/null
  case "$codes" in
    01) winner=1 loser=2 ;;
    10) winner=2 loser=1 ;;
    *)
      fail "twice: exits $codes: $(cat "$work/err1" "$work/err2")"
      winner=1 loser=2
      ;;
  esac
  [ "$(cat "$work/out$winner")" = "records: 20" ] && [ "$(info "$work/twice.vdmm" records)" = 20 ] ||
    fail "twice: the run that went on: $(cat "$work/out$winner") $(cat "$work/err$winner")"
  grep -qF "another recording into $work/twice.vdmm is running" "$work/err$loser" ||
    fail "twice: the refused run: $(cat "$work/err$loser")"
fi

# A file that appears at the recording's name during the run is not
# replaced: the records stay in the journal, and recover writes them
# elsewhere.  A CSV that appears is not replaced either.
timeout 60 "$cli" record "$work/appears.vdmm" --port 9 --fast 1 --count 20 >"$work/out" 2>"$work/err" &
pid=$!
wait_for "$work/appears.vdmm.journal"
echo "someone else's" >"$work/appears.vdmm"
wait $pid; code=$?
[ $code -eq 1 ] || fail "appears: exit $code"
grep -qF "$work/appears.vdmm already exists. The 20 records are in $work/appears.vdmm.journal; \
rv7300s-cli recover $work/appears.vdmm.journal OTHER.vdmm writes them." "$work/err" || fail "appears: $(cat "$work/err")"
[ "$(cat "$work/appears.vdmm")" = "someone else's" ] || fail "appears: the file that appeared was replaced"
[ "$("$cli" recover "$work/appears.vdmm.journal" "$work/appears-2.vdmm" 2>&1)" = "records: 20" ] ||
  fail "appears: the journal does not hold the 20 records"
timeout 60 "$cli" record "$work/csv.vdmm" --port 9 --fast 1 --count 10 --csv "$work/csv.csv" >"$work/out" 2>"$work/err" &
pid=$!
wait_for "$work/csv.vdmm.journal"
echo "someone else's" >"$work/csv.csv"
wait $pid; code=$?
[ $code -eq 1 ] && grep -qF "$work/csv.csv already exists. It is not replaced: rv7300s-cli export" "$work/err" ||
  fail "CSV appears: exit $code: $(cat "$work/err")"
written "CSV appears" "$work/csv.vdmm" "$(cat "$work/out")"
[ "$(cat "$work/csv.csv")" = "someone else's" ] || fail "CSV appears: replaced"

# The CSV is never the recording itself, however it is spelt; an existing
# CSV is replaced only with --force.
spellings=("$work/self.vdmm" "$work/../$(basename "$work")/self.vdmm" "$work/self.vdmm.journal")
if [ -n "$under_wine" ]; then
  echo "skipped under Wine: a link to a file not made yet, which Wine does not show to a Windows program"
else
  ln -s "$work/self.vdmm" "$work/self-link.csv"
  spellings+=("$work/self-link.csv")
fi
for csv in "${spellings[@]}"; do
  err="$(timeout 20 "$cli" record "$work/self.vdmm" --port 9 --csv "$csv" --force 2>&1)"; code=$?
  [ $code -eq 2 ] && grep -qF "is the recording's own file" <<<"$err" || fail "--csv $csv: exit $code: $err"
done
[ ! -e "$work/self.vdmm" ] && [ ! -e "$work/self.vdmm.journal" ] || fail "--csv of the recording: a file was made"
echo "kept" >"$work/kept.csv"
err="$(timeout 20 "$cli" record "$work/csv2.vdmm" --port 9 --csv "$work/kept.csv" 2>&1)"; code=$?
[ $code -eq 1 ] && grep -qF "$work/kept.csv exists; --force replaces it" <<<"$err" || fail "kept CSV: exit $code: $err"
[ "$(cat "$work/kept.csv")" = kept ] && [ ! -e "$work/csv2.vdmm.journal" ] || fail "kept CSV: touched"
out="$(timeout 60 "$cli" record "$work/csv2.vdmm" --port 9 --fast 1 --count 3 --csv "$work/kept.csv" --force 2>&1)" ||
  fail "--force: exit $?: $out"
grep -q "^Buffer:,3" <(tr -d '\r' <"$work/kept.csv") || fail "--force: the CSV was not replaced"

# A full disk or a read-only folder: the run is refused at its start and
# leaves nothing.  A disk that fills during the run: said at once, and at
# the end what is where; recover gives back what the journal says it holds.
disk="$work/disk"
mkdir "$disk"
if [ -n "$under_wine" ]; then
  echo "SKIP: full disk and read-only folder under Wine (the Linux run checks them)"
elif ! mount -t tmpfs -o size=32k tmpfs "$disk" 2>/dev/null; then
  echo "SKIP: full disk and read-only folder: mounting a small file system is not permitted here"
else
  head -c 1M /dev/zero >"$disk/filler" 2>/dev/null
  err="$(timeout 20 "$cli" record "$disk/full.vdmm" --port 9 2>&1)"; code=$?
  [ $code -eq 1 ] && grep -qF "There is no space left on the disk to write $disk/full.vdmm.journal. \
No run starts without its journal." <<<"$err" || fail "full disk: exit $code: $err"
  [ "$(ls "$disk")" = filler ] || fail "full disk: left $(ls "$disk")"
  rm "$disk/filler"
  timeout 90 "$cli" record "$disk/fills.vdmm" --port 9 --fast 1 --count 100 >"$work/out" 2>"$work/err"; code=$?
  held="$(sed -n "s|.*$disk/fills.vdmm.journal holds \([0-9]*\) records; the records after them are only in memory.*|\1|p" \
    "$work/err")"
  [ -n "$held" ] || fail "disk fills: not said: $(cat "$work/err")"
  told="$(grep -n "records after them are only in memory" "$work/err" | cut -d: -f1)"
  ended="$(grep -n "^records 100 " "$work/err" | cut -d: -f1)"
  [ "${told:-9999}" -lt "${ended:-0}" ] || fail "disk fills: not said during the run: $(cat "$work/err")"
  [ $code -eq 1 ] && grep -qF "There is no space left on the disk to write $disk/fills.vdmm. \
$disk/fills.vdmm.journal holds ${held:-?} of the 100 records (rv7300s-cli recover $disk/fills.vdmm.journal writes them); \
the other $((100 - ${held:-0})) are only in memory and are lost as the program ends." "$work/err" ||
    fail "disk fills: exit $code: $(cat "$work/err")"
  out="$("$cli" recover "$disk/fills.vdmm.journal" "$work/fills.vdmm" 2>&1)"
  [ "$out" = "records: $held" ] || fail "disk fills: recover says '$out', the run said $held"
  umount "$disk"
  mount -t tmpfs -o ro,size=64k tmpfs "$disk"
  err="$(timeout 20 "$cli" record "$disk/ro.vdmm" --port 9 2>&1)"; code=$?
  [ $code -eq 1 ] && grep -qF "Access to $disk/ro.vdmm.journal was denied. No run starts without its journal." \
    <<<"$err" || fail "read-only: exit $code: $err"
  umount "$disk"
fi

for bad in "" "--port 9" "x.vdmm --fast 1 --interval 2" "x.vdmm --count 5 --time 00:00:05" \
           "x.vdmm --fast 2 --time 00:00:10" "x.vdmm --interval 10 --time 00:00:05" "x.vdmm --count 0" \
           "x.vdmm --port 0" "x.vdmm --time 1:2" "x.vdmm --fast 10" "x.vdmm y.vdmm" "x.vdmm --csv"; do
  timeout 20 "$cli" record $bad >/dev/null 2>&1; code=$?
  [ $code -eq 2 ] || fail "usage '$bad': exit $code"
done

if [ "$failures" -ne 0 ]; then echo "$failures failure(s)"; exit 1; fi
echo "all passed"
