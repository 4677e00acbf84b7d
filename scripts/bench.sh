#!/usr/bin/env bash
# Builds the release preset, runs every benchmark program and prints one table of their goals.
# Each program reports its goals as lines "ROW|what|forgeon|peer|ratio|goal|PASS or FAIL" (see
# bench/BenchRow.h); the rest of its output goes to build/release/bench-logs/. Exit 1 when a goal
# is missed.   scripts/bench.sh [program-name-part]
set -uo pipefail
cd "$(dirname "$0")/.."
only="${1:-}"
scripts/build.sh release || exit 2
scripts/install-bench-deps.sh || exit 2  # wrk and nginx for the service's comparisons
logs=build/release/bench-logs
mkdir -p "$logs"
rows=()
for program in build/release/bench/bench_*; do
  [ -x "$program" ] || continue
  name="$(basename "$program")"
  [[ -z "$only" || "$name" == *"$only"* ]] || continue
  echo "running $name ..." >&2
  "$program" >"$logs/$name.log" 2>&1
  while IFS= read -r line; do rows+=("$line"); done < <(grep '^ROW|' "$logs/$name.log")
done
# The browser build's rows (bench/web/run.sh; none without the web build: scripts/build-web.sh).
if [[ -z "$only" || "web" == *"$only"* ]]; then
  echo "running bench/web/run.sh ..." >&2
  bench/web/run.sh build/release/bench-web >"$logs/web.log" 2>&1
  while IFS= read -r line; do rows+=("$line"); done < <(grep '^ROW|' "$logs/web.log")
fi
echo
echo "| what | Forgeon | peer | ratio | goal | |"
echo "|---|---|---|---|---|---|"
failed=0
for row in "${rows[@]}"; do
  IFS='|' read -r _ what ours peer ratio goal verdict <<<"$row"
  echo "| $what | $ours | $peer | $ratio | $goal | $verdict |"
  [ "$verdict" = "PASS" ] || failed=1
done
exit $failed
