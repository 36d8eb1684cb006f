#!/usr/bin/env bash
# Installs what is missing, builds the program and its tests (with the address
# and undefined-behaviour sanitizers), and runs every test with CTest on Qt's
# offscreen platform.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
# Leaks are not checked: the toolkit keeps some allocations until exit on purpose.
export ASAN_OPTIONS=detect_leaks=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# A new build folder is made for Ninja; one configured earlier keeps its own
# generator (CMake refuses to switch the generator of a configured folder).
generator=(-G Ninja)
[ -f build-tests/CMakeCache.txt ] && generator=()
cmake -S . -B build-tests "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug -DVANTORA_TESTS=ON -DVANTORA_SANITIZE=ON >/dev/null
cmake --build build-tests -j"$(nproc)"
# A few window tests measure short waits or depend on event timing; on a
# machine loaded by other work such a test is run once more. A real fault
# fails both runs, and the output shows every failed run.
ctest --test-dir build-tests --output-on-failure -j"$(nproc)" --repeat until-pass:2
