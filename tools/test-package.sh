#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the Debian package (in build-package/) and tests it as a user gets
# it: lintian on the package and its debug symbols (any error or warning
# fails, and so does a pedantic hardening tag), the programs' hardening
# flags (hardening-check), the desktop entry and the AppStream metadata it ships through their
# validators, the debug symbols against the program's build ID and the icons
# against tools/make_icon.py; then installs it with apt-get, dependencies and
# all, starts the installed quorvane from a scratch home directory under a
# private X display, looks 好 up and expects 47447; the same from the
# installed quorvane-cli, with its link, manual page and bash completion. The code table is a
# conffile: edited as root, the window shows the edited code, and the edit
# holds through a reinstall, through an upgrade whose table changed too
# (--force-confold) and through remove; purge removes it, and nothing of the
# package is left under /usr or in /etc.
#
# The package is purged however the test ends. Where quorvane is installed
# already, or /etc/quorvane is there, the test refuses to run rather than
# remove that copy.
set -eu
cd "$(dirname "$0")/.."
. tools/checkout-owner.sh
root=$(pwd)

BUILD=${PACKAGE_BUILD_DIR:-build-package}
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi

state=$(dpkg-query -W -f='${db:Status-Status}' quorvane 2>/dev/null || true)
if [ -n "$state" ] && [ "$state" != not-installed ]; then
    echo "test-package: the package quorvane is on this system already ($state); the test would purge it," >&2
    echo "test-package: so it does not run. Remove it first: apt-get purge quorvane" >&2
    exit 1
fi
if [ -e /etc/quorvane ]; then
    echo "test-package: /etc/quorvane is there without the package; the test would take it for the package's" >&2
    echo "test-package: and purge it, so it does not run. Move it away first." >&2
    exit 1
fi

scratch=$(mktemp -d)
installed=no
cleanup() {
    status=$?
    if [ "$installed" = yes ]; then
        echo "== purging the package"
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o DPkg::Lock::Timeout=300 quorvane \
            </dev/null >"$scratch/purge.log" 2>&1 || { cat "$scratch/purge.log"; status=1; }
    fi
    rm -rf "$scratch"
    exit $status
}
trap cleanup EXIT
trap 'exit 130' INT TERM
failures=0
fail() {
    echo "test-package: $*"
    failures=$((failures + 1))
}

echo "== the icons are what tools/make_icon.py draws"
/usr/bin/python3 tools/make_icon.py --theme "$scratch/icons"
/usr/bin/python3 tools/make_icon.py "$scratch/MAINICON.png"
diff -r "$scratch/icons" packaging/icons || fail "packaging/icons differs from what tools/make_icon.py draws"
cmp "$scratch/MAINICON.png" platform/forms/MAINICON.png || fail "platform/forms/MAINICON.png differs from what tools/make_icon.py draws"

echo "== building the package in $BUILD"
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DQUORVANE_BENCH=OFF -DQUORVANE_DEBIAN_FLAGS=ON \
    -DCMAKE_COMPILE_WARNING_AS_ERROR="${QUORVANE_WERROR:-OFF}" >"$scratch/configure.log" ||
    { cat "$scratch/configure.log"; exit 1; }
cmake --build "$BUILD" -j"$(nproc)"
rm -f "$BUILD"/quorvane*.deb "$BUILD"/quorvane*.ddeb
(cd "$BUILD" && cpack) >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$BUILD"/quorvane_*.deb)
ddeb=$(ls "$BUILD"/quorvane-dbgsym_*.ddeb)
echo "made $deb and $ddeb"

echo "== lintian"
lintian_status=0
# Lintian leaves files in its temporary folder: it gets one in the scratch folder.
mkdir "$scratch/lintian"
TMPDIR="$scratch/lintian" lintian --display-info --pedantic "$deb" "$ddeb" >"$scratch/lintian.log" 2>&1 ||
    lintian_status=$?
grep -v '^running with root privileges is not recommended!$' "$scratch/lintian.log" || echo "(nothing to say)"
if grep -q '^[EW]: ' "$scratch/lintian.log"; then
    fail "lintian reports errors or warnings"
elif grep -q ' hardening-' "$scratch/lintian.log"; then
    fail "lintian finds the programs built without Debian's hardening flags"
elif [ "$lintian_status" -ne 0 ]; then
    fail "lintian ended with status $lintian_status"
fi

dpkg-deb -x "$deb" "$scratch/deb"
dpkg-deb -x "$ddeb" "$scratch/ddeb"
echo "== desktop-file-validate"
if desktop-file-validate "$scratch/deb/usr/share/applications/quorvane.desktop"; then
    echo "quorvane.desktop: valid"
