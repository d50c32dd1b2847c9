#!/bin/sh
# Installs the Debian packages the build, the tests and the benchmarks need, when they are missing;
# with the argument "play", only those that building the programs and the demo needs.
set -e
packages="cmake g++ make pkg-config libsdl2-dev libsimpleini-dev libpng-dev libzip-dev cc65"
if [ "${1:-}" != "play" ]; then
  packages="$packages libgtest-dev libbenchmark-dev clang clang-format xvfb xdotool imagemagick"
fi
missing=""
for package in $packages; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing="$missing $package"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends $missing
