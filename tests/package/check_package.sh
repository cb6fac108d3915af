#!/usr/bin/env bash
# Builds the Debian package with scripts/package, checks its contents and desktop files,
# installs it with apt-get, starts the installed program, opens a dictation through the
# desktop's file association (xdg-open) on the test display, and removes the package again.
# The machine is left as it was, also when a step fails.
# Usage: check_package.sh SOURCE_DIR VERSION; exits 77 (skipped) when not root or without apt.
set -euo pipefail
src=$1
version=$2
id=de.quellmark.Horchwerk
# The types the program accepts, as its desktop entry announces them.
mime_types=(audio/x-wav audio/wav audio/vnd.wave audio/mpeg audio/x-ms-wma)

if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: installing a package needs root"
    exit 77
fi
if ! command -v apt-get >/dev/null || ! command -v dpkg-deb >/dev/null; then
    echo "skipped: no apt-get on this machine"
    exit 77
fi
if [ -z "${DISPLAY:-}" ]; then
    echo "FAIL: no DISPLAY; run through scripts/test or scripts/testenv" >&2
    exit 1
fi

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

installed_packages() {
    dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 ~ /^.i/ {print $2}' | sort
}

work=$(mktemp -d "${TMPDIR:-/tmp}/horch-package.XXXXXX")
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -q -y -o DPkg::Lock::Timeout=300)
packages_before=
opener_pid=

# Every process started from our xdg-open carries this mark in its environment.
marked_pids() {
    local p
    for p in /proc/[0-9]*; do
        { tr '\0' '\n' <"$p/environ"; } 2>/dev/null | grep -qx "HORCH_PACKAGE_CHECK=$work" &&
            echo "${p#/proc/}"
    done
    return 0
}

cleanup() {
    local rc=$? pid new
    set +e
    for pid in $(marked_pids); do
        kill -KILL "$pid" 2>/dev/null || true
    done
    [ -n "$opener_pid" ] && wait "$opener_pid" 2>/dev/null
    if [ -n "$packages_before" ]; then
        "${apt[@]}" purge horchwerk horchwerk-libreoffice >>"$work/apt.log" 2>&1 || true
        # Whatever apt-get brought along goes too.
        new=$(comm -13 <(echo "$packages_before") <(installed_packages))
        if [ -n "$new" ]; then
            echo "removing what the install brought along: $new"
            # shellcheck disable=SC2086
            "${apt[@]}" purge $new >>"$work/apt.log" 2>&1 || true
        fi
    fi
    [ "$rc" -ne 0 ] && [ -f "$work/apt.log" ] && tail -n 40 "$work/apt.log" >&2
    rm -rf "$work"
    exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

. /etc/os-release
# Each Debian release has a package of its own, named after it: 2.1.2-1+deb12u1, ...+deb13u1.
release=1
[ "$ID" = debian ] && [[ ${VERSION_ID:-} =~ ^[0-9]+$ ]] && release=1+deb${VERSION_ID}u1
deb_version=$version-$release

echo "== build"
bash "$src/scripts/package"
deb="$src/dist/horchwerk_${deb_version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "scripts/package left no $deb"

echo "== contents"
dpkg-deb --contents "$deb" >"$work/contents"
for path in usr/bin/horch usr/lib/horchwerk/libhorch-engine.so usr/lib/horchwerk/libhorch-update.so \
    "usr/share/applications/$id.desktop" \
    "usr/share/metainfo/$id.metainfo.xml" "usr/share/icons/hicolor/scalable/apps/$id.svg" \
    usr/share/man/man1/horch.1.gz usr/share/horchwerk/beispiel-diktat.mp3 \
    usr/share/doc/horchwerk/copyright; do
    grep -q " \./$path\$" "$work/contents" || fail "$path is not in the package"
done
# Nothing but the program, its engine's and update's libraries, shared data and udev rules (no test programs, no
# static library), owned by root, and nothing writable by others than root (a umask of 002 would
# do that).
awk '$6 !~ /^\.\/usr\/(bin\/(horch)?|share\/.*|lib\/(udev\/(rules\.d\/([^\/]*\.rules)?)?|horchwerk\/(libhorch-(engine|update)\.so)?)?)?$/ {
         print "  unexpected: " $6; bad=1}
     $2 != "root/root" {print "  owner " $2 ": " $6; bad=1}
     $1 ~ /^d/ && $1 != "drwxr-xr-x" {print "  mode " $1 ": " $6; bad=1}
     $1 ~ /^-/ && $1 != "-rw-r--r--" && $6 != "./usr/bin/horch" {print "  mode " $1 ": " $6; bad=1}
     END {exit bad}' "$work/contents" || fail "the package holds the entries above"
