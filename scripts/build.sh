#!/usr/bin/env bash
# Configures and builds into ./build (2 parallel jobs). The application folder is build/app.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" "$@"
cmake --build "$root/build" -j 2