else
    fail "the desktop entry is not valid"
fi
echo "== appstreamcli validate"
appstreamcli validate --no-net "$scratch/deb"/usr/share/metainfo/*.metainfo.xml || fail "the AppStream metadata is not valid"

echo "== the manual pages"
for page in quorvane.1 quorvane-cli.1; do
    man --warnings -E UTF-8 -l -Tutf8 -Z "$scratch/deb/usr/share/man/man1/$page.gz" >/dev/null 2>"$scratch/man.log" || true
    if [ -s "$scratch/man.log" ]; then
        cat "$scratch/man.log"
        fail "man warns about the manual page $page"
    else
        echo "$page: man has no warnings"
    fi
done

echo "== one version everywhere"
# Lintian does not compare them: a new version must reach each.
version=$(dpkg-deb -f "$deb" Version)
zcat "$scratch/deb/usr/share/doc/quorvane/changelog.gz" >"$scratch/changelog"
changelog=$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)
metainfo=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$scratch/deb"/usr/share/metainfo/*.metainfo.xml | head -n 1)
manual() { zcat "$scratch/deb/usr/share/man/man1/$1.gz" | sed -n 's/^\.TH .*"Quorvane \([^"]*\)".*/\1/p'; }
manual=$(manual quorvane.1)
cli_manual=$(manual quorvane-cli.1)
echo "package $version, changelog $changelog, AppStream release $metainfo, manual pages $manual and $cli_manual"
if [ "$changelog" != "$version" ] || [ "$metainfo" != "$version" ] || [ "$manual" != "$version" ] ||
    [ "$cli_manual" != "$version" ]; then
    fail "the changelog, the AppStream metadata and the manual pages must all name the package's version, $version"
fi

echo "== the debug symbols belong to the programs"
for program in quorvane quorvane-cli; do
    id=$(readelf -n "$scratch/deb/usr/lib/quorvane/$program" | sed -n 's/^ *Build ID: *//p')
    debug="$scratch/ddeb/usr/lib/debug/.build-id/$(echo "$id" | cut -c1-2)/$(echo "$id" | cut -c3-).debug"
    if [ -z "$id" ] || [ ! -f "$debug" ]; then
        fail "no debug file for $program's build ID '$id' in $ddeb"
    elif ! readelf -S "$debug" 2>/dev/null | grep -q '\.debug_info'; then
        fail "$debug holds no .debug_info"
    else
        echo "$program: build ID $id, $(basename "$debug")"
    fi
done

echo "== the programs built with Debian's hardening flags"
# PIE, the stack protector, RELRO and BIND_NOW, read from each ELF by
# hardening-check (control-flow protection is no flag of Debian 12's
# dpkg-buildflags). Fortified functions cannot be read there: no call in the
# programs has a buffer of a size known when compiling, so none is turned
# into its checked form; the flag is read from their compile lines instead.
for program in quorvane quorvane-cli; do
    hardening-check --nocfprotection --nofortify "$scratch/deb/usr/lib/quorvane/$program" ||
        fail "$program is not built with every hardening flag of dpkg-buildflags"
done
for flags in "$BUILD"/app/CMakeFiles/quorvane.dir/flags.make "$BUILD"/cli/CMakeFiles/quorvane-cli.dir/flags.make; do
    grep -q -- '-D_FORTIFY_SOURCE=2' "$flags" || fail "not compiled with -D_FORTIFY_SOURCE=2: $flags"
done

