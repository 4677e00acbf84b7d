#!/usr/bin/env bash
# Builds the release preset and runs the service's benchmarks, each against its peer in the same run:
#   1. forgeon-service beside nginx under the same wrk load (switch file, a 3.9 MB archive, registrations);
#   2. the load check with 300 slow clients, 50 ordinary ones and 50 oversized bodies.
# scripts/bench-service.sh [seconds per wrk run]; exits 1 when a goal is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-bench-deps.sh
scripts/build.sh release forgeon-service bench_service_load >/dev/null
verdict=0
service/bench/compare_with_nginx.sh build/release/service/forgeon-service "${1:-5}" || verdict=1
echo
build/release/service/bench_service_load || verdict=1
exit $verdict
