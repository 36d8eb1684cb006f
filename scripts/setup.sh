#!/usr/bin/env bash
# Installs the Debian packages the program needs to build and run (run.sh),
# when any is missing. The tests' own packages are setup-tests.sh's.
set -euo pipefail
. "$(dirname "$0")/packages.sh"
packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev
          libxlsxwriter-dev libminizip-dev fonts-dejavu-core fonts-liberation qt6-l10n-tools qt6-tools-dev)
# The print service's client library, which the printouts send their jobs
# through, and the print service itself (its service is enabled as Debian
# does: the printouts need it running). No other service: nothing else here
# starts or listens.
packages+=(libcups2-dev cups-daemon)
mapfile -t missing < <(missing_packages "${packages[@]}")
if [ ${#missing[@]} -gt 0 ]; then
  install_packages "${missing[@]}"
fi
