#!/usr/bin/env bash
# Installs what is missing, builds and starts the editor with the given
# arguments; with --web [--port N] builds the browser page and serves it on
# this machine (port 8080 unless told) for a browser to open.
set -euo pipefail
cd "$(dirname "$0")"
if [[ ${1:-} == --web ]]; then
  shift
  port=8080
  if [[ ${1:-} == --port ]]; then
    [[ ${2:-} =~ ^[0-9]+$ ]] && ((${2} >= 1 && ${2} <= 65535)) || { echo "run.sh: --port takes a number from 1 to 65535" >&2; exit 2; }
    port=$2
    shift 2
  fi
  (($# == 0)) || { echo "usage: ./run.sh --web [--port N]" >&2; exit 2; }
  scripts/ensure_packages.sh python3
  scripts/build.sh --web >/dev/null
  exec python3 scripts/serve_web.py build-web/site "$port"
fi
scripts/build.sh tesro2 >/dev/null
exec build/tesro2 "$@"
