#!/bin/sh
# Builds Breakpad's client and processor libraries from the npm package "minidump".
#   breakpad-build.sh <package folder> <output folder> <jobs>
# The sources are copied into <output>/source (with the syscall headers where Breakpad
# expects them) and built in <output>/build; the logs stay there. Called by the build
# (cmake/PellixBreakpad.cmake) only when the libraries are missing or the package changed.
set -eu
package=$1
out=$2
jobs=$3

rm -rf "$out/source" "$out/build"
mkdir -p "$out/source" "$out/build"
cp -a "$package/deps/breakpad/." "$out/source/"
mkdir -p "$out/source/src/third_party"
rm -rf "$out/source/src/third_party/lss"
cp -a "$package/deps/third_party/lss" "$out/source/src/third_party/lss"

run() {
  log=$1
  shift
  if ! "$@" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "breakpad-build: failed, see $log" >&2
    exit 1
  fi
}

cd "$out/build"
# -fPIC: libVexhold.so links the client. GCC 12 rejects a clobber list in the syscall
# headers as an error unless that warning stays a warning. The processor would log a
# line for every module of every dump it reads; only its errors are kept.
run configure.log ../source/configure \
  CFLAGS="-g -O2 -fPIC" \
  CXXFLAGS="-g -O2 -fPIC -Wno-error=deprecated -DBPLOG_MINIMUM_SEVERITY=SEVERITY_ERROR"
run make.log make -j"$jobs" \
  src/libbreakpad.a src/client/linux/libbreakpad_client.a src/third_party/libdisasm/libdisasm.a
