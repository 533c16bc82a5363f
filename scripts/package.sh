#!/usr/bin/env bash
# Builds the Debian package: build/deb/quinel_<version>_amd64.deb (BUILD_DIR names another
# build folder). With --check it then installs the package into a clean Debian 12 root made with
# debootstrap (as root; downloads the base system and the package's dependencies) and runs
# `quinel --version` there.
set -euo pipefail
cd "$(dirname "$0")/.."
check=false
[ "${1:-}" = "--check" ] && check=true

bash scripts/deps.sh
dir="${BUILD_DIR:-build}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build "$dir" --target quinel QNPatient qn_manpage
rm -rf "$dir/deb"
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls "$dir"/deb/quinel_*_amd64.deb)
echo "$deb"

# What the package holds and needs.
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/quinel ./usr/lib/quinel/quinel ./usr/lib/quinel/libQNPatient.so \
         ./usr/bin/quinel-demo-data ./usr/lib/quinel/quinel-demo-data \
         ./usr/lib/quinel/scripts/0001.sql ./usr/share/applications/quinel.desktop \
         ./usr/share/icons/hicolor/scalable/apps/quinel.svg ./usr/share/man/man1/quinel.1.gz \
         ./usr/share/man/man1/quinel-demo-data.1.gz; do
    grep -q " $f\( \|$\)" <<<"$contents" || { echo "missing from the package: $f" >&2; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6widgets6 libqt6sql6-sqlite libqt6sql6-psql libsodium23 libpq5; do
    grep -q "$d" <<<"$depends" || { echo "the package does not depend on $d: $depends" >&2; exit 1; }
done

$check || exit 0
command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap >/dev/null
root=$(mktemp -d /tmp/quinel-root.XXXXXX)
cleanup() {
    umount "$root/proc" 2>/dev/null || true
    rm -rf "$root"
}
trap cleanup EXIT
debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >/dev/null
mount -t proc proc "$root/proc"
cp "$deb" "$root/tmp/"
chroot "$root" apt-get update -qq
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "/tmp/$(basename "$deb")" >/dev/null
chroot "$root" env HOME=/root QT_QPA_PLATFORM=offscreen quinel --version
