#!/usr/bin/env bash
# qmktool merge as a whole process against the floor: a bare Qt program that paints the same 100
# sheets of 30 three-line text blocks with QPdfWriter. Median of 11 runs each, interleaved so
# both see the same machine load; processor time as well; peak memory of one run each. Then
# 30,000 addresses (1,000 sheets), whose time should be about ten times and whose memory should
# not grow with the sheets. Usage: bench/merge-time.sh [build-folder]
set -euo pipefail
build=${1:-build}
tool="$build/bin/qmktool"
bare="$build/bench/merge_bare"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/merge_inputs" "$work"
export QT_QPA_PLATFORM=offscreen

us() {  # microseconds of one run of the command
  local t0
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1
  echo $((($(date +%s%N) - t0) / 1000))
}
median() { sort -n | sed -n "$((($1 + 1) / 2))p"; }
cpu() { /usr/bin/time -f '%U %S' "$@" 2>&1 >/dev/null | tail -1 | awk '{ printf "%d\n", ($1 + $2) * 1000 }'; }
rss() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }

merge3k=("$tool" merge "$work/template.QMK" "$work/list3000.csv" "$work/q.pdf" --nudge 0,0,0,0)
bare3k=("$bare" "$work/b.pdf" 100)
merge30k=("$tool" merge "$work/template.QMK" "$work/list30000.csv" "$work/q30.pdf" --nudge 0,0,0,0)
bare30k=("$bare" "$work/b30.pdf" 1000)
"${merge3k[@]}" >/dev/null 2>&1 # warm the file cache
"${bare3k[@]}" >/dev/null 2>&1
runs=11
q=() b=() cq=() cb=()
for _ in $(seq $runs); do
  q+=("$(us "${merge3k[@]}")")
  b+=("$(us "${bare3k[@]}")")
  cq+=("$(cpu "${merge3k[@]}")")
  cb+=("$(cpu "${bare3k[@]}")")
done
qm=$(printf '%s\n' "${q[@]}" | median $runs)
bm=$(printf '%s\n' "${b[@]}" | median $runs)
cqm=$(printf '%s\n' "${cq[@]}" | median $runs)
cbm=$(printf '%s\n' "${cb[@]}" | median $runs)
q30=() b30=()
for _ in 1 2 3; do
  q30+=("$(us "${merge30k[@]}")")
  b30+=("$(us "${bare30k[@]}")")
done
q30m=$(printf '%s\n' "${q30[@]}" | median 3)
b30m=$(printf '%s\n' "${b30[@]}" | median 3)
rq=$(rss "${merge3k[@]}")
rb=$(rss "${bare3k[@]}")
rq30=$(rss "${merge30k[@]}")
# The same list ten times over: 1,000 sheets from 3,000 rows. Memory that does not grow with the
# sheets stays as for 100 sheets; what 30,000 rows add above that is the list itself.
rq10=$(rss "${merge3k[@]}" --copies 10)
rb30=$(rss "${bare30k[@]}")
awk -v q="$qm" -v b="$bm" -v cq="$cqm" -v cb="$cbm" -v q30="$q30m" -v b30="$b30m" -v rq="$rq" -v rb="$rb" \
  -v rq30="$rq30" -v rb30="$rb30" -v rq10="$rq10" 'BEGIN {
  printf "%-66s %8.1f ms\n", "qmktool merge, 3,000 addresses (100 sheets), whole process", q / 1000
  printf "%-66s %8.1f ms\n", "bare QPdfWriter program, the same 100 sheets, whole process", b / 1000
  printf "%-66s %8.2f x (target 1.3 at most)\n", "ratio", q / b
  printf "%-66s %8d / %d ms\n", "processor time: qmktool merge / bare", cq, cb
  printf "%-66s %8.1f MiB (target under 48)\n", "qmktool merge peak memory, 3,000", rq / 1024
  printf "%-66s %8.1f MiB\n", "bare program peak memory, 100 sheets", rb / 1024
  printf "%-66s %8.1f ms (%.2f x the bare program)\n", "qmktool merge, 30,000 addresses (1,000 sheets)", q30 / 1000, q30 / b30
  printf "%-66s %8.1f ms\n", "bare program, 1,000 sheets", b30 / 1000
  printf "%-66s %8.1f MiB (bare %.1f MiB)\n", "qmktool merge peak memory, 30,000", rq30 / 1024, rb30 / 1024
  printf "%-66s %8.1f MiB\n", "qmktool merge peak memory, 3,000 x 10 copies (1,000 sheets)", rq10 / 1024 }'
