# Sourced by scripts/run and scripts/test: installs the Debian packages the build and the tests use.
quvo_packages=(
    # tools: the build, the format check (clang-format, git ls-files), scripts/test and check-layers
    build-essential cmake ninja-build ccache pkg-config git clang-format python3
    # lld: links the test executables, heavy with debug information, far faster than ld
    lld
    # the program: Qt (with the TIFF/WebP image plugins the report export offers, and Qt's own
    # Spanish texts for its buttons), SQLite and PostgreSQL drivers, OpenSSL, curl, zint, xlsxwriter
    qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libgl-dev qt6-image-formats-plugins qt6-translations-l10n
    libsqlite3-dev libssl-dev libcurl4-openssl-dev libzint-dev libxlsxwriter-dev
    # the word-processor, presentation and OpenDocument exports' zip packages
    libminizip-dev
    # the GIF export (Qt reads GIF but cannot write it)
    libgif-dev
    # PostgreSQL's client library, for the bulk writes that go past Qt's driver
    libpq-dev
    # the weighing scale's serial port
    qt6-serialport-dev
    # the sales charts (QtCharts needs Qt's OpenGL module to be found by CMake)
    qt6-charts-dev libqt6opengl6-dev
    # the report templates' font: Liberation Sans has Arial's metrics, so a printed column holds the same
    # text on every machine (without it Arial falls back to a wider font and clips column texts)
    fonts-liberation2 fontconfig
    # the windows' font: every window is laid out in DejaVu Sans (and its Mono), set as the program's
    # font whatever the machine's "sans-serif" is; a bare system may have only Liberation, in which
    # windows grow past a 1024 x 768 screen and captions are cut
    fonts-dejavu-core
    # the tests: GoogleTest, poppler (reads PDFs back), zlib, the openssl tool (the mail test's
    # certificate), a throwaway PostgreSQL, an X server and a window manager for the checks of what
    # reaches a real screen; bench/ uses benchmark
    libgtest-dev libpoppler-qt6-dev zlib1g-dev openssl postgresql xvfb xauth openbox libbenchmark-dev
    # the invoice tests: the authority's schemas and transforms read with libxml2 and libxslt
    libxml2-dev libxslt1-dev
    # the stamping tests' fake provider (HTTPS on loopback)
    libcpp-httplib-dev
    # the restore: older Access databases read through mdbtools' library
    mdbtools-dev
    # the spreadsheet imports read Excel 97-2003 workbooks; their tests write small ones
    libfreexl-dev python3-xlwt
    # the report export tests read each written file back with readers of their own
    python3-xlrd python3-dbf python3-docx python3-odf unrtf
    # xmllint reads every XML part of the word-processor, presentation and OpenDocument packages
    libxml2-utils
    # ImageMagick reads the GIF export back with a decoder of its own
    imagemagick
    # the catalogue exchange tests' FTP server on loopback
    python3-pyftpdlib
)

# Says which step of a set-up script failed before it exits: under `set -e` a failing command
# would otherwise end the script with nothing but its exit code.
quvo_report_failure() {
    local rc=$? line=$1 cmd=$2
    echo "${0##*/}: stopped with exit code $rc at line $line: $cmd" >&2
}
trap 'quvo_report_failure "$LINENO" "$BASH_COMMAND"' ERR

# The packages of the list that dpkg does not hold installed, one a line. dpkg-query answers 1
# whenever one of them is absent or unknown to it: that answer is the point here, not a failure.
quvo_missing_packages() {
    local installed
    installed=$({ dpkg-query -W -f='${Package} ${Status}\n' "$@" 2>/dev/null || true; } |
        awk '$NF == "installed" && $(NF-1) == "ok" { sub(/:.*/, "", $1); print $1 }')
    local p
    for p in "$@"; do
        grep -qxF "$p" <<<"$installed" || echo "$p"
    done
}

# Names, among the given packages, those the package lists offer no version of.
quvo_unavailable_packages() {
    local p
    for p in "$@"; do
        apt-cache policy "$p" 2>/dev/null | grep -q 'Candidate: [^(]' || echo "$p"
    done
}

quvo_install_deps() {
    local missing=()
    mapfile -t missing < <(quvo_missing_packages "${quvo_packages[@]}")
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing the packages this machine lacks: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "These packages are missing and only root can install them (there is no sudo):" >&2
            echo "  ${missing[*]}" >&2
            echo "Install them as root (apt-get install ${missing[*]}) and run this again." >&2
            return 1
        fi
        sudo=(sudo)
    fi
    if ! command -v apt-get >/dev/null; then
        echo "This machine has no apt-get: the set-up installs packages on Debian or Ubuntu only." >&2
        echo "Install these packages (or their equivalents) by hand: ${missing[*]}" >&2
        return 1
    fi
    # Another apt run (an unattended upgrade) may hold the lock: wait for it instead of failing.
    local lock=(-o DPkg::Lock::Timeout=600)
    if ! "${sudo[@]}" apt-get "${lock[@]}" update -qq; then
        echo "apt-get could not read the package lists (no network, or a repository that does not answer);" >&2
        echo "the missing packages were not installed: ${missing[*]}" >&2
        return 1
    fi
    # Through env: sudo would leave DEBIAN_FRONTEND behind.
    if ! "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${lock[@]}" install -y -qq --no-install-recommends \
        "${missing[@]}"; then
        local unavailable=()
        mapfile -t unavailable < <(quvo_unavailable_packages "${missing[@]}")
        echo "apt-get could not install the packages this machine lacks: ${missing[*]}" >&2
        if [ ${#unavailable[@]} -gt 0 ]; then
            echo "These are not offered by any of the machine's package sources (the set-up expects Debian 12 or a" >&2
            echo "recent Ubuntu with its standard sources): ${unavailable[*]}" >&2
        else
            echo "apt-get's own message above says why (a full disk, a held or broken package, no network)." >&2
        fi
        return 1
    fi
    mapfile -t missing < <(quvo_missing_packages "${missing[@]}")
    if [ ${#missing[@]} -gt 0 ]; then
        echo "apt-get finished, but these packages are still not installed: ${missing[*]}" >&2
        return 1
    fi
}

# One build folder for scripts/run and scripts/test, configured alike: scripts/run builds only
# the programs, and scripts/test afterwards builds the tests on top of them. Another folder with
# options of its own (QUVO_CMAKE_OPTIONS, -DNAME=VALUE words after the usual ones: a Release build,
# the sanitizers' build of scripts/test-sanitizers) keeps the usual one's objects intact.
QUVO_BUILD_DIR=${QUVO_BUILD_DIR:-$QUVO_ROOT/build}
QUVO_CMAKE_OPTIONS=${QUVO_CMAKE_OPTIONS:-}

# Whether the build folder is configured for these sources with QUVO_WERROR set to $1 and every
# -DNAME=VALUE of QUVO_CMAKE_OPTIONS.
quvo_configured() {
    local cache="$QUVO_BUILD_DIR/CMakeCache.txt"
    [ -f "$QUVO_BUILD_DIR/build.ninja" ] && [ -f "$cache" ] || return 1
    grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$QUVO_ROOT" "$cache" && grep -qx "QUVO_WERROR:BOOL=$1" "$cache" ||
        return 1
    local option name value
    for option in $QUVO_CMAKE_OPTIONS; do
        [[ $option =~ ^-D([A-Za-z_][A-Za-z0-9_]*)(:[A-Z]+)?=(.*)$ ]] || continue
        name=${BASH_REMATCH[1]} value=${BASH_REMATCH[3]}
        grep -qxF "$value" <(sed -n "s/^$name:[A-Z]*=//p" "$cache") || return 1
    done
}

# Builds the named targets (everything when none) in the shared build folder.
quvo_build() {
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
    # Paths relative to the checkout, so another clone or work tree of the same sources hits the cache.
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$QUVO_ROOT}
    # With -g the compiler records the working folder, which ccache would otherwise hash: every
    # clone would miss. The debug information then names the folder of the first build.
    export CCACHE_NOHASHDIR=true
    # Room for a whole build (compressed, a few GB) beside other clones' builds.
    export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-10G}
    local werror=OFF
    [ "${CI:-}" = "true" ] && werror=ON
    # Configured only when the folder is not yet, or with another warning setting: the build itself
    # runs CMake again whenever a list file changed, and a needless run costs up to two minutes.
    if ! quvo_configured "$werror"; then
        cmake -S "$QUVO_ROOT" -B "$QUVO_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUVO_TESTS=ON \
            -DQUVO_UNITY=ON -DQUVO_WERROR=$werror $QUVO_CMAKE_OPTIONS >/dev/null
    fi
    local targets=()
    [ $# -gt 0 ] && targets=(--target "$@")
    cmake --build "$QUVO_BUILD_DIR" --parallel "${QUVO_JOBS:-$(nproc)}" "${targets[@]}"
}
