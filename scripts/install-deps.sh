#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and play.
# Idempotent: prints nothing and changes nothing when all packages are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libbox2d-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libcli11-dev libfmt-dev
  libcurl4-openssl-dev libssl-dev libsqlite3-dev
  libcpp-httplib-dev libconcurrentqueue-dev libstb-dev
  librsvg2-dev
  fonts-dejavu-core
  fonts-comfortaa
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-format-14 python3
  clang-14 libfuzzer-14-dev
  xvfb xauth openssl
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
