# What run.sh and test.sh ask of a build folder, sourced by both.
#
# The build uses Ninja, whose build with nothing to do is a fraction of a
# second. A folder configured earlier with another generator (Makefiles) is
# configured afresh for Ninja once: CMake's --fresh replaces its cache and its
# CMake files, and leaves everything else of the folder where it is, the
# program folder build/app/ with the user's studies and lists included.

# True when folder $1 is configured for Ninja and for this source tree, its
# build files written.
ninja_folder_for_this_source() {
  local cache="$1/CMakeCache.txt"
  grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$(pwd -P)" "$cache" 2>/dev/null &&
    grep -qxF "CMAKE_GENERATOR:INTERNAL=Ninja" "$cache" &&
    [ -f "$1/build.ninja" ]
}

# "--fresh" when folder $1 holds a configuration, which a configure for Ninja
# must replace rather than keep.
fresh_if_configured() {
  if [ -f "$1/CMakeCache.txt" ]; then echo --fresh; fi
}
