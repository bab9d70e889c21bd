#!/usr/bin/env bash
# Installs what is missing, builds and starts the editor with the given arguments.
set -euo pipefail
cd "$(dirname "$0")"
scripts/build.sh tesro2 >/dev/null
exec build/tesro2 "$@"
