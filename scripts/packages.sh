# What setup.sh and setup-tests.sh share, sourced by both: which packages of a
# list are missing, and their install.

# Prints the packages of "$@" that are not installed, one a line, with one
# query for all of them.
missing_packages() {
  local -A installed=()
  local name status p
  while read -r name status; do
    if [ "$status" = "install ok installed" ]; then installed["$name"]=1; fi
  done < <(dpkg-query -W -f='${Package} ${Status}\n' "$@" 2>/dev/null || true)
  for p in "$@"; do
    [ -n "${installed[$p]:-}" ] || echo "$p"
  done
}

# Installs packages "$@" with apt-get, through sudo when not run as root,
# without the packages they only recommend: those are services of their own
# (the print service's recommends a network printer browser, a printer
# discovery service, a colour manager), which neither the program nor its
# tests use. Extra environment for the packages' own scripts goes first, as
# NAME=value words.
install_packages() {
  local sudo="" environment=(DEBIAN_FRONTEND=noninteractive)
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  while [[ $# -gt 0 && $1 == *=* ]]; do
    environment+=("$1")
    shift
  done
  $sudo env "${environment[@]}" apt-get update -qq
  $sudo env "${environment[@]}" apt-get install -y -qq --no-install-recommends "$@"
}
