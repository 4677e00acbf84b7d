#!/usr/bin/env bash
# forgeon-service beside nginx on the same files, under the same wrk load, in one run (medians of three
# rounds taken in turns):
#   the switch file, a 3.9 MB stored archive, and registrations (with a check that no acknowledged
#   registration is missing after the service is killed on the spot). The registrations' peer is a plain
#   SQLite group-commit loop on the same table and disk (SqliteGroupCommit.cpp), in turns with them.
# Prints one line per goal for scripts/bench.sh ("ROW|what|forgeon|peer|ratio|goal|PASS or FAIL");
# exits 1 when a goal is missed.
#   compare_with_nginx.sh path/to/forgeon-service path/to/sqlite_group_commit_peer [seconds per run]
set -euo pipefail
service_bin="$1"
peer_bin="$2"
seconds="${3:-5}"
here="$(cd "$(dirname "$0")" && pwd)"
for tool in wrk nginx sqlite3 curl; do
  command -v "$tool" >/dev/null || {
    echo "ROW|forgeon-service beside nginx|not run: $tool is missing|scripts/install-bench-deps.sh installs it|-|-|FAIL"
    exit 1
  }
done

work="$(mktemp -d /tmp/forgeon-peer-XXXXXX)"
chmod 755 "$work"
service_pid=""; nginx_pid=""
cleanup() {
  [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null || true
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

start_service() {
  # The load comes from one address: the per-address quotas would measure refusals instead.
  "$service_bin" --listen 127.0.0.1:0 --db "$work/service.db" --files "$work/files" --mail-switch 1 \
    --registrations-per-minute 1000000000 --uploads-per-hour 1000000000 --build-requests-per-hour 1000000000 \
    >"$work/service.out" 2>/dev/null &
  service_pid=$!
  for _ in $(seq 100); do grep -q listening "$work/service.out" 2>/dev/null && break; sleep 0.05; done
  service_port="$(sed -n 's/.*:\([0-9]*\)$/\1/p' "$work/service.out" | head -1)"
}

# The same files for nginx, laid out under the same paths.
site="$work/site/_newapps/ForgeonNew"
mkdir -p "$site/gamesDataFiles"
printf '1' >"$site/checkForSendMailToKel.txt"
head -c 4089446 /dev/urandom >"$site/gamesDataFiles/big.zip"   # 3.9 MB
chmod -R a+rX "$work/site"
nginx_port="$(free_port)"
cat >"$work/nginx.conf" <<CONF
worker_processes 4;
daemon off;
pid $work/nginx.pid;
error_log $work/nginx.err;
events { worker_connections 4096; }
http {
  access_log off;
  sendfile on;
  tcp_nopush on;
  tcp_nodelay on;
  keepalive_requests 1000000;
  default_type text/plain;
  client_body_temp_path $work/nginx-body;
  server { listen 127.0.0.1:$nginx_port; root $work/site; }
}
CONF
nginx -c "$work/nginx.conf" -p "$work" &
nginx_pid=$!
for _ in $(seq 100); do curl -s -o /dev/null "http://127.0.0.1:$nginx_port/" && break; sleep 0.05; done
curl -s -o /dev/null "http://127.0.0.1:$nginx_port/" || { echo "nginx did not start:" >&2; cat "$work/nginx.err" >&2; exit 2; }

start_service
curl -sf -F path=gamesDataFiles -F frameCount=0 -F "file=@$site/gamesDataFiles/big.zip;filename=big.zip" \
  "http://127.0.0.1:$service_port/_newapps/ForgeonNew/UploadBinaryFile.php" >/dev/null
sleep 0.3

# wrk prints "Requests/sec: N" and, with --latency, "99% 1.23ms".
run_wrk() {  # url [script [argument]]
  local out
  out="$(wrk -t4 -c50 -d"${seconds}s" --latency ${2:+-s "$2"} "$1" ${3:+-- "$3"})"
  rps="$(awk '/Requests\/sec/ {print $2}' <<<"$out")"
  p99="$(awk '$1=="99%" {v=$2; u=v; gsub(/[0-9.]/,"",u); gsub(/[a-z]/,"",v);
          if (u=="us") v/=1000; else if (u=="s") v*=1000; else if (u=="m") v*=60000; print v}' <<<"$out")"
  acks="$(awk '/^ACKS/ {print $2}' <<<"$out")"
}

median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

# Three rounds, nginx and the service taking turns, so a busy moment of the machine hits both; medians.
compare() {  # path -> n_rps n_p99 s_rps s_p99
  local nr="" np="" sr="" sp=""
  for _ in 1 2 3; do
    run_wrk "http://127.0.0.1:$nginx_port$1"; nr="$nr $rps"; np="$np $p99"
    run_wrk "http://127.0.0.1:$service_port$1"; sr="$sr $rps"; sp="$sp $p99"
  done
  n_rps="$(median <<<"$nr")"; n_p99="$(median <<<"$np")"; s_rps="$(median <<<"$sr")"; s_p99="$(median <<<"$sp")"
}

rows=()
verdict=0
met() { if awk "BEGIN {exit !($1)}"; then echo PASS; else verdict=1; echo FAIL; fi; }

compare "/_newapps/ForgeonNew/checkForSendMailToKel.txt"
ratio="$(awk "BEGIN {printf \"%.2f\", $s_rps / $n_rps}")"
rows+=("ROW|service GET checkForSendMailToKel.txt, wrk -t4 -c50|$s_rps req/s, p99 $s_p99 ms|nginx $n_rps req/s, p99 $n_p99 ms|$ratio|>= 1.0, p99 < 5 ms|$(met "$ratio >= 1.0 && $s_p99 < 5")")

compare "/_newapps/ForgeonNew/gamesDataFiles/big.zip"
ratio="$(awk "BEGIN {printf \"%.2f\", $s_rps / $n_rps}")"
rows+=("ROW|service GET of a 3.9 MB stored archive, wrk -t4 -c50|$s_rps req/s, p99 $s_p99 ms|nginx $n_rps req/s, p99 $n_p99 ms|$ratio|>= 1.0|$(met "$ratio >= 1.0")")

rr="" rp="" pr="" pp="" total_acks=0
for round in 1 2 3; do
  read -r peer_rps peer_p99 < <("$peer_bin" "$work" "$seconds")
  pr="$pr $peer_rps"; pp="$pp $peer_p99"
  run_wrk "http://127.0.0.1:$service_port" "$here/register.lua" "$round"
  rr="$rr $rps"; rp="$rp $p99"; total_acks=$((total_acks + acks))
done
rps="$(median <<<"$rr")"; p99="$(median <<<"$rp")"; acks=$total_acks
peer_rps="$(median <<<"$pr")"; peer_p99="$(median <<<"$pp")"
# Killed on the spot: every acknowledged registration must already be in the file.
kill -9 "$service_pid"; wait "$service_pid" 2>/dev/null || true; service_pid=""
stored="$(sqlite3 "$work/service.db" 'SELECT COUNT(*) FROM players;')"
lost="$(awk "BEGIN {d = $acks - $stored; print (d > 0 ? d : 0)}")"
ratio="$(awk "BEGIN {printf \"%.2f\", $rps / $peer_rps}")"
rows+=("ROW|service POST registration, wrk -t4 -c50|$rps req/s, p99 $p99 ms|-|-|>= 20000 req/s, p99 < 10 ms|$(met "$rps >= 20000 && $p99 < 10")")
rows+=("ROW|service POST registration beside a SQLite group-commit loop (50 threads)|$rps req/s, p99 $p99 ms|sqlite $peer_rps rows/s, p99 $peer_p99 ms|$ratio|>= 0.9, p99 < 5 ms|$(met "$ratio >= 0.9 && $p99 < 5")")
rows+=("ROW|service registrations acknowledged, then found after kill -9|$acks acknowledged, $stored stored|-|$lost lost|0 lost|$(met "$lost == 0")")

printf '%s\n' "${rows[@]}"
exit $verdict
