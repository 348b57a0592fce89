# Shared install step: installs the Debian packages the build needs when any is missing.
# Usage: source scripts/deps.sh; pm_install_deps [extra packages...]
PM_PACKAGES=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsqlite3-dev nlohmann-json3-dev
  libbullet-dev libcurl4-openssl-dev libstb-dev libcpp-httplib-dev
)

pm_install_deps() {
  local wanted=("${PM_PACKAGES[@]}" "$@") missing=() p list
  # Layers list their own packages in scripts/deps.d/*.list, one per line.
  for list in "$(dirname "${BASH_SOURCE[0]}")"/deps.d/*.list; do
    [ -f "$list" ] || continue
    while read -r p; do [ -n "$p" ] && [ "${p#\#}" = "$p" ] && wanted+=("$p"); done < "$list"
  done
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}" >&2
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || { echo "error: need root or sudo to install: ${missing[*]}" >&2; return 1; }
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q || return 1
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# PM_JOBS caps the parallel jobs (a machine shared by several builds).
pm_jobs() { echo "${PM_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }
