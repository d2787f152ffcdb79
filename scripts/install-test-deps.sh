#!/usr/bin/env bash
# Installs what the tests need when it is missing: the native toolchain and GoogleTest, tmux for
# the terminal scenarios, MinGW-w64 for the Windows build, Wine to run it, clang with libFuzzer for
# the fuzz targets, clang-format, clang-tidy and shellcheck for the checks of the sources and
# scripts, the zh_CN.UTF-8 locale so that Wine's ANSI code page is 936, the en_US.UTF-8 and
# ja_JP.UTF-8 locales that Wine also runs under (ANSI code pages 1252 and 932), and the zh_CN.GBK
# locale for the native build on a GBK terminal; lintian for the .deb and GNU screen for the
# scenarios run under it; dpkg-dev, debhelper and the Build-Depends of debian/control for the
# Debian source package; musl-tools, with the compiler's source and plugin headers, for the
# stand-in interpreter linked with musl. Fails when any of them cannot be had.
set -euo pipefail

need_pkgs=()
have() { command -v "$1" >/dev/null 2>&1; }
have cmake || need_pkgs+=(cmake)
have ninja || need_pkgs+=(ninja-build)
have g++ || need_pkgs+=(g++)
have tmux || need_pkgs+=(tmux)
have x86_64-w64-mingw32-g++-win32 || need_pkgs+=(g++-mingw-w64-x86-64-win32)
have wine || need_pkgs+=(wine wine64)
[ -f /usr/include/gtest/gtest.h ] || need_pkgs+=(libgtest-dev googletest)
have locale-gen || need_pkgs+=(locales)
have clang++ || need_pkgs+=(clang)
have clang-format || need_pkgs+=(clang-format)
have clang-tidy || need_pkgs+=(clang-tidy)
have shellcheck || need_pkgs+=(shellcheck)
have dpkg-deb || need_pkgs+=(dpkg)
# The .deb's check (tests/package) and the scenarios under GNU screen's defaults; the Debian
# source package's build (dpkg-buildpackage, debhelper; its Build-Depends below).
have lintian || need_pkgs+=(lintian)
have dpkg-buildpackage || need_pkgs+=(dpkg-dev)
have dh || need_pkgs+=(debhelper)
have screen || need_pkgs+=(screen)
# musl for the stand-in interpreter, with the source and the target description of the compiler,
# from which the build makes the stand-in's C++ runtime for musl (cmake/musl.cmake).
gcc_major=$( (g++ -dumpversion 2>/dev/null || echo 12) | cut -d. -f1)
musl_specs="/usr/lib/$( (g++ -dumpmachine 2>/dev/null || echo x86_64-linux-gnu) |
    sed 's/-gnu[a-z]*$/-musl/')/musl-gcc.specs"
have_musl_source() { compgen -G "/usr/src/gcc-$gcc_major/gcc-$gcc_major.*.tar.*" >/dev/null; }
have_musl_plugin() { [ -f "$(g++ -print-file-name=plugin 2>/dev/null)/include/tm.h" ]; }
[ -f "$musl_specs" ] || need_pkgs+=(musl-tools)
have_musl_source || need_pkgs+=("gcc-$gcc_major-source")
have_musl_plugin || need_pkgs+=("gcc-$gcc_major-plugin-dev")

as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; elif have sudo; then sudo "$@"; else
        echo "install-test-deps: need root (or sudo) to run: $*" >&2; return 1; fi
}

if [ ${#need_pkgs[@]} -gt 0 ]; then
    echo "install-test-deps: installing ${need_pkgs[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        "${need_pkgs[@]}"
fi

# What the Debian source package's build needs beyond them, as debian/control names it.
repo="$(cd "$(dirname "$0")/.." && pwd)"
if have dpkg-checkbuilddeps && ! (cd "$repo" && dpkg-checkbuilddeps >/dev/null 2>&1); then
    echo "install-test-deps: installing the Build-Depends of debian/control"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q --no-install-recommends \
        "$repo"
fi

# The fuzz targets link clang's libFuzzer and sanitizer runtimes, a package of their own.
fuzzer_links() {
    local probe
    probe=$(mktemp -d)
    echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
        >"$probe/probe.cpp"
    clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null
    local status=$?
    rm -rf "$probe"
    return $status
}
if have clang++ && ! fuzzer_links; then
    clang_major=$(clang++ -dumpversion | cut -d. -f1)
    echo "install-test-deps: installing libclang-rt-$clang_major-dev"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        "libclang-rt-$clang_major-dev"
fi

# zh_CN.UTF-8 for Wine's code page 936 and the native build's usual terminal; en_US.UTF-8 (1252)
# and ja_JP.UTF-8 (932) for the Windows of other languages that the Wine scenarios also run
# under; zh_CN.GBK for the native build on a GBK terminal.
have_locale() { locale -a 2>/dev/null | grep -qix "$1"; }
generate_locale() {
    local name="$1" charset="$2"
    echo "install-test-deps: generating the $name locale"
    if [ -f /etc/locale.gen ] && grep -q "^# *$name $charset\$" /etc/locale.gen; then
        as_root sed -i "s/^# *$name $charset\$/$name $charset/" /etc/locale.gen
    elif ! { [ -f /etc/locale.gen ] && grep -q "^$name $charset\$" /etc/locale.gen; }; then
        echo "$name $charset" | as_root tee -a /etc/locale.gen >/dev/null
    fi
    as_root locale-gen >/dev/null
}
have_locale 'zh_CN\.utf-\?8' || generate_locale zh_CN.UTF-8 UTF-8
have_locale 'en_US\.utf-\?8' || generate_locale en_US.UTF-8 UTF-8
have_locale 'ja_JP\.utf-\?8' || generate_locale ja_JP.UTF-8 UTF-8
have_locale 'zh_CN\.gbk' || generate_locale zh_CN.GBK GBK

missing=()
for tool in cmake ninja g++ tmux x86_64-w64-mingw32-g++-win32 wine clang++ clang-format shellcheck \
    dpkg-deb lintian screen dpkg-buildpackage dh; do
    have "$tool" || missing+=("$tool")
done
have clang++ && ! fuzzer_links && missing+=(libFuzzer)
[ -f /usr/include/gtest/gtest.h ] || missing+=(googletest)
[ -f "$musl_specs" ] || missing+=(musl-tools)
have_musl_source || missing+=("gcc-$gcc_major-source")
have_musl_plugin || missing+=("gcc-$gcc_major-plugin-dev")
(cd "$repo" && dpkg-checkbuilddeps >/dev/null 2>&1) || missing+=("the Build-Depends of debian/control")
have_locale 'zh_CN\.utf-\?8' || missing+=(zh_CN.UTF-8-locale)
have_locale 'en_US\.utf-\?8' || missing+=(en_US.UTF-8-locale)
have_locale 'ja_JP\.utf-\?8' || missing+=(ja_JP.UTF-8-locale)
have_locale 'zh_CN\.gbk' || missing+=(zh_CN.GBK-locale)
if [ ${#missing[@]} -gt 0 ]; then
    echo "install-test-deps: still missing: ${missing[*]}" >&2
    exit 1
fi
