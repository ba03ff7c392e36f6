#!/usr/bin/env bash
# Sets everything up, builds and starts the program from its application folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
exec "$root/build/app/zivozo"
