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
# The journal is made with the first record: the run is under way.
wait_for() {
  for _ in $(seq 100); do [ -e "$1" ] && return 0; sleep 0.1; done
  fail "$1 never came"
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

# kill -9: the journal holds the records up to its last write, at most a
# second before the kill.  The plain status line comes every 5 s.
"$cli" record "$work/killed.vdmm" --port 9 --fast 1 >/dev/null 2>"$work/err" &
pid=$!
for _ in $(seq 300); do [ "$(grep -c '^records' "$work/err")" -ge 2 ] && break; sleep 0.1; done
seen="$(grep '^records' "$work/err" | tail -1 | cut -d' ' -f2)"
# (Under Wine $pid is the script that runs the program: its children go too.)
{ pkill -KILL -P $pid; kill -KILL $pid; wait $pid; } 2>/dev/null
[ "${seen:-0}" -gt 0 ] || fail "kill: no status line with records: $(cat "$work/err")"
out="$("$cli" recover "$work/killed.vdmm.journal" 2>"$work/err")"; code=$?
[ $code -eq 0 ] || fail "recover: exit $code: $(cat "$work/err")"
recovered="$(info "$work/killed.vdmm" records)"
[ "$out" = "records: $recovered" ] || fail "recover printed '$out', the file holds $recovered"
[ "${recovered:-0}" -ge $((seen - 12)) ] || fail "recover: $recovered records, $seen seen before the kill"
[ -s "$work/killed.vdmm.journal" ] || fail "recover removed the journal"

# A torn last block: the blocks before it, and how many records it held.
cp "$work/killed.vdmm.journal" "$work/torn.journal"
truncate -s -30 "$work/torn.journal"
out="$("$cli" recover "$work/torn.journal" 2>"$work/err")"; code=$?
[ $code -eq 0 ] || fail "torn: exit $code: $(cat "$work/err")"
dropped="$(sed -n 's/.* is damaged: the \([0-9]*\) records after the damage are lost$/\1/p' "$work/err")"
[ "${dropped:-0}" -gt 0 ] || fail "torn: $(cat "$work/err")"
[ "$out" = "records: $((recovered - ${dropped:-0}))" ] || fail "torn: '$out' with $dropped dropped of $recovered"
[ "$(info "$work/torn" records)" = "${out#records: }" ] || fail "torn: the file holds $(info "$work/torn" records)"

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

for bad in "" "--port 9" "x.vdmm --fast 1 --interval 2" "x.vdmm --count 5 --time 00:00:05" \
           "x.vdmm --fast 2 --time 00:00:10" "x.vdmm --interval 10 --time 00:00:05" "x.vdmm --count 0" \
           "x.vdmm --port 0" "x.vdmm --time 1:2" "x.vdmm --fast 10" "x.vdmm y.vdmm" "x.vdmm --csv"; do
  timeout 20 "$cli" record $bad >/dev/null 2>&1; code=$?
  [ $code -eq 2 ] || fail "usage '$bad': exit $code"
done

if [ "$failures" -ne 0 ]; then echo "$failures failure(s)"; exit 1; fi
echo "all passed"
