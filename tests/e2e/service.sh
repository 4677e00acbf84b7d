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

# fresh_work_with_service SERVICE WORK: an empty WORK with data, configuration and service folders,
# the service started on it, and the shell in WORK (where a script's captures land).
fresh_work_with_service() {
    rm -rf "$2"
    mkdir -p "$2/service-files" "$2/data" "$2/config"
    start_service "$1" "$2"
    cd "$2"
}

# window_run FORGEON WORK DEVICE SCRIPT: FORGEON on WORK's folders, driven by SCRIPT, in a 1280x720
# window of its own Xvfb server.
window_run() {
    xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" \
        "$1" --data-dir "$2/data" --config-dir "$2/config" --device-id "$3" --script "$4"
}
