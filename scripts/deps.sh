# Sourced by scripts/run and scripts/test: installs the Debian packages the build needs.
quvo_packages=(
    build-essential cmake ninja-build ccache pkg-config git clang-format python3
    qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libgl-dev qt6-image-formats-plugins
    libssl-dev libcurl4-openssl-dev libzint-dev libxlsxwriter-dev libfreexl-dev
    googletest libgtest-dev libbenchmark-dev openssl libpoppler-qt6-dev
    postgresql
)

quvo_install_deps() {
    local missing=()
    for p in "${quvo_packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

quvo_build() {
    local dir=$1; shift
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
    cmake -S "$QUVO_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" --parallel "$(nproc)"
}
