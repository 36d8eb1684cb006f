#!/usr/bin/env bash
# Installs what the tests need (test.sh): the program's own packages
# (setup.sh), and beside them the tests' packages, when any is missing. It
# leaves the machine's services as it found them.
#
# The network-folder tests run an SSH and a Samba server of their own (in a
# temporary folder, on a free port of 127.0.0.1), and Debian enables and
# starts a server's service when it installs it. So the tests' packages are
# installed with every service start refused: for the install's length a
# policy-rc.d answering 101 stands in place of the machine's own, which is
# put back after, also when the install fails or is interrupted (and by the
# next run, when this one was killed). Then every service the install
# enabled (a start link in /etc/systemd/system or /etc/rc?.d that was not
# there before) is disabled again, with Debian's own tools, so that an
# upgrade keeps it off; a service enabled before is left as it was.
#
# VANTORA_SETUP_ROOT, unset on a machine, is the root under which the
# policy and the start links are looked for; the set-up's own tests point it
# at a folder of theirs.
set -euo pipefail
here=$(dirname "$0")
. "$here/packages.sh"
"$here/setup.sh"

# The test libraries, and the benchmarks' (VANTORA_BENCH).
packages=(libgtest-dev libgmock-dev libbenchmark-dev)
# The source of the users' Greek locale, which test.sh builds into the build
# folder and runs the tests in.
packages+=(locales)
# The print tests' private print service: its queues made with lpadmin, a
# generic PDF and a PostScript printer, and the cups-pdf printer.
packages+=(cups-client cups-filters printer-driver-cups-pdf)
# The network-folder tests run their own servers and mount them as a desktop
# does, through FUSE: an SSH server mounted with sshfs, and a Samba server
# mounted with smbnetfs (fuse3 brings the mount helper both use).
packages+=(openssh-server sshfs samba smbnetfs fuse3)

root=${VANTORA_SETUP_ROOT:-}
policy=$root/usr/sbin/policy-rc.d
kept=$policy.kept-by-vantora
mark="# Service starts held off by Vantora's test set-up"

# The machine's own policy-rc.d in its place again, or none where it had none.
put_back_policy() {
  if [ -e "$kept" ] || [ -L "$kept" ]; then
    mv -f "$kept" "$policy"
  elif grep -qxF "$mark" "$policy" 2>/dev/null; then
    rm -f "$policy"
  fi
}

hold_service_starts() {
  if [ -e "$policy" ] || [ -L "$policy" ]; then cp -a "$policy" "$kept"; fi
  mkdir -p "$(dirname "$policy")"
  printf '#!/bin/sh\n%s\nexit 101\n' "$mark" >"$policy.new"
  chmod 755 "$policy.new"
  mv -f "$policy.new" "$policy"
}

# The services enabled, one a line: "unit NAME" for a systemd unit that a
# target wants or requires, "init NAME" for an init script started in a
# runlevel.
enabled_services() {
  {
    find "$root/etc/systemd/system" -mindepth 2 -maxdepth 2 -type l \
      \( -path '*.wants/*' -o -path '*.requires/*' \) -printf 'unit %f\n' 2>/dev/null || true
    find "$root"/etc/rc[S2345].d -mindepth 1 -maxdepth 1 -type l -name 'S[0-9][0-9]?*' \
      -printf '%f\n' 2>/dev/null | sed 's/^S[0-9][0-9]/init /' || true
  } | sort -u
}

# Disables each service enabled now that was not in "$before".
disable_new_services() {
  local kind name
  while read -r kind name; do
    case $kind in
      unit) DPKG_ROOT=$root deb-systemd-helper disable "$name" || echo "setup-tests.sh: could not disable $name" >&2 ;;
      init) DPKG_ROOT=$root update-rc.d "$name" disable >/dev/null || echo "setup-tests.sh: could not disable $name" >&2 ;;
    esac
  done < <(comm -13 <(printf '%s\n' "$before") <(enabled_services))
}

held=""
finish() {
  local status=$?
  trap - EXIT INT TERM HUP
  if [ -n "$held" ]; then
    set +e
    disable_new_services
    put_back_policy
  fi
  exit "$status"
}

mapfile -t missing < <(missing_packages "${packages[@]}")
if [ ${#missing[@]} -eq 0 ] && [ ! -e "$kept" ] && ! grep -qxF "$mark" "$policy" 2>/dev/null; then
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  exec sudo "$0" "$@"
fi
# What a run killed before it finished left.
put_back_policy
if [ ${#missing[@]} -gt 0 ]; then
  before=$(enabled_services)
  trap finish EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  trap 'exit 129' HUP
  held=1
  hold_service_starts
  # The cups-pdf printer's package adds a queue "PDF" to the machine's print
  # service when that runs, and makes it the default printer where there is
  # none: its client is pointed where no service answers.
  install_packages CUPS_SERVER=/nonexistent/cups.sock "${missing[@]}"
fi
