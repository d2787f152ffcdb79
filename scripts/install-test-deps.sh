#!/usr/bin/env bash
# Installs what the tests need when it is missing: the native toolchain and GoogleTest, tmux for
# the terminal scenarios, MinGW-w64 for the Windows build, Wine to run it, clang with libFuzzer for
# the fuzz targets, clang-format and shellcheck for the checks of the sources and scripts, and the
# zh_CN.UTF-8, en_US.UTF-8 and ja_JP.UTF-8 locales that Wine runs under (ANSI code pages 936,
# 1252 and 932). Fails when any of them cannot be had.
set -euo pipefail

need_pkgs=()
have() { command -v "$1" >/dev/null 2>&1; }
have cmake || need_pkgs+=(cmake)
have ninja || need_pkgs+=(ninja-build)
have g++ || need_pkgs+=(g++)
have tmux || need_pkgs+=(tmux)
have x86_64-w64-mingw32-g++ || need_pkgs+=(g++-mingw-w64-x86-64)
have wine || need_pkgs+=(wine wine64)
[ -f /usr/include/gtest/gtest.h ] || need_pkgs+=(libgtest-dev googletest)
have locale-gen || need_pkgs+=(locales)
have clang++ || need_pkgs+=(clang)
have clang-format || need_pkgs+=(clang-format)
have shellcheck || need_pkgs+=(shellcheck)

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

# locale_there NAME: the locale is generated (zh_CN.UTF-8 is listed as zh_CN.utf8).
locale_there() {
    local wanted="${1%%.*}"
    locale -a 2>/dev/null | grep -qix "$wanted\.utf-\?8"
}

# zh_CN.UTF-8 gives Wine the ANSI code page 936 of the program's users; en_US.UTF-8 (1252) and
# ja_JP.UTF-8 (932) are the Windows of other languages that the Wine scenarios also run under.
test_locales=(zh_CN.UTF-8 en_US.UTF-8 ja_JP.UTF-8)
for wanted in "${test_locales[@]}"; do
    locale_there "$wanted" && continue
    echo "install-test-deps: generating the $wanted locale"
    if [ -f /etc/locale.gen ] && grep -q "$wanted UTF-8" /etc/locale.gen; then
        as_root sed -i "s/^# *$wanted UTF-8/$wanted UTF-8/" /etc/locale.gen
    else
        echo "$wanted UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
    fi
    generate_locales=1
done
if [ -n "${generate_locales:-}" ]; then as_root locale-gen >/dev/null; fi

missing=()
for tool in cmake ninja g++ tmux x86_64-w64-mingw32-g++ wine clang++ clang-format shellcheck; do
    have "$tool" || missing+=("$tool")
done
have clang++ && ! fuzzer_links && missing+=(libFuzzer)
[ -f /usr/include/gtest/gtest.h ] || missing+=(googletest)
for wanted in "${test_locales[@]}"; do
    locale_there "$wanted" || missing+=("$wanted-locale")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "install-test-deps: still missing: ${missing[*]}" >&2
    exit 1
fi
