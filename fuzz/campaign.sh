#!/usr/bin/env bash
# A fuzzing campaign: every target in turn, one core at a time, each for its share of the time,
# then one line per target with its executions and findings. Corpora grow in fuzz/out/<target>
# (kept between campaigns); crashing, leaking or slow inputs land in fuzz/out/findings/<target>/
# to be looked at and, once mended, kept in fuzz/regressions/<target>/.
#
#   fuzz/campaign.sh BUILD-FUZZ SEEDS MINUTES [TARGET...]
#
# BUILD-FUZZ is a build made as fuzz/README.md says; SEEDS is a folder with one subfolder per
# target short name (rtf, document, ...) of real files to start from; MINUTES is each target's
# time (a target name may carry its own: document=40). Without targets: all of them.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:?build folder}
seeds=${2:?seed folder}
minutes=${3:?minutes per target}
shift 3
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(document catalogue peerstocks userlayouts rtf settings help labellayout addresslist)

# Per-target options: input size and per-input limits (a label slower than 2 s to lay out would
# hang the program at start; see README.md).
options() {
  case "$1" in
    rtf) echo "-max_len=4096 -timeout=5 -rss_limit_mb=512 -dict=fuzz/rtf/rtf.dict" ;;
    labellayout) echo "-max_len=65536 -timeout=2 -rss_limit_mb=1024 -dict=fuzz/rtf/rtf.dict" ;;
    document | catalogue | userlayouts | help) echo "-max_len=8192 -timeout=5 -rss_limit_mb=512" ;;
    settings) echo "-max_len=4096 -timeout=5 -rss_limit_mb=512" ;;
    peerstocks) echo "-max_len=16384 -timeout=5 -rss_limit_mb=512" ;;
    addresslist) echo "-max_len=65536 -timeout=5 -rss_limit_mb=512" ;;
    *) return 1 ;;
  esac
}

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
summary=()
for entry in "${targets[@]}"; do
  name=${entry%%=*}
  mins=$minutes
  [ "$entry" != "$name" ] && mins=${entry#*=}
  opts=$(options "$name") || { echo "unknown target $name" >&2; exit 2; }
  bin="$build/fuzz/fuzz_$name"
  [ -x "$bin" ] || { echo "$bin is not built" >&2; exit 2; }
  mkdir -p "fuzz/out/$name" "fuzz/out/findings/$name"
  log="fuzz/out/$name.log"
  corpora=("fuzz/out/$name")
  [ -d "$seeds/$name" ] && corpora+=("$seeds/$name")
  [ -d "fuzz/regressions/fuzz_$name" ] && corpora+=("fuzz/regressions/fuzz_$name")
  # -fork=1 keeps going after a finding (each one saved), so one crash does not end the run.
  # shellcheck disable=SC2086
  "$bin" $opts -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -artifact_prefix="fuzz/out/findings/$name/" -max_total_time=$((mins * 60)) \
    -print_final_stats=1 "${corpora[@]}" >"$log" 2>&1
  execs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#')
  found=$(find "fuzz/out/findings/$name" -type f | wc -l)
  line="$name: ${execs:-0} executions in $mins min, $found findings, corpus $(find "fuzz/out/$name" -type f | wc -l) files"
  echo "$line"
  summary+=("$line")
done
printf '%s\n' "${summary[@]}" >fuzz/out/summary.txt
