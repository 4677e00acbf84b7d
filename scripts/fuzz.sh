#!/usr/bin/env bash
# Builds the fuzz preset and runs every libFuzzer target for SECONDS each (default 60), one after
# the other, each with its own corpus under build/fuzz/corpus/. Stops at the first target that
# finds a fault (its crash file lands in build/fuzz/findings/).
#   scripts/fuzz.sh [SECONDS] [target-name-part]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
only="${2:-}"
targets=()  # the application's (fuzz/) and the service's (service/fuzz/)
declare -A binary
for src in fuzz/*.cpp service/fuzz/*.cpp; do
  [ -f "$src" ] || continue
  stem="$(basename "$src" .cpp)"
  case "$src" in
    service/*) target="fuzz_service_$stem"; binary[$target]="build/fuzz/service/$target" ;;
    *) target="fuzz_$stem"; binary[$target]="build/fuzz/fuzz/$target" ;;
  esac
  [[ -z "$only" || "$target" == *"$only"* ]] && targets+=("$target")
done
scripts/build.sh fuzz "${targets[@]}"
mkdir -p build/fuzz/findings
for target in "${targets[@]}"; do
  corpus="build/fuzz/corpus/${target#fuzz_}"
  mkdir -p "$corpus"
  echo "== $target (${seconds} s)"
  log="build/fuzz/findings/${target#fuzz_}.log"
  rc=0
  extra=()
  # The whole-request target runs the service's threads beside each input, so nearly every input ends
  # with blocks still in flight and libFuzzer would scan for leaks after each; the scan at exit stays.
  [[ "$target" == *request_path* ]] && extra=(-detect_leaks=0)
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "${binary[$target]}" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 "${extra[@]}" \
    -artifact_prefix="build/fuzz/findings/${target#fuzz_}-" -print_final_stats=1 "$corpus" >"$log" 2>&1 || rc=$?
  grep -aE "^(stat::number_of_executed_units|==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)" "$log" || true
  [ "$rc" -eq 0 ] || { echo "fuzz: $target found a fault (see $log)"; exit 1; }
done
echo "fuzz: every target ran ${seconds} s without a finding"
