# shellcheck shell=bash
# The user's other programs: the editor and the browser as stubs that record what they are given.
# The words are described in ../README.md; lib.sh loads this file.

# install_recording_editor: the program that opens text files (the .txt program on Windows,
# $VISUAL and $EDITOR on the native build) is a stub that writes down every file it is started
# on, with the file's size at that moment, and saves into it what editor_will_save gave it.
# On the native build it must come before start.
install_recording_editor() {
    backend_install_editor
}

# editor_will_save FILE: the next file the editor is started on gets FILE's bytes, as a user
# saves it.
editor_will_save() {
    cp "$1" "$ROOT/editor.save" || fail "no text for the editor: $1"
}

# The editor's calls so far, one "HOST_PATH<TAB>SIZE" line each.
editor_calls() { backend_editor_calls; }

editor_called() { (($(editor_calls | wc -l) >= $1)); }

# expect_editor_opened COUNT FILE SIZE: the editor has been started COUNT times in all, the last
# time on FILE (in the working folder unless absolute) while it held SIZE bytes. Names compare
# without regard to letter case, as Windows names do.
expect_editor_opened() {
    local count="$1" file size="$3" last called
    file="$(in_work "$2")"
    eventually "$WAIT_SECONDS" editor_called "$count" ||
        fail "the editor was started $(editor_calls | wc -l) times, expected $count"
    expect_eq "calls of the editor" "$(editor_calls | wc -l)" "$count"
    last="$(editor_calls | tail -n 1)"
    called="${last%%$'\t'*}"
    [[ "${called,,}" == "${file,,}" ]] ||
        fail "the editor was last started on \"$called\", expected $file"
    expect_eq "size of $2 when the editor opened it" "${last##*$'\t'}" "$size"
}

# install_recording_browser: the browser web addresses go to is a stub that writes each down
# (xdg-open, which Wine's explorer also hands addresses to). The native build hands an address to
# xdg-open only in a desktop session, so there it also makes one. A file handed to it goes to the
# recording editor where there is one, and is opened by the desktop where there is none. Before
# start.
install_recording_browser() {
    mkdir -p "$ROOT/bin"
    cat >"$ROOT/bin/xdg-open" <<EOF
#!/bin/sh
case "\$1" in
    *://*) printf '%s\n' "\$1" >>'$ROOT/browser.log' ;;
    *) if [ -x '$ROOT/bin/editor' ]; then exec '$ROOT/bin/editor' "\$1"; fi ;;
esac
EOF
    chmod +x "$ROOT/bin/xdg-open"
    backend_install_browser
}

# What a stub has noted in its LOG so far, one call a line.
logged_calls() { cat "$1" 2>/dev/null; }

logged_at_least() { (($(logged_calls "$1" | wc -l) >= $2)); }

# expect_logged_calls LOG WHAT COUNT [LAST]: COUNT calls noted in all, the last one LAST; WHAT
# names the calls, and the call last, in a failure.
expect_logged_calls() {
    local log="$1" what="$2" last="$3" count="$4"
    eventually "$WAIT_SECONDS" logged_at_least "$log" "$count" ||
        fail "$what: $(logged_calls "$log" | wc -l), expected $count"
    expect_eq "$what" "$(logged_calls "$log" | wc -l)" "$count"
    [[ $# -lt 5 ]] || expect_eq "$last" "$(logged_calls "$log" | tail -n 1)" "$5"
}

# The addresses handed to the browser so far, one a line.
browser_calls() { logged_calls "$ROOT/browser.log"; }

# expect_browser_calls COUNT [ADDRESS]: COUNT addresses in all, the last one ADDRESS.
expect_browser_calls() {
    expect_logged_calls "$ROOT/browser.log" "addresses handed to the browser" \
        "the address handed last" "$@"
}
