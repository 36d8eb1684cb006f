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
# A new build folder is made for Ninja, whose build with nothing to do is a
# fraction of a second; one configured earlier keeps its own generator (CMake
# refuses to switch the generator of a configured folder).
generator=(-G Ninja)
[ -f build/CMakeCache.txt ] && generator=()
configured || cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DVANTORA_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
exec ./build/app/Vantora "$@"
