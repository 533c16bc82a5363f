#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the database tests, on a Unix socket in a temporary folder.
#   pg-throwaway.sh start   prints the export line for QN_TEST_PG (eval it)
#   pg-throwaway.sh stop <folder>
set -euo pipefail

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -n "$bindir" ] || { echo "PostgreSQL server binaries not found" >&2; exit 1; }

as_owner() {
    # The server refuses to run as root; run it as the postgres system user then.
    if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "${1:-}" in
start)
    dir=$(mktemp -d /tmp/qn-pg.XXXXXX)
    [ "$(id -u)" -eq 0 ] && chown postgres "$dir"
    owner=$([ "$(id -u)" -eq 0 ] && echo postgres || id -un)
    as_owner "$bindir/initdb" -D "$dir/data" -U "$owner" -A trust -E UTF8 --no-locale >"$dir/initdb.log" 2>&1
    as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
        -o "-k $dir -c listen_addresses='' -c fsync=off -c max_connections=200" start >/dev/null
    echo "export QN_TEST_PG='Provider=PostgreSQL;Host=$dir;Port=5432;Database=postgres;User ID=$owner' QN_TEST_PG_DIR='$dir'"
    ;;
stop)
    dir="${2:?folder}"
    as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null || true
    rm -rf "$dir"
    ;;
*)
    echo "usage: $0 start | stop <folder>" >&2
    exit 2
    ;;
esac
