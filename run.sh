#!/usr/bin/env bash
# Installs what is missing, builds the program (Release, in build/) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
# Configured once: a build folder configured for this source tree, its build
# files written, is only built (the build runs the configure again itself
# when a CMakeLists changes).
configured() {
  grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$(pwd -P)" build/CMakeCache.txt 2>/dev/null &&
    { [ -f build/Makefile ] || [ -f build/build.ninja ]; }
}
configured || cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVANTORA_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
exec ./build/app/Vantora "$@"
