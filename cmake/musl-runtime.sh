#!/usr/bin/env bash
# Builds the C++ runtime for musl that the stand-in interpreter links: GCC's own libstdc++ and
# libsupc++, configured for the musl target of the machine (x86_64-linux-musl,
# aarch64-linux-musl) as GCC configures them for such a target, and GCC's unwinder (libgcc_eh)
# compiled against musl's headers. Debian builds these only for glibc: its libstdc++ headers
# assume glibc's, and its archives call glibc's internals. Everything comes from the source of
# the very compiler that builds the project (Debian's gcc-N-source), built by that compiler with
# musl-gcc's specs, so the runtime and the code that uses it agree.
#
# Usage: musl-runtime.sh OUT SPECS CC CXX GCC_SOURCE_TARBALL PLUGIN_INCLUDE MUSL_TRIPLET JOBS
# Makes OUT with include/c++ (the headers, with include/c++/MUSL_TRIPLET), lib (libstdc++.a,
# libsupc++.a, libgcc_eh.a) and stamp, unless OUT is there already. OUT is a folder of a cache
# that several build folders share and may fill at once: the runtime is built in a folder of its
# own beside OUT, which is renamed to OUT when it is whole, so OUT is either missing or
# complete; one build waits for another that is building it (flock, where there is one). The log
# of a build that failed is kept beside OUT.
set -euo pipefail

out=${1:?} specs=$2 cc=$3 cxx=$4 tarball=$5 plugin_include=$6 triplet=$7 jobs=$8
[ -f "$out/stamp" ] && exit 0
mkdir -p "$(dirname "$out")"
if command -v flock >/dev/null 2>&1; then
    exec 9>"$out.lock"
    if ! flock -n 9; then
        echo "musl-runtime: waiting for another build that is making $out"
        flock 9
    fi
    [ -f "$out/stamp" ] && exit 0
    # What a build that was killed left; any build still at work holds the lock.
    rm -rf "$out".building.*
fi
echo "musl-runtime: building the C++ runtime for musl into $out (once, for every build folder)"
staging=$(mktemp -d "$out.building.XXXXXX")
trap 'rm -rf "$staging"' EXIT
work="$staging/work"
log="$out.log"
: >"$log"
step() {
    echo "musl-runtime: $1" >>"$log"
    shift
    if ! "$@" >>"$log" 2>&1; then
        echo "musl-runtime: failed ($(basename "$1")); the log: $log" >&2
        tail -n 30 "$log" >&2
        exit 1
    fi
}

# Installed as if into OUT (the headers' paths), in fact into the staging folder.
dest="$staging/dest"
mkdir -p "$work/src" "$dest$out/lib"

# Only the runtime's folders and the scripts their configure runs.
step "unpacking $tarball" tar -xf "$tarball" -C "$work/src" --wildcards \
    '*/libstdc++-v3/*' '*/libgcc/*' '*/libiberty/*' '*/include/*' '*/config/*' \
    '*/config.sub' '*/config.guess' '*/install-sh' '*/ltmain.sh' '*/missing' \
    '*/mkinstalldirs' '*/config-ml.in' '*/move-if-change' '*/depcomp' '*/compile' \
    '*/config.rpath' '*/gcc/BASE-VER' '*/gcc/DATESTAMP'
src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d | head -n 1)

# No emergency pool for exceptions: libsupc++ allocates it (some 70 KiB) at the start of every
# run, for a throw that finds no memory, and the stand-in is one short run per folder of a
# build. Without it such a throw ends the run, as it does where the pool's own allocation fails,
# which is the path taken here.
pool="$src/libstdc++-v3/libsupc++/eh_alloc.cc"
step "leaving out the emergency exception pool" \
    sed -i 's|arena = (char \*)malloc (arena_size);|arena = NULL;|' "$pool"
if ! grep -q 'arena = NULL;' "$pool"; then
    echo "musl-runtime: the emergency pool of $pool is not where it was" >&2
    exit 1
fi
build=$("$cc" -dumpmachine)
musl_cc="$cc -specs=$specs"
musl_cxx="$cxx -specs=$specs -nostdinc++"
flags="-O2 -g0"

