#!/usr/bin/env bash
# Builds when needed and runs Forgeon; arguments go to the application (--headless, --script, ...).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh release forgeon >/dev/null
exec build/release/src/forgeon "$@"
