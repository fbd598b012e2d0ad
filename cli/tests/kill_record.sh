#!/usr/bin/env bash
# By hand, not by ctest (it runs for a minute or two): kill -9 of
# `rv7300s-cli record --fast 1` against the virtual meter at random moments,
# and how many records each kill lost: the records the program had taken
# (its store, read by gdb, which holds the program stopped and then kills
# it: nothing is taken or written between the count and the kill) against
# the records `recover` brings back from its journal.
# usage: kill_record.sh <rv7300s-sim> <rv7300s-cli> [KILLS]
set -uo pipefail
sim="$1"
cli="$2"
kills="${3:-20}"
command -v gdb >/dev/null || { echo "SKIP: gdb, which counts the records at the kill, is not installed"; exit 0; }
source "$(dirname "$0")/virtual_meter.sh"
export LANG=C
start_meter "$sim" 9 --model RV7361
work="$RV7300S_PORT_DIR"

# The records in the program's store, and the kill, while it stands still.
taken_then_killed() {
  gdb -p "$1" -batch -ex 'thread 1' -ex 'frame function (anonymous namespace)::RecordRun::Run' \
    -ex 'print this->recorder_.store.records_.size()' -ex kill 2>/dev/null | sed -n 's/^\$1 = //p'
}

printf '%-4s %-8s %-7s %-9s %s\n' kill after taken recovered lost
total_lost=0
worst=0
for n in $(seq "$kills"); do
  "$cli" record "$work/k$n.vdmm" --port 9 --fast 1 >/dev/null 2>&1 &
  pid=$!
  # Under way once the journal holds more than its signature.
  for _ in $(seq 100); do [ "$(stat -c %s "$work/k$n.vdmm.journal" 2>/dev/null || echo 0)" -gt 8 ] && break; sleep 0.1; done
  after="$((RANDOM % 3000 + 200))"
  sleep "$((after / 1000)).$(printf '%03d' $((after % 1000)))"
  taken="$(taken_then_killed $pid)"
  wait $pid 2>/dev/null
  recovered="$("$cli" recover "$work/k$n.vdmm.journal" 2>/dev/null | sed -n 's/^records: //p')"
  lost=$((${taken:-0} - ${recovered:-0}))
  printf '%-4s %-8s %-7s %-9s %s\n' "$n" "${after}ms" "${taken:-?}" "${recovered:-?}" "$lost"
  total_lost=$((total_lost + lost))
  [ "$lost" -gt "$worst" ] && worst=$lost
done
echo "lost in all: $total_lost records in $kills kills; at most $worst in one"
