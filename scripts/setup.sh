#!/usr/bin/env bash
# Installs the Debian packages the runtime builds against, only those that are missing.
# Safe to run again: an already complete machine costs one dpkg query.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libbson-dev
  libprotobuf-dev
  libglm-dev
  libzip-dev
  zlib1g-dev
  libdeflate-dev
  libssl-dev
  libcurl4-openssl-dev
  libcpp-httplib-dev
  libboost-stacktrace-dev
  libfmt-dev
  libabsl-dev
  libpng-dev
  openjdk-17-jdk-headless
  libgtest-dev libgmock-dev googletest
  libbenchmark-dev
  clang-format clang-tidy clang
  unzip curl
  libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
  echo "setup: these Debian packages are missing: ${missing[*]}" >&2
  echo "setup: install them as root: apt-get install ${missing[*]}" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
