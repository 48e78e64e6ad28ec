#!/usr/bin/env bash
# Halvora: set up, build, run, test.
#   ./halvora.sh run    install what is missing, build the program alone, install it into the program folder, start
#   ./halvora.sh test   install what is missing, build everything (the tests too), run every test
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${HALVORA_BUILD:-$here/build}"
progdir="${HALVORA_HOME:-$HOME/Halvora}"

packages=(cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-translations-l10n libqt6sql6-sqlite qt6-serialport-dev qt6-multimedia-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libxlsxwriter-dev libfreexl-dev libsodium-dev libzint-dev zlib1g-dev
  python3 fonts-noto-cjk fonts-liberation2 poppler-utils zbar-tools xvfb openbox)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
  fi
}

# Configures and builds the targets given (none: everything).
configure_and_build() {
  # ccache hits across clones in different folders
  export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=true CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  if (($#)); then
    cmake --build "$build" --target "$@"
  else
    cmake --build "$build"
  fi
}

case "${1:-}" in
  run)
    install_missing
    # The program alone: the tests are built by the test command.
    configure_and_build halvora
    # The executable is replaced; templates and other shipped files are only
    # added where missing, so a template the user changed is kept.
    stage="$build/stage"
    rm -rf "$stage"
    cmake --install "$build" --prefix "$stage" >/dev/null
    mkdir -p "$progdir"
    cp -f "$stage/halvora" "$progdir/halvora"
    cp -rn "$stage/." "$progdir/"
    echo "Program folder: $progdir"
    # Started from its program folder, whatever folder the command was given in.
    cd "$progdir"
    exec "$progdir/halvora"
    ;;
  test)
    install_missing
    configure_and_build
    cd "$build"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
