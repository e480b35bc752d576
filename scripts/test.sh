#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRELK_SANITIZE=ON -DRELK_TESTS=ON >/dev/null
cmake --build build-test
ctest --test-dir build-test -j "$(nproc)" --output-on-failure
