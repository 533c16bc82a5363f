#!/usr/bin/env bash
# Installs, builds and starts the quinel host with the package.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
exec build/bin/quinel "$@"
