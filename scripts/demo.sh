#!/usr/bin/env bash
# Builds the programs (not the tests), writes a demo installation into
# ./demo (first run only) and starts RELK there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRELK_TESTS=OFF >/dev/null
cmake --build build
build/bin/relk-demo demo
cd demo
exec ../build/bin/RELK
