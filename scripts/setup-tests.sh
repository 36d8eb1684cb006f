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
# enabled (a link in /etc/systemd/system or a start link in /etc/rc?.d that
# was not there before) is disabled again, as Debian's own tools disable a
# service, so that an upgrade keeps it off; a service enabled before is left
# as it was.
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

# The links that enable a service, one a line: systemd's (a unit wanted or
# required by another, or an alias; a mask, to /dev/null, enables nothing)
# and the start links of init scripts in the runlevels.
start_links() {
  {
    find "$root/etc/systemd/system" -mindepth 1 -maxdepth 2 -type l ! -lname /dev/null 2>/dev/null || true
    find "$root"/etc/rc[S2345].d -mindepth 1 -maxdepth 1 -type l -name 'S[0-9][0-9]?*' 2>/dev/null || true
  } | sort
}

# Disables each service the install enabled, and only those: a link of
# systemd's made since "$before" goes, as "systemctl disable" takes it away,
# and a start link of an init script made since becomes a stop link, as
# "update-rc.d disable" makes it (an upgrade keeps both off).
disable_new_services() {
  local link name disabled=()
  while read -r link; do
    name=${link##*/}
    case $link in
      */rc?.d/*)
        mv -f "$link" "${link%/*}/K${name#S}"
        disabled+=("${name:3}") ;;
      *)
        rm -f "$link"
        disabled+=("$name") ;;
    esac
  done < <(comm -13 <(printf '%s\n' "$before") <(start_links))
  if [ ${#disabled[@]} -gt 0 ]; then
    echo "setup-tests.sh: disabled again what the install enabled: $(printf '%s\n' "${disabled[@]}" | sort -u | tr '\n' ' ')"
    if [ -z "$root" ] && [ -d /run/systemd/system ]; then systemctl daemon-reload; fi
  fi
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
  before=$(start_links)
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
