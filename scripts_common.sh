# Shared by test.sh, run.sh and fuzz.sh: installs what the build needs when it is missing.
PACKAGES="cmake ninja-build g++ clang clang-format ccache qt6-base-dev qt6-multimedia-dev libgl1-mesa-dev libgtest-dev libgmock-dev libbenchmark-dev python3 xvfb openbox x11-utils"

install_missing_packages() {
    local missing=()
    for p in $PACKAGES; do
        dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs() { nproc 2>/dev/null || echo 2; }
