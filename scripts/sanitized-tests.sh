#!/usr/bin/env bash
# Builds tests with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and runs them.
# Any report fails the run (-fno-sanitize-recover). Leak reports are off: Qt and fontconfig keep
# caches to the end of the process, which is not ours to mend.
#
# Without arguments (what CI runs): the whole test suite, every kept fuzz input among it. On two
# idle cores the build takes about 7 minutes (13 CPU-minutes) and the tests 35 seconds. With
# --readers: only the code that reads files (the RTF, filer, document, catalogue, label layout,
# settings, stock and address-list readers' tests and the fuzz inputs), a few minutes.
# Built at -O1 with line tables only (-g1): reports still name file and line, and the build is
# much cheaper than -O2 with full debug information.
# Usage: scripts/sanitized-tests.sh [--readers]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${ASAN_BUILD:-build-asan}
JOBS=${JOBS:-$(nproc)}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$BUILD" -DQM_SANITIZE=ON -DQM_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" "${launcher[@]}"
tests=(tst_rtf tst_rtf_fixtures tst_rtfstorage tst_filer tst_layoutcatalogue tst_pagedocument tst_profilefile
  tst_labeltextlayout tst_peerstocks tst_addresslist replay_fuzz_rtf replay_fuzz_labellayout replay_fuzz_document
  replay_fuzz_catalogue replay_fuzz_peerstocks replay_fuzz_settings replay_fuzz_help replay_fuzz_addresslist)
if [ "${1:-}" = "--readers" ]; then
  cmake --build "$BUILD" -j "$JOBS" --target catalogue help_file "${tests[@]}"
  filter=(-R "^($(IFS='|'; echo "${tests[*]}"))\$")
else
  cmake --build "$BUILD" -j "$JOBS"
  filter=()
fi
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$BUILD" && ctest --output-on-failure -j "$JOBS" "${filter[@]}"
