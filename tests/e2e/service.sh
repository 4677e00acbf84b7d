# Sourced by the end-to-end runners: start_service SERVICE WORK starts forgeon-service on a free
# loopback port with its files under WORK, stops it when the runner exits, and points every
# address of the runs (lookups and translation follow the base) at it; no outside network is used.
start_service() {
    "$1" --listen 127.0.0.1:0 --db "$2/service.db" --files "$2/service-files" \
        >"$2/service.out" 2>"$2/service.err" &
    service_pid=$!
    trap 'kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true' EXIT INT TERM

    port=""
    tries=0
    while [ -z "$port" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ]; then
            echo "forgeon-service did not report its port" >&2
            cat "$2/service.err" >&2
            exit 1
        fi
        port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9][0-9]*\)$/\1/p' "$2/service.out" 2>/dev/null || true)
        [ -n "$port" ] || sleep 0.1
    done
    FORGEON_SERVICE_BASE_URL="http://127.0.0.1:$port"
    export FORGEON_SERVICE_BASE_URL
}