echo "== installing $deb"
# What is under /usr before, so that only what the package leaves counts.
find /usr -name '*quorvane*' | sort >"$scratch/before"
case $deb in /*) ;; *) deb=./$deb ;; esac
installed=yes
apt_step() {
    name=$1
    shift
    # No terminal: a question from dpkg ends the step rather than waiting.
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=300 "$@" \
        </dev/null >"$scratch/$name.log" 2>&1 || { cat "$scratch/$name.log"; exit 1; }
}
apt_step install install "$deb"
grep -A1 -E '^The following NEW' "$scratch/install.log" || true

echo "== the code table: a conffile in /etc, linked from beside the program"
table=/etc/quorvane/MB.ini
dpkg-query -W -f='${Conffiles}\n' quorvane | grep -q "^ $table [0-9a-f]\{32\}\$" ||
    fail "dpkg does not list $table among the package's conffiles: $(dpkg-query -W -f='${Conffiles}' quorvane)"
link=$(readlink /usr/lib/quorvane/MB.ini || true)
[ "$link" = "$table" ] || fail "/usr/lib/quorvane/MB.ini links to '$link', not to $table"

echo "== a query in the installed program's window"
mkdir "$scratch/home"
query() {
    (cd "$scratch/home" && HOME="$scratch/home" /usr/bin/python3 "$root/tests/package/query_window.py" \
        /usr/bin/quorvane "$@")
}
query || fail "the installed program did not show the code of 好"

echo "== quorvane-cli, installed"
link=$(readlink /usr/bin/quorvane-cli || true)
[ "$link" = ../lib/quorvane/quorvane-cli ] || fail "/usr/bin/quorvane-cli links to '$link', not to ../lib/quorvane/quorvane-cli"
cli() { (cd "$scratch/home" && HOME="$scratch/home" quorvane-cli code 好) 2>&1; }
answer=$(cli)
[ "$answer" = "$(printf '好\t47447')" ] || fail "quorvane-cli code 好 answered '$answer'"
[ -f /usr/share/man/man1/quorvane-cli.1.gz ] || fail "no manual page quorvane-cli(1) installed"
completion=/usr/share/bash-completion/completions/quorvane-cli
# The completion loads and names its function for the command, as
# bash-completion's loader sources it.
registered=$(bash -c ". $completion && complete -p quorvane-cli" 2>&1 || true)
[ "$registered" = "complete -F _quorvane_cli quorvane-cli" ] || fail "$completion does not complete quorvane-cli: $registered"

echo "== the table edited as root, and queried in the window"
hao=$(printf '\272\303') # 好 in code page 936, the table's encoding
$sudo env LC_ALL=C sed -i "s/^$hao=47447/$hao=12345/" "$table" || fail "could not edit $table"
edited() { LC_ALL=C grep -q "^$hao=12345" "$1"; }
edited "$table" || fail "the edit did not reach $table"
verify=$(dpkg --verify quorvane || true)
[ "$verify" = "??5?????? c $table" ] || fail "dpkg --verify should report the edited conffile alone, not: $verify"
query 好 12345 || fail "the window did not show the edited code of 好"
answer=$(cli)
[ "$answer" = "$(printf '好\t12345')" ] || fail "after the edit, quorvane-cli code 好 answered '$answer'"

echo "== reinstalling the package: the edit holds"
apt_step reinstall install --reinstall "$deb"
edited "$table" || fail "reinstalling the package undid the edit of $table"
query 好 12345 || fail "after the reinstall, the window did not show the edited code of 好"

echo "== upgrading to a package whose table changed too, keeping the edited one (--force-confold)"
# The next version: this package with another comment in its table.
next="$scratch/next"
dpkg-deb -R "$deb" "$next"
sed -i 's/^Version: .*/&+1/' "$next/DEBIAN/control"
printf '; one more line\r\n' >>"$next$table"
sum=$(cd "$next" && md5sum "${table#/}")
sed -i "s|^[0-9a-f]*  ${table#/}\$|$sum|" "$next/DEBIAN/md5sums"
dpkg-deb --root-owner-group -b "$next" "$scratch/next.deb" >/dev/null
apt_step upgrade install -o Dpkg::Options::=--force-confold "$scratch/next.deb"
grep -A3 "^Configuration file '$table'" "$scratch/upgrade.log" || true
edited "$table" || fail "the upgrade undid the edit of $table"
cmp -s "$table.dpkg-dist" "$next$table" || fail "the upgrade did not leave its new table beside the edited one"

echo "== removing the package: the edited table stays"
apt_step remove remove quorvane
state=$(dpkg-query -W -f='${db:Status-Status}' quorvane 2>/dev/null || true)
[ "$state" = config-files ] || fail "after remove, the package is '$state', not config-files"
edited "$table" || fail "remove did not leave the edited $table"
[ ! -e /usr/lib/quorvane ] || fail "remove left /usr/lib/quorvane: $(ls -A /usr/lib/quorvane)"

echo "== purging the package"
installed=no
apt_step purge purge quorvane
if dpkg -L quorvane >/dev/null 2>&1; then
    fail "dpkg still knows quorvane's files after the purge"
fi
[ ! -e /etc/quorvane ] || fail "left in /etc/quorvane after the purge: $(ls -A /etc/quorvane)"
find /usr -name '*quorvane*' | sort >"$scratch/after"
left=$(comm -13 "$scratch/before" "$scratch/after")
[ -z "$left" ] || fail "left under /usr after the purge: $left"

if [ "$failures" -ne 0 ]; then
    echo "test-package: $failures check(s) failed"
    exit 1
fi
echo "test-package: the package passed every check"
