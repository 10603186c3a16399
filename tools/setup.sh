#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, test and play, natively and as
# WebAssembly. Idempotent: installs only what is missing, and refreshes the package lists once,
# only when something is missing. Runs as root, or through sudo otherwise; never asks a question.
set -euo pipefail

# Every package the project needs, by Debian name. Add new needs here, one group per line.
PACKAGES=(
  cmake g++ ninja-build                                   # native toolchain
  libglm-dev nlohmann-json3-dev libstb-dev                # header-only third-party code
  libgtest-dev googletest libbenchmark-dev                # tests (googletest: sources for wasm)
  libboost-dev                                            # benchmarks: boost.signals2 beside the event bus
  emscripten nodejs                                       # web build, wasm tests under Node (npm comes with nodejs)
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri      # desktop window, OpenGL ES 3 (Mesa)
  libopenal-dev                                           # desktop sound output (openal-soft)
  xvfb xauth                                              # virtual display for window tests
  fonts-dejavu-core                                       # the UI font, baked into an atlas at build time
  chromium                                                # browser tests of the web build
  clang-14 libclang-rt-14-dev llvm-14                     # fuzz targets (libFuzzer)
)

# npm packages for the browser tests, from the committed lock file into tests/web/node_modules
# (git-ignored). Runs after the Debian packages (npm comes with nodejs); skipped when up to date.
install_node_modules() {
  local folder="tests/web"
  [[ -f "$folder/package-lock.json" ]] || return 0
  if [[ -f "$folder/node_modules/.package-lock.json" && "$folder/node_modules/.package-lock.json" -nt "$folder/package-lock.json" ]]; then
    return 0
  fi
  echo "setup: npm ci in $folder"
  if ! (cd "$folder" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error); then
    echo "setup: FAILED: npm ci in $folder" >&2
    exit 1
  fi
}
cd "$(dirname "${BASH_SOURCE[0]}")/.."

installed() {
  [[ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" == "installed" ]]
}

missing=()
for package in "${PACKAGES[@]}"; do
  installed "$package" || missing+=("$package")
done

if ((${#missing[@]} == 0)); then
  echo "setup: all ${#PACKAGES[@]} packages present"
  install_node_modules
  exit 0
fi

if ((EUID == 0)); then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo -n)
else
  echo "setup: missing packages (${missing[*]}) and not root, and no sudo to install them" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! "${as_root[@]}" apt-get update -q; then
  echo "setup: FAILED: apt-get update" >&2
  exit 1
fi
if ! "${as_root[@]}" apt-get install -y -q "${missing[@]}"; then
  echo "setup: FAILED: apt-get install ${missing[*]}" >&2
  exit 1
fi

# apt can exit 0 and still leave a package out (held, or a name that another one provides).
still_missing=()
for package in "${missing[@]}"; do
  installed "$package" || still_missing+=("$package")
done
if ((${#still_missing[@]} > 0)); then
  echo "setup: FAILED: still not installed after apt-get: ${still_missing[*]}" >&2
  exit 1
fi
echo "setup: installed ${missing[*]}"
install_node_modules
