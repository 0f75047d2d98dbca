#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test Zentravok.
# Only packages that are missing are installed; needs root or sudo for that.
#
#   tools/setup-debian.sh [--console] [--fuzz] [--desktop-check] [--web] [--arm64]
#
# --console (or ZV_CONSOLE_CHECK=1) adds the ARM cross toolchain and qemu-user
# that tools/arm-check needs to build the console configuration and run it
# under emulation. --fuzz adds clang and its runtime, which build the fuzz
# targets (tools/fuzz), and GNU time, which measures the soak's peak memory
# (tools/soak); a player who only runs the game needs neither.
# --desktop-check adds a virtual X display, a small window manager and the X
# tools that drive and look at the desktop programs as a user would
# (tests/sdl/xvfb_test.sh, bench/desktop-idle.sh).
# --web adds
# emscripten, node and chromium, which build the web page (tools/web-build)
# and test it (tools/web-check), and installs puppeteer-core from npm into
# tests/web/node_modules (as locked in tests/web/package-lock.json). --arm64
# adds the aarch64 cross compiler and qemu-user for tools/arm64-check.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libpng-dev
          libgtest-dev libgmock-dev libbenchmark-dev)
console=${ZV_CONSOLE_CHECK:-0}
fuzz=0
desktop_check=0
web=0
arm64=0
for argument in "$@"; do
  case $argument in
    --console) console=1 ;;
    --fuzz) fuzz=1 ;;
    --desktop-check) desktop_check=1 ;;
    --web) web=1 ;;
    --arm64) arm64=1 ;;
    *) echo "setup-debian.sh: unknown argument $argument (--console, --fuzz, --desktop-check, --web," \
            "--arm64)" >&2
       exit 2 ;;
  esac
done
if [ "$console" = 1 ]; then
  packages+=(g++-arm-linux-gnueabi qemu-user ccache)
fi
if [ "$fuzz" = 1 ]; then
  packages+=(clang-14 libclang-rt-14-dev time)
fi
if [ "$desktop_check" = 1 ]; then
  packages+=(xvfb xdotool x11-utils openbox imagemagick)
fi
if [ "$web" = 1 ]; then
  packages+=(emscripten chromium ccache)
  # A node from elsewhere (with its own npm) is kept; Debian's otherwise.
  command -v node > /dev/null || packages+=(nodejs)
  command -v npm > /dev/null || packages+=(npm)
fi
if [ "$arm64" = 1 ]; then
  packages+=(g++-aarch64-linux-gnu qemu-user ccache)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ "$web" = 1 ]; then
  # The browser test's driver, exactly as locked, in the project's folder.
  root=$(cd "$(dirname "$0")/.." && pwd)
  if [ ! -f "$root/tests/web/node_modules/puppeteer-core/package.json" ]; then
    (cd "$root/tests/web" && npm ci --no-audit --no-fund --silent)
  fi
fi
