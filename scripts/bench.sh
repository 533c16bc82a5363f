#!/usr/bin/env bash
# Installs, builds and runs the benchmarks (build/bin/qn_bench), on SQLite and on a throwaway
# PostgreSQL cluster started here. The patient look-ups run on databases of made-up patients that
# quinel-demo-data's generator makes once and keeps (build/bench-data, and databases
# qn_lookup_<size> on the cluster while it lives).
#
#   bash scripts/bench.sh [google-benchmark filter]      e.g. 'PatientLookup/.*/SQLite'
#
# QN_BENCH_SIZES=10000,100000 picks the look-ups' sizes (patients); QN_TEST_PG names a server of
# your own instead of the throwaway cluster.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
filter="${1:-.}"
started=""
if [ -z "${QN_TEST_PG:-}" ]; then
    eval "$(bash scripts/pg-throwaway.sh start)"
    started="$QN_TEST_PG_DIR"
    trap 'bash scripts/pg-throwaway.sh stop "$started"' EXIT
fi
export QT_QPA_PLATFORM=offscreen
build/bin/qn_bench --benchmark_filter="$filter" --benchmark_counters_tabular=true
