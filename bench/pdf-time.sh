#!/usr/bin/env bash
# qmktool pdf as a whole process against the floor: a bare Qt program that starts, paints 30
# three-line text blocks into a PDF with QPdfWriter and exits. Median of 21 runs each,
# interleaved so both see the same machine load; peak memory of one run each. Then 200 labels
# × 10 copies to PDF as a whole process. Usage: bench/pdf-time.sh [build-folder]
set -euo pipefail
build=${1:-build}
tool="$build/bin/qmktool"
bare="$build/bench/pdf_bare"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/pdf_pages" "$work"
export QT_QPA_PLATFORM=offscreen

us() {  # microseconds of one run of the command
  local t0
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1
  echo $((($(date +%s%N) - t0) / 1000))
}
median() { sort -n | sed -n "$((($1 + 1) / 2))p"; }

"$tool" pdf "$work/address30.QMK" "$work/warm.pdf" >/dev/null 2>&1  # warm the file cache
"$bare" "$work/warm-bare.pdf" >/dev/null 2>&1
runs=21
q=()
b=()
big=()
for _ in $(seq $runs); do
  q+=("$(us "$tool" pdf "$work/address30.QMK" "$work/q.pdf")")
  b+=("$(us "$bare" "$work/b.pdf")")
  big+=("$(us "$tool" pdf "$work/labels200.QMK" "$work/big.pdf" --copies 10)")
done
qm=$(printf '%s\n' "${q[@]}" | median $runs)
bm=$(printf '%s\n' "${b[@]}" | median $runs)
bigm=$(printf '%s\n' "${big[@]}" | median $runs)
rss_q=$(/usr/bin/time -f %M "$tool" pdf "$work/address30.QMK" "$work/q.pdf" 2>&1 >/dev/null | tail -1)
rss_b=$(/usr/bin/time -f %M "$bare" "$work/b.pdf" 2>&1 >/dev/null | tail -1)
# Processor time (user + system) as well: on a busy machine the wall time also counts waiting.
cpu() { /usr/bin/time -f '%U %S' "$@" 2>&1 >/dev/null | tail -1 | awk '{ printf "%d\n", ($1 + $2) * 1000 }'; }
cq=()
cb=()
cbig=()
for _ in $(seq $runs); do
  cq+=("$(cpu "$tool" pdf "$work/address30.QMK" "$work/q.pdf")")
  cb+=("$(cpu "$bare" "$work/b.pdf")")
  cbig+=("$(cpu "$tool" pdf "$work/labels200.QMK" "$work/big.pdf" --copies 10)")
done
cqm=$(printf '%s\n' "${cq[@]}" | median $runs)
cbm=$(printf '%s\n' "${cb[@]}" | median $runs)
cbigm=$(printf '%s\n' "${cbig[@]}" | median $runs)
"$tool" pdf "$work/labels200.QMK" "$work/one.pdf" --copies 1 >/dev/null 2>&1
size1=$(stat -c %s "$work/one.pdf")
size10=$(stat -c %s "$work/big.pdf")
awk -v cq="$cqm" -v cb="$cbm" -v cbig="$cbigm" -v q="$qm" -v b="$bm" -v big="$bigm" -v rq="$rss_q" -v rb="$rss_b" -v s1="$size1" -v s10="$size10" 'BEGIN {
  printf "%-66s %8.1f ms\n", "qmktool pdf, 30-up address sheet, whole process", q / 1000
  printf "%-66s %8.1f ms\n", "bare QPdfWriter program, 30 three-line blocks, whole process", b / 1000
  printf "%-66s %8.2f x (target 1.3 at most)\n", "ratio", q / b
  printf "%-66s %8.1f MiB (target under 24)\n", "qmktool pdf peak memory", rq / 1024
  printf "%-66s %8.1f MiB\n", "bare program peak memory", rb / 1024
  printf "%-66s %8.1f ms (target 150)\n", "qmktool pdf, 200 labels x 10 copies, whole process", big / 1000
  printf "%-66s %8d / %d / %d ms\n", "processor time: qmktool 30-up / bare / 200 x 10", cq, cb, cbig
  printf "%-66s %8d bytes, each further copy %d bytes\n", "PDF of 200 labels: one copy", s1, (s10 - s1) / 9 }'
