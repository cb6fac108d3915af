#!/usr/bin/env bash
# Installs the package of this machine's Debian release, as scripts/package left it in dist/,
# with apt-get into a fresh root of the same release (mmdebstrap's apt variant: nothing but
# what apt itself needs), starts the installed program there and purges it again. Shows that
# the package names every library it needs, and that purge and autoremove give back the root
# as it was. The root is made in a temp folder and thrown away; this machine is not touched.
# Usage: check_fresh_root.sh SOURCE_DIR VERSION; exits 77 (skipped) when not root.
# The steps inside the root run as mmdebstrap's hook: check_fresh_root.sh --in ROOT DEB VERSION
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The root's own programs, with a plain environment.
in_root() {
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}

installed_packages() {
    in_root dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 ~ /^.i/ {print $2}' | sort
}

# Every file and folder of the root but the ones that dpkg and apt keep their own records in.
root_files() {
    (cd "$root" && find . -xdev \
        \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./tmp -o -path ./run \
        -o -path ./var/lib/dpkg -o -path ./var/lib/apt -o -path ./var/cache -o -path ./var/log \
        -o -path ./var/lib/systemd \) -prune -o -print | sort)
}

# mmdebstrap has mounted /proc, /sys and /dev into the root and takes them down again.
check_in_root() {
    local deb=$1 version=$2 before files_before out name kept
    local apt=(apt-get -q -y -o DPkg::Lock::Timeout=300)
    name=${deb##*/}
    before=$(installed_packages)
    files_before=$(root_files)
    cp "$deb" "$root/tmp/$name"

    echo "== apt-get install ./$name in a fresh root of $(wc -l <<<"$before") packages"
    # Without the recommended packages, which could bring a library that Depends forgot.
    if ! in_root "${apt[@]}" install --no-install-recommends "/tmp/$name" >"$root/tmp/apt.log" 2>&1; then
        tail -n 40 "$root/tmp/apt.log" >&2
        fail "apt-get install in the fresh root"
    fi
    echo "it brought along $(($(installed_packages | wc -l) - $(wc -l <<<"$before") - 1)) packages"
    out=$(in_root /usr/bin/horch --version) || fail "horch --version in the fresh root"
    [[ $out == "horch $version/"* ]] || fail "horch --version printed: $out"
    echo "$out"
    in_root dpkg -L horchwerk >"$root/tmp/owned"

    echo "== purge"
    in_root "${apt[@]}" purge horchwerk >>"$root/tmp/apt.log" 2>&1 || fail "apt-get purge"
    in_root "${apt[@]}" autoremove --purge >>"$root/tmp/apt.log" 2>&1 || fail "apt-get autoremove"
    # autoremove keeps what a package of the fresh root recommends (libidn2-0 on Debian 13);
    # the install brought it along, so it goes by hand.
    kept=$(comm -12 <(comm -13 <(echo "$before") <(installed_packages)) <(
        in_root dpkg-query -W -f='${Recommends}\n' | tr ',|' '\n' | sed 's/(.*//; s/[ ]//g; s/:.*//' | sort -u
    ))
    if [ -n "$kept" ]; then
        echo "kept by a recommendation of the fresh root, purged by hand: $kept"
        # shellcheck disable=SC2086
        in_root "${apt[@]}" purge $kept >>"$root/tmp/apt.log" 2>&1 || fail "apt-get purge $kept"
        in_root "${apt[@]}" autoremove --purge >>"$root/tmp/apt.log" 2>&1 || fail "apt-get autoremove"
    fi
    [ "$(installed_packages)" = "$before" ] ||
        fail "packages differ from the fresh root's: $(diff <(echo "$before") <(installed_packages) | grep '^[<>]')"
    # Everything that dpkg recorded for the package, and anything its scripts left.
    while read -r path; do
        [ -d "$root$path" ] && [ ! -L "$root$path" ] && continue
        if [ -e "$root$path" ] || [ -L "$root$path" ]; then fail "$path is still there"; fi
    done <"$root/tmp/owned"
    [ "$(root_files)" = "$files_before" ] ||
        fail "the root differs from the fresh one: $(diff <(echo "$files_before") <(root_files) | grep '^[<>]' | head -n 20)"
    echo "installed in a fresh root, started and purged without a trace"
}

if [ "${1:-}" = --in ]; then
    root=$2
    check_in_root "$3" "$4"
    exit 0
fi

src=$1
version=$2
if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: making a root needs root"
    exit 77
fi
command -v mmdebstrap >/dev/null || fail "mmdebstrap is missing; scripts/deps test installs it"
. /etc/os-release
case "${VERSION_ID:-}" in
12 | 13) ;;
*)
    echo "skipped: the packages are made for Debian 12 and 13, not ${PRETTY_NAME:-this system}"
    exit 77
    ;;
esac
deb=$src/dist/horchwerk_${version}-1+deb${VERSION_ID}u1_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb; test_package makes it"

# Downloads are kept for the next run, in the same folder as the build root's (scripts/root).
cache=${HORCH_CACHE:-/var/cache/horchwerk}/apt-$VERSION_CODENAME
mkdir -p "$cache"
mirror=${HORCH_DEBIAN_MIRROR:-http://deb.debian.org/debian}
security=${HORCH_DEBIAN_SECURITY:-http://deb.debian.org/debian-security}
log=$(mktemp "${TMPDIR:-/tmp}/horch-fresh-root.XXXXXX")
trap 'rm -f "$log"' EXIT
# The root is made in a temp folder and thrown away (the target /dev/null).
if ! mmdebstrap --variant=apt --dpkgopt=force-unsafe-io --skip=essential/unlink \
    --setup-hook='mkdir -p "$1"/var/cache/apt/archives/' \
    --setup-hook="sync-in $cache /var/cache/apt/archives/" \
    --customize-hook="bash '${BASH_SOURCE[0]}' --in \"\$1\" '$deb' '$version'" \
    --customize-hook="sync-out /var/cache/apt/archives $cache" \
    "$VERSION_CODENAME" /dev/null "deb $mirror $VERSION_CODENAME main" \
    "deb $mirror $VERSION_CODENAME-updates main" "deb $security $VERSION_CODENAME-security main" \
    </dev/null >"$log" 2>&1; then
    grep -v '^I: ' "$log" | tail -n 60 >&2
    fail "the fresh root (mmdebstrap) failed"
fi
grep -E '^(==|it brought|horch |installed|kept)' "$log"
