#!/usr/bin/env bash
# Installs what is missing, builds the program (Release, in build/) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
. scripts/build-folder.sh
# Configured once: a Ninja build folder configured for this source tree, its
# build files written, is only built (the build runs the configure again
# itself when a CMakeLists changes). Any other is configured for Ninja, afresh
# when it was configured before (with Makefiles, or for a moved source tree).
ninja_folder_for_this_source build ||
  cmake $(fresh_if_configured build) -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTORA_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
exec ./build/app/Vantora "$@"
