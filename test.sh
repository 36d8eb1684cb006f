#!/usr/bin/env bash
# Installs what is missing, builds the program and its tests, and runs every
# test with CTest on Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=Debug -DVANTORA_TESTS=ON >/dev/null
cmake --build build-tests -j"$(nproc)"
ctest --test-dir build-tests --output-on-failure -j"$(nproc)"