# libstdc++ and libsupc++: static, the C++11 string alone, the generic ("C") locale model that
# GCC takes for musl, no precompiled headers, no message catalogues, a terminate handler that
# writes nothing (the stand-in never lets an exception escape).
mkdir -p "$work/libstdc++"
(
    cd "$work/libstdc++"
    step "configuring libstdc++ for $triplet" "$src/libstdc++-v3/configure" \
        --host="$triplet" --build="$build" --prefix="$out" \
        --with-gxx-include-dir="$out/include/c++" \
        --disable-shared --enable-static --disable-multilib --disable-nls \
        --disable-libstdcxx-pch --disable-libstdcxx-verbose --disable-libstdcxx-dual-abi \
        --disable-libstdcxx-filesystem-ts --enable-clocale=generic \
        CC="$musl_cc" CXX="$musl_cxx" CFLAGS="$flags" CXXFLAGS="$flags"
    step "building libstdc++" make -j "$jobs"
    step "installing libstdc++" make install DESTDIR="$dest"
)

# The unwinder: libgcc's configure for the musl target gives its target headers; the sources
# are compiled as libgcc compiles them, with the compiler's own target description (its plugin
# headers) and what GCC sets for a musl target: musl as the C library, and the unwind tables
# found through dl_iterate_phdr.
mkdir -p "$work/libgcc/gcc"
(
    cd "$work/libgcc"
    step "configuring libgcc for $triplet" "$src/libgcc/configure" \
        --host="$triplet" --build="$build" --disable-shared CC="$musl_cc" CFLAGS="$flags"
    setting() { sed -n "s/^$1 = *//p" Makefile; }
    cp "$src/libgcc/$(setting unwind_header)" unwind.h
    cp "$src/libgcc/config/$(setting md_unwind_header)" md-unwind-support.h
    cp "$src/libgcc/$(setting thread_header)" gthr-default.h
    tm_files=$(setting libgcc_tm_file | sed "s|\$(srcdir)|$src/libgcc|g")
    step "writing libgcc_tm.h" env DEFINES="$(setting libgcc_tm_defines)" HEADERS="$tm_files" \
        sh -c "sh '$src/libgcc/mkheader.sh' >libgcc_tm.h"
    cat >gcc/tconfig.h <<'EOF'
#ifndef GCC_TCONFIG_H
#define GCC_TCONFIG_H
#ifndef USED_FOR_TARGET
#define USED_FOR_TARGET
#endif
#include "auto-host.h"
#ifdef IN_GCC
#include "ansidecl.h"
#endif
#endif
EOF
    objects=()
    for unit in unwind-dw2 unwind-dw2-fde-dip unwind-sjlj unwind-c emutls; do
        # shellcheck disable=SC2086 # the compiler's words and the flags, split on purpose
        step "compiling $unit.c" $musl_cc $flags -fPIC -DIN_GCC -DIN_LIBGCC2 -fbuilding-libgcc \
            -fno-stack-protector -fexceptions -fnon-call-exceptions -fvisibility=hidden \
            -DHIDE_EXPORTS -DHAVE_CC_TLS -DUSE_TLS -DDEFAULT_LIBC=LIBC_MUSL \
            -DTARGET_DL_ITERATE_PHDR=1 -I. -Igcc -I"$src/libgcc" -I"$plugin_include" \
            -I"$src/include" -c "$src/libgcc/$unit.c" -o "$unit.o"
        objects+=("$unit.o")
    done
    step "archiving libgcc_eh.a" ar rcs "$dest$out/lib/libgcc_eh.a" "${objects[@]}"
)

echo "$triplet $("$cxx" -dumpfullversion)" >"$dest$out/stamp"
# Another build that took no lock may have put it there first: then that one is kept.
if ! mv -T "$dest$out" "$out" 2>/dev/null && [ ! -f "$out/stamp" ]; then
    echo "musl-runtime: could not move the runtime into $out" >&2
    exit 1
fi
rm -f "$log"
