#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang, preset "sanitize", build/sanitize), runs every CTest suite under
# them, then runs each fuzz target for a bounded time from the seeds that the
# fixture builder writes. Fails on any sanitizer report, also one from a
# process that a test starts and whose exit it does not check, and on
# anything the tests or the fuzz targets leave in the temporary folder.
#   TIDEWRIGHT_FUZZ_SECONDS   seconds for each fuzz target (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/tmpdir.sh
bash scripts/deps.sh
seconds=${TIDEWRIGHT_FUZZ_SECONDS:-60}
build=$PWD/build/sanitize

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j8

# The sanitizers' options stand here only (the "sanitize" test preset sets
# none); every report goes to a file as well as failing its process.
reports=$build/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:log_path=$reports/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
show_reports() {
  local found=0
  for f in "$reports"/*; do
    [[ -e $f ]] || continue
    found=1
    echo "--- sanitizer report $f"
    cat "$f"
  done
  return $found
}

status=0
private_tmpdir
ctest --preset sanitize -j 8 || status=1
left_in_tmpdir "the tests" || status=1
show_reports || status=1
((status == 0)) || { echo "FAIL: tests under the sanitizers"; exit 1; }

# Fuzzing: both targets at once, each for $seconds seconds, from the seeds
# and the corpus an earlier run kept.
seeds=$build/fuzz-seeds
"$build/bin/tidewright_fuzz_seeds" "$seeds"
# The folder load writes its two files for each input: into memory where the
# machine has it.
if [[ -d /dev/shm && -w /dev/shm ]]; then private_tmpdir /dev/shm; else private_tmpdir; fi
targets=(fuzz_folder_load fuzz_codec)
pids=()
for target in "${targets[@]}"; do
  seed_dir=$seeds/${target#fuzz_}
  corpus=$build/fuzz-corpus/$target
  mkdir -p "$corpus" "$build/fuzz-artifacts"
  "$build/bin/$target" -max_total_time="$seconds" -max_len=400000 -rss_limit_mb=2048 -timeout=20 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$target-" \
    "$corpus" "$seed_dir" >"$build/$target.log" 2>&1 &
  pids+=($!)
done
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "$target: $(grep -E '^stat::number_of_executed_units' "$build/$target.log" | awk '{print $2}') inputs, no report"
  else
    status=1
    echo "FAIL: $target found a fault; its log:"
    tail -n 60 "$build/$target.log"
  fi
done
left_in_tmpdir "the fuzz targets" || status=1
show_reports || status=1
exit $status
