#!/usr/bin/env bash
# Installs what is missing, builds the program and its tests (with the address
# and undefined-behaviour sanitizers), and runs every test with CTest on Qt's
# offscreen platform.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup-tests.sh
. scripts/build-folder.sh
export QT_QPA_PLATFORM=offscreen
# Leaks are not checked: the toolkit keeps some allocations until exit on purpose.
export ASAN_OPTIONS=detect_leaks=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# A Ninja folder for this source is configured again as it is (the test
# options are set each time); any other is configured for Ninja, afresh when
# it was configured before.
fresh=""
ninja_folder_for_this_source build-tests || fresh=$(fresh_if_configured build-tests)
cmake $fresh -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTORA_TESTS=ON -DVANTORA_SANITIZE=ON >/dev/null
cmake --build build-tests -j"$(nproc)"
# The tests run in the users' own regional format, Greek (a decimal comma), as
# the program runs on their desktops: every file written must be the same as
# under C, and windows keep the regional separators. The locale is built from
# the `locales` package's source into the build folder, so the machine needs
# no locale of its own. C numbers are checked beside it by the tests that
# write the same file under C and under a decimal comma.
mkdir -p build-tests/locales
localedef -i el_GR -f UTF-8 build-tests/locales/el_GR.UTF-8
greek=(env LOCPATH="$PWD/build-tests/locales" LANG=el_GR.UTF-8 LC_ALL=el_GR.UTF-8)
if [ "$("${greek[@]}" locale decimal_point)" != "," ]; then
  echo "test.sh: the Greek locale built in build-tests/locales cannot be used" >&2
  exit 1
fi
# A few window tests measure short waits or depend on event timing; on a
# machine loaded by other work such a test is run once more. A real fault
# fails both runs, and the output shows every failed run.
"${greek[@]}" ctest --test-dir build-tests --output-on-failure -j"$(nproc)" --repeat until-pass:2
