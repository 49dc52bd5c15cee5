#!/usr/bin/env bash
# Both ways of installing, from a built tree: "cmake --install" under a
# prefix, and the Debian package CPack makes of it, which must hold the
# program and its manual page and depend on the package of every library
# the program links.
# Usage: package.sh BUILD_DIR
set -u
build=${1:?usage: package.sh BUILD_DIR}
for tool in cpack dpkg-deb dpkg-shlibdeps file readelf; do
    command -v $tool >/dev/null || { echo "SKIP: $tool is not installed (scripts/deps test)"; exit 77; }
done
work=$(mktemp -d /tmp/vimbral-package-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install: $(cat "$work/install.log")"
[ -x "$work/prefix/bin/vimbral" ] || fail "no bin/vimbral under the prefix"
[ -f "$work/prefix/share/man/man1/vimbral.1.gz" ] || fail "no share/man/man1/vimbral.1.gz"
"$work/prefix/bin/vimbral" --version | grep -qE '^vimbral [0-9]' || fail "the installed program"
MANWIDTH=80 man -l "$work/prefix/share/man/man1/vimbral.1.gz" 2>&1 | grep -qF "vimbral sheet" ||
    fail "the installed manual page"

cpack --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/deb/vimbral_*.deb 2>/dev/null)
[ -f "$deb" ] || fail "no vimbral_*.deb: $(ls "$work/deb")"
contents=$(dpkg-deb -c "$deb")
grep -qE ' \./usr/bin/vimbral$' <<<"$contents" || fail "no /usr/bin/vimbral: $contents"
grep -qE ' \./usr/share/man/man1/vimbral\.1\.gz$' <<<"$contents" || fail "no manual page"

# Every library the program needs: the package that holds it is a dependency.
depends=$(dpkg-deb -f "$deb" Depends)
needed=$(readelf -d "$build/vimbral" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || fail "the program links no library?"
for library in $needed; do
    path=$(ldconfig -p | awk -v l="$library" '$1 == l { print $NF; exit }')
    owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -1 | cut -d: -f1)
    [ -n "$owner" ] || owner=$(dpkg -S "$path" 2>/dev/null | head -1 | cut -d: -f1)
    [ -n "$owner" ] || fail "no package holds $library ($path)"
    sed 's/, /\n/g; s/ ([^)]*)//g' <<<"$depends" | grep -qxF "$owner" ||
        fail "$library is $owner's, not in Depends: $depends"
done
echo "package ok: $(basename "$deb"), Depends: $depends"
