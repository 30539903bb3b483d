#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs, on Debian, what building and testing the program needs, where it
# is missing: every step that needs root (through sudo) is here, so that a
# run asks for the password once, at its start.
# Usage: tools/install-deps.sh [run|test|windows]
#   run      building and starting the program
#   test     every test stage (the default; includes windows)
#   windows  cross building the program for Windows and testing it under Wine
set -eu

# Under Wine, Chinese is also typed through fcitx5's pinyin (dbus for its
# session bus).
windows="cmake make python3 g++-mingw-w64-x86-64 googletest wine wine64 locales xvfb xauth xdotool xclip fonts-noto-cjk
         dbus fcitx5 fcitx5-chinese-addons"
packages="cmake g++ make pkg-config qt6-base-dev libgl-dev fonts-noto-cjk"
case "${1:-test}" in
run) ;;
windows) packages="$windows" ;;
test)
    packages="$packages libgtest-dev libbenchmark-dev python3 unicode-data
              xvfb xauth xdotool dbus dbus-x11 at-spi2-core python3-pyatspi
              libinih-dev libglib2.0-dev clang clang-format libclang-rt-dev valgrind
              dpkg-dev file lintian devscripts desktop-file-utils appstream $windows"
    # Typing Chinese, pasting and Wayland (tests/ui/): fcitx5 with pinyin and
    # its Qt 6 front end (which fcitx5 only recommends), IBus with libpinyin
    # (Qt 6's own IBus plugin is in libqt6gui6), xclip to own a selection,
    # weston and Qt's Wayland platform plugin. Of what these recommend, none
    # is needed: im-config (the tests set its variables), the GTK front ends,
    # the pinyin add-ons beyond pinyin itself, Mesa (weston draws with pixman).
    packages="$packages fcitx5 fcitx5-chinese-addons fcitx5-frontend-qt6 ibus ibus-libpinyin
              xclip weston qt6-wayland"
    # The code table's checks read CHISE's decompositions (chise-db, through
    # db-util's db_dump); its drawing tool needs Pillow.
    packages="$packages chise-db db-util python3-pil"
    # The code table's regeneration test fetches Unihan with npm. An npm that
    # came with another Node.js stays: Debian's package would clash with it.
    command -v npm >/dev/null 2>&1 || packages="$packages npm"
    ;;
*)
    echo "usage: $0 [run|test|windows]" >&2
    exit 2
    ;;
esac

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi

# Each package once, though several sets name it.
missing=""
# shellcheck disable=SC2086
for p in $(printf '%s\n' $packages | awk '!seen[$0]++'); do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    echo "installing:$missing"
    $sudo apt-get update -q
    # Through env: sudo's env_reset would drop DEBIAN_FRONTEND before apt-get.
    # shellcheck disable=SC2086
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
fi

# Wine takes its ANSI code page from the locale: zh_CN.UTF-8 gives 936. The
# locale has to exist, or Wine quietly falls back to code page 1252.
case "${1:-test}" in
windows | test)
    if ! locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\{0,1\}8'; then
        echo "making the locale zh_CN.UTF-8"
        $sudo localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
    fi
    ;;
esac
