# Shared by run.sh and test.sh: installs what the build needs.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PACKAGES=(g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev
          libwxgtk3.2-dev xvfb xauth x11-utils imagemagick xdotool
          clang-format ghostscript zlib1g-dev locales git)

ensure_packages() {
    local missing=()
    for p in "${PACKAGES[@]}" "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    local SUDO=""
    if [ "$(id -u)" -ne 0 ]; then
        SUDO="sudo"
    fi
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
}

# One compile job per core, but no more than the free memory holds: a
# sanitizer build of a large test takes up to about 1.5 GB.
build_jobs() {
    local cores mem_kb by_mem
    cores="$(nproc 2>/dev/null || echo 4)"
    mem_kb="$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null)"
    if [ -n "$mem_kb" ]; then
        by_mem=$((mem_kb / 1500000))
        [ "$by_mem" -lt 1 ] && by_mem=1
        [ "$by_mem" -lt "$cores" ] && cores="$by_mem"
    fi
    echo "$cores"
}
