# Sourced by the end-to-end runners: start_service SERVICE WORK [OPTION...] starts forgeon-service on a free
# loopback port with its files under WORK, stops it when the runner exits, and points every
# address of the runs (lookups and translation follow the base) at it; no outside network is used.
start_service() {
    service_program=$1
    service_work=$2
    shift 2
    "$service_program" --listen 127.0.0.1:0 --db "$service_work/service.db" --files "$service_work/service-files" "$@" \
        >"$service_work/service.out" 2>"$service_work/service.err" &
    service_pid=$!
    trap 'kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true' EXIT INT TERM

    port=""
    tries=0
    while [ -z "$port" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ]; then
            echo "forgeon-service did not report its port" >&2
            cat "$service_work/service.err" >&2
            exit 1
        fi
        port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9][0-9]*\)$/\1/p' "$service_work/service.out" 2>/dev/null || true)
        [ -n "$port" ] || sleep 0.1
    done
    FORGEON_SERVICE_BASE_URL="http://127.0.0.1:$port"
    export FORGEON_SERVICE_BASE_URL
}
