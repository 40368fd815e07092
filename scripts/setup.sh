#!/usr/bin/env bash
# Makes a Debian 12 machine ready to build and test apprunner. Idempotent.
set -euo pipefail

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi

PACKAGES=(
  g++-multilib cmake ninja-build ccache googletest xvfb qemu-user xauth imagemagick
  python3 gdb-multiarch xdotool openbox poppler-utils xclip sqlite3 x11-utils
  libgtk2.0-dev:i386 libsndfile1-dev:i386 nettle-dev:i386 libsqlite3-dev:i386
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  # Some i386 package scripts run i386 helpers, which a 64-bit-only kernel
  # refuses; that leaves their caches stale (mended below), not the packages.
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" || $SUDO dpkg --configure -a || true
  for p in "${missing[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || {
      echo "setup: package $p did not install" >&2; exit 1; }
  done
fi

# Run an i386 program natively when the kernel can, else through qemu-i386.
run_i386() {
  if "$@" >/dev/null 2>&1 </dev/null; then "$@"; else qemu-i386 "$@"; fi
}

loaders=/usr/lib/i386-linux-gnu/gdk-pixbuf-2.0/gdk-pixbuf-query-loaders
cache=/usr/lib/i386-linux-gnu/gdk-pixbuf-2.0/2.10.0/loaders.cache
if [ -x "$loaders" ] && ! grep -q pixbufloader "$cache" 2>/dev/null; then
  if "$loaders" >/dev/null 2>&1; then
    $SUDO "$loaders" --update-cache
  else
    $SUDO qemu-i386 "$loaders" --update-cache
  fi
fi
echo "setup: ready"
