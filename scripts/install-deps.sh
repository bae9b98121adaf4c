#!/usr/bin/env bash
# Installs what the build and the tests need, when it is missing (Debian 12).  With --program, only
# what building and starting the program needs: no test tools, checkers or validators.
set -euo pipefail
cd "$(dirname "$0")/.."

PROGRAM_ONLY=0
[[ "${1:-}" == --program ]] && PROGRAM_ONLY=1

# The program's build, its fonts, and a virtual X server for a machine without a display; xdg-open,
# which opens the help pages and hands an update package to the desktop's software installer; and
# dpkg-shlibdeps, which names the libraries of the program's package (scripts/package.sh).
PACKAGES=(
  cmake ninja-build g++ pkg-config mold xvfb xauth
  qtbase5-dev libqt5svg5-dev qttools5-dev-tools qtkeychain-qt5-dev
  zlib1g-dev libssl-dev
  fontconfig fonts-liberation2 fonts-urw-base35
  xdg-utils dpkg-dev
)
if ((!PROGRAM_ONLY)); then
  # The tests: sanitizers and the formatter, the test frameworks, and the outside checkers.
  PACKAGES+=(
    clang clang-format libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    poppler-utils texlive-latex-base texlive-latex-recommended python3-sympy python3-numpy python3-scipy
    librsvg2-bin libxml2-utils gzip openssl
    nodejs npm
    lintian desktop-file-utils appstream shared-mime-info
  )
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# nodejs may come from elsewhere than Debian; a working node and npm are enough.
if command -v node >/dev/null && command -v npm >/dev/null; then
  filtered=()
  for p in "${missing[@]}"; do [[ "$p" == nodejs || "$p" == npm ]] || filtered+=("$p"); done
  missing=("${filtered[@]+"${filtered[@]}"}")
fi

if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO=sudo
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

((PROGRAM_ONLY)) && exit 0

# Test-only validators from npm, each in a tools/<name> folder with a lock file.
for pkg in tools/*/package.json; do
  [[ -e "$pkg" ]] || continue
  dir=$(dirname "$pkg")
  if [[ ! -d "$dir/node_modules" ]]; then
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
  fi
done
