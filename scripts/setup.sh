#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev
          libgtest-dev libgmock-dev libbenchmark-dev libxlsxwriter-dev libminizip-dev fonts-dejavu-core fonts-liberation
          qt6-l10n-tools qt6-tools-dev)
# The source of the users' Greek locale, which test.sh builds into the build folder and runs the tests in.
packages+=(locales)
# The print service's client library, which the printouts send their jobs through, and a print service with
# a PDF queue and the generic PDF printer, which the tests run privately.
packages+=(libcups2-dev cups-daemon cups-client cups-filters printer-driver-cups-pdf)
# The network-folder tests run their own servers and mount them as a desktop does, through FUSE: an SSH server
# mounted with sshfs, and a Samba server mounted with smbnetfs (fuse3 brings the mount helper both use).
packages+=(openssh-server sshfs samba smbnetfs fuse3)
# One query for all of them: the installed ones, by name.
declare -A installed=()
while read -r name status; do
  if [ "$status" = "install ok installed" ]; then installed["$name"]=1; fi
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq "${missing[@]}"
fi
