#!/usr/bin/env bash
# Builds the sanitizer preset and runs every test. Extra arguments go to ctest (-R, -L, ...).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh asan
ctest --preset asan "$@"
