#!/usr/bin/env bash
# Builds when needed and runs Forgeon; arguments go to the application (--headless, --script, ...).
# When no maker's web service answers on 127.0.0.1:8787 (the default service address), a local
# forgeon-service is started there for the length of the run, keeping its data beside Forgeon's.
set -euo pipefail
cd "$(dirname "$0")/.."
# The build's progress goes to the error stream, so the program's own output stays clean for
# whoever reads it (ninja prints one line per step as it goes).
[ -f build/release/build.ninja ] || echo "Building Forgeon for the first time; this takes a few minutes." >&2
scripts/build.sh release forgeon forgeon-service 2>&1 | { grep --line-buffered -v '^ninja: no work to do' || true; } >&2

service_pid=""
if ! (exec 3<>/dev/tcp/127.0.0.1/8787) 2>/dev/null; then
  state="${XDG_DATA_HOME:-$HOME/.local/share}/forgeon-service"
  mkdir -p "$state"
  # The local service builds the games requested from this run with the program just built.
  build/release/service/forgeon-service --listen 127.0.0.1:8787 --db "$state/service.db" --files "$state" \
    --builder "$PWD/build/release/src/forgeon" \
    >"$state/service.out" 2>"$state/service.log" &
  service_pid=$!
  for _ in $(seq 50); do
    grep -q "listening on" "$state/service.out" 2>/dev/null && break
    sleep 0.1
  done
fi

status=0
build/release/src/forgeon "$@" || status=$?
[ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null || true
exit "$status"
