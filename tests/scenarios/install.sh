# shellcheck shell=bash
scenario_only native "the GNU install folders, the manual page and the .deb are the native build's; the Windows build ships as a ZIP"
# cmake --install puts the program in bin/, its stand-in interpreter in libexec/tolvandrick/ and
# the manual page in share/man/man1/; the installed program, started from another folder, finds
# its interpreter by its path from its own folder, also once the whole prefix has moved, and
# builds an outline. CPack's .deb holds the three, and the program it holds runs.
build="$(dirname "$PROGRAM")"
prefix="$SCRATCH/prefix"
cmake --install "$build" --prefix "$prefix" >"$SCRATCH/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$SCRATCH/install.log")"
expect_exists "$prefix/bin/tolvandrick" "$prefix/libexec/tolvandrick/tolvandrick-cmd" \
    "$prefix/share/man/man1/tolvandrick.1.gz"
expect_missing "$prefix/bin/tolvandrick-cmd"
zcat "$prefix/share/man/man1/tolvandrick.1.gz" | grep -q '^\.SH EXIT STATUS' ||
    fail "the manual page has no EXIT STATUS"

code_file "$DRIVE/outlines/tree.txt" "Root" $'\tA' $'\t\tB' $'\tC'

# built_by PROGRAM: that program, started in the working folder, builds the outline.
built_by() {
    PROGRAM="$1"
    rm -rf "$WORK/Root"
    start
    expect_startup_screen
    expect_title "$PROGRAM_TITLE"  # the start-up's commands ran through the interpreter
    to_menu
    build_from 'C:\outlines\tree.txt'
    expect_build_done
    expect_folders "$WORK" Root Root/A Root/A/B Root/C
    leave
}

built_by "$prefix/bin/tolvandrick"
mv "$prefix" "$SCRATCH/moved"
built_by "$SCRATCH/moved/bin/tolvandrick"

cpack --config "$build/CPackConfig.cmake" -B "$SCRATCH/deb" >"$SCRATCH/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$SCRATCH/cpack.log")"
deb="$(find "$SCRATCH/deb" -maxdepth 1 -name 'tolvandrick_*.deb')"
[[ -f "$deb" ]] || fail "no .deb made: $(cat "$SCRATCH/cpack.log")"
dpkg-deb -c "$deb" | awk '{ print $6 }' >"$SCRATCH/contents"
for path in ./usr/bin/tolvandrick ./usr/libexec/tolvandrick/tolvandrick-cmd \
    ./usr/share/man/man1/tolvandrick.1.gz; do
    grep -qxF "$path" "$SCRATCH/contents" || fail "the .deb lacks $path: $(cat "$SCRATCH/contents")"
done
expect_eq "the package's name" "$(dpkg-deb -f "$deb" Package)" tolvandrick
[[ -n "$(dpkg-deb -f "$deb" Maintainer)" ]] || fail "the package names no maintainer"
dpkg-deb -x "$deb" "$SCRATCH/root"
built_by "$SCRATCH/root/usr/bin/tolvandrick"