grep -q '^-rwxr-xr-x root/root .* \./usr/bin/horch$' "$work/contents" ||
    fail "usr/bin/horch is not an executable of root"

echo "== control"
[ "$(dpkg-deb -f "$deb" Package)" = horchwerk ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$deb_version" ] || fail "version $(dpkg-deb -f "$deb" Version)"
# An update, whichever package was installed before: the plain 2.1.2-1 of the first packages,
# or the older release's package on a machine upgraded to this release.
for older in "$version-1" "$version-1+deb12u1"; do
    [ "$older" = "$deb_version" ] || dpkg --compare-versions "$deb_version" gt "$older" ||
        fail "$deb_version sorts below $older"
done
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"

echo "== files"
dpkg-deb -x "$deb" "$work/root"
share=$work/root/usr/share
desktop=$share/applications/$id.desktop
desktop-file-validate "$desktop" | grep -v ': hint: ' || true
desktop-file-validate "$desktop" >/dev/null || fail "desktop-file-validate"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
# The entry's parts point at what the package holds.
grep -qx 'Exec=horch %f' "$desktop" || fail "Exec of the desktop entry"
grep -qx "Icon=$id" "$desktop" || fail "Icon of the desktop entry"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo launches another desktop entry"
for type in "${mime_types[@]}"; do
    grep -q "^MimeType=.*\b$type;" "$desktop" || fail "MimeType lacks $type"
done
for size in 16 22 24 32 48 64 128 256; do
    png=$share/icons/hicolor/${size}x$size/apps/$id.png
    file -b "$png" | grep -q "^PNG image data, $size x $size," || fail "icon $png: $(file -b "$png")"
done
for elf in usr/bin/horch usr/lib/horchwerk/libhorch-engine.so usr/lib/horchwerk/libhorch-update.so; do
    file -b "$work/root/$elf" | grep -q ', stripped' || fail "$elf is not stripped"
done
# Computed from the program by dpkg-shlibdeps, so each release names its own packages
# (libavcodec59 or libavcodec61): every library the program loads comes from a package that
# Depends names, and none of them is a development package.
[[ $depends != *-dev* ]] || fail "Depends names a development package"
depends_names=$(tr ',|' '\n' <<<"$depends" | sed 's/(.*//; s/ //g')
# The engine's library is opened at run time: what it loads counts as the program's.
engine=$work/root/usr/lib/horchwerk/libhorch-engine.so
# So do the libraries the program opens itself, when it first needs them.
update=$work/root/usr/lib/horchwerk/libhorch-update.so
ldd "$work/root/usr/bin/horch" "$engine" "$update" >"$work/ldd"
opened="libcanberra.so.0 libudev.so.1 libXtst.so.6"
for soname in $opened; do
    # Read to the end: an early exit would end ldconfig with SIGPIPE.
    ldconfig -p | awk -v s="$soname" '$1 == s && /x86-64/ && !found {print s " => " $NF; found = 1}'
done >>"$work/ldd"
for soname in $( (objdump -p "$work/root/usr/bin/horch" "$engine" "$update" | awk '$1 == "NEEDED" {print $2}'; tr ' ' '\n' <<<"$opened") | sort -u); do
    # The dynamic loader, which the engine's library names too, is listed by its path alone.
    lib=$(awk -v s="$soname" '$1 == s && $2 == "=>" {print $3} $1 ~ "/" s "$" {print $1}' \
        "$work/ldd" | head -n 1)
    [ -n "$lib" ] || fail "no $soname on this machine"
    # Merged /usr: dpkg knows a library by the path its package ships it at, /lib or /usr/lib.
    owner=$(dpkg -S "$(realpath "$lib")" 2>/dev/null || dpkg -S "$lib") || fail "no package owns $lib"
    owner=${owner%%:*}
    grep -qx "$owner" <<<"$depends_names" || fail "Depends names no $owner, which holds $soname"
done
# The licence, machine-readable (DEP-5): the program, the sample dictation and the icons.
copyright=$share/doc/horchwerk/copyright
# Debian's own Python, which python3-debian belongs to (not one that PATH may find first).
/usr/bin/python3 -c 'import sys
from debian.copyright import Copyright
c = Copyright(open(sys.argv[1], encoding="utf-8"), strict=True)
for f in ("src/app/main.cpp", "assets/beispiel-diktat.mp3", "packaging/icons/hicolor/scalable/apps/x.svg"):
    p = c.find_files_paragraph(f)
    assert p and p.license.synopsis == "GPL-3+" and "The Horchwerk developers" in p.copyright, f
assert [p for p in c.all_files_paragraphs() if p.files == ("assets/*",)], "no stanza for assets/"
assert [p for p in c.all_files_paragraphs() if p.files == ("packaging/icons/*",)], "no stanza for the icons"
assert "/usr/share/common-licenses/GPL-3" in open(sys.argv[1], encoding="utf-8").read()
' "$copyright" || fail "the copyright file"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo names no project licence"
warnings=$(zcat "$share/man/man1/horch.1.gz" | groff -man -Tutf8 -ww -z 2>&1)
[ -z "$warnings" ] || fail "the man page has warnings: $warnings"

echo "== the Writer extension's package"
office="$src/dist/horchwerk-libreoffice_${deb_version}_all.deb"
[ -f "$office" ] || fail "scripts/package left no $office"
[ "$(dpkg-deb -f "$office" Package)" = horchwerk-libreoffice ] || fail "office package name"
[ "$(dpkg-deb -f "$office" Version)" = "$deb_version" ] || fail "office package version"
[ "$(dpkg-deb -f "$office" Architecture)" = all ] || fail "office package architecture"
office_depends=$(dpkg-deb -f "$office" Depends)
for needed in libreoffice-writer python3-uno python3-gi; do
    [[ $office_depends == *"$needed"* ]] || fail "horchwerk-libreoffice does not depend on $needed"
done
[[ $(dpkg-deb -f "$deb" Recommends) == *horchwerk-libreoffice* ]] ||
    fail "horchwerk does not recommend horchwerk-libreoffice"
# The clarity filters' library is opened at run time, so only the recommendation brings it along:
# the libavfilter package installed where the program was built (libavfilter8 on Debian 12,
# libavfilter10 on 13).
avfilter=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' 'libavfilter[0-9]*' | awk '$1 == "ii" {print $2}')
[ -n "$avfilter" ] || fail "no libavfilter package is installed here"
[[ " $(dpkg-deb -f "$deb" Recommends | tr -d ',') " == *" $avfilter "* ]] ||
    fail "horchwerk does not recommend $avfilter, which holds the clarity filters"
extension=usr/lib/libreoffice/share/extensions/horchwerk
dpkg-deb --contents "$office" >"$work/office-contents"
for path in description.xml META-INF/manifest.xml python/horchwerk_office.py Addons.xcu; do
    grep -q " \./$extension/$path\$" "$work/office-contents" || fail "$extension/$path is not in the package"
done
awk '$2 != "root/root" {print "  owner " $2 ": " $6; bad=1} END {exit bad}' "$work/office-contents" ||
    fail "the office package holds files of another owner"

echo "== install"
packages_before=$(installed_packages)
"${apt[@]}" install "$deb" "$office" >"$work/apt.log" 2>&1 || fail "apt-get install"
# LibreOffice lists it among the bundled extensions, registered.
unopkg list --bundled "-env:UserInstallation=file://$work/office-profile" >"$work/unopkg.log" 2>&1 ||
    fail "unopkg list --bundled: $(cat "$work/unopkg.log")"
grep -q 'Identifier: de.quellmark.horchwerk' "$work/unopkg.log" ||
    fail "LibreOffice does not find the bundled extension: $(cat "$work/unopkg.log")"
! grep -q 'is registered: no' "$work/unopkg.log" || fail "the bundled extension is not registered"
brought=$(comm -13 <(echo "$packages_before") <(installed_packages) | grep -vx 'horchwerk\|horchwerk-libreoffice' || true)
[ -z "$brought" ] || echo "apt-get also installed: $brought"

# A private session: no settings of this machine's user are read or written, and no other
# Horchwerk's instance lock is in the way.
mkdir -m 700 "$work/home" "$work/run"
session=(env -u WAYLAND_DISPLAY -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u XDG_SESSION_TYPE
    -u QT_QPA_PLATFORM HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
    XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/run" HORCH_AUDIO=null)

out=$("${session[@]}" /usr/bin/horch --version) || fail "horch --version failed"
[[ $out == "horch $version/"* ]] || fail "horch --version printed: $out"
echo "$out"
"${session[@]}" /usr/bin/horch --help | grep -q 'FILE' || fail "horch --help names no FILE"

echo "== file association"
# dpkg's trigger of desktop-file-utils has rebuilt the cache of types and programs.
for type in "${mime_types[@]}"; do
    grep -q "^$type=\(.*;\)\?$id.desktop;" /usr/share/applications/mimeinfo.cache ||
        fail "mimeinfo.cache names no $id for $type"
done
default=$("${session[@]}" xdg-mime query default audio/mpeg)
[ "$default" = "$id.desktop" ] || fail "xdg-mime picks '$default' for audio/mpeg"

# Opened like a double click in a file manager: the path with a space reaches the program whole.
dictation="$work/Diktat vom Montag.mp3"
cp /usr/share/horchwerk/beispiel-diktat.mp3 "$dictation"
# xdg-open without a desktop session runs the program in the foreground: in the background here.
"${session[@]}" HORCH_PACKAGE_CHECK="$work" xdg-open "$dictation" >"$work/open.log" 2>&1 &
opener_pid=$!
pid=
for ((i = 0; i < 200; i++)); do
    for p in $(marked_pids); do
        [ "$(readlink "/proc/$p/exe")" = /usr/bin/horch ] && pid=$p
    done
    [ -n "$pid" ] && break
    sleep 0.1
done
[ -n "$pid" ] || fail "xdg-open started no /usr/bin/horch: $(cat "$work/open.log")"
args=$(tr '\0' '\n' <"/proc/$pid/cmdline" | tail -n +2)
[ "$args" = "$dictation" ] || fail "the program got the arguments: $args"
window=
for ((i = 0; i < 200; i++)); do
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) && break
    sleep 0.1
done
[ -n "$window" ] || fail "the installed program showed no window"
echo "window $window: $(xdotool getwindowname "$window")"
kill -TERM "$pid"
for ((i = 0; i < 100; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end on SIGTERM"
wait "$opener_pid" || true
opener_pid=

echo "== remove"
"${apt[@]}" purge horchwerk horchwerk-libreoffice >>"$work/apt.log" 2>&1 || fail "apt-get purge"
[ ! -e /$extension ] || fail "/$extension is still there"
[ ! -e /usr/bin/horch ] || fail "/usr/bin/horch is still there"
[ ! -e /usr/share/horchwerk ] || fail "/usr/share/horchwerk is still there"
! grep -q "$id" /usr/share/applications/mimeinfo.cache || fail "mimeinfo.cache still names $id"
echo "package built, checked, installed, opened and removed"
