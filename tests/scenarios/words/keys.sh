# shellcheck shell=bash
# The keys a user presses, the text typed and pasted.
# The words are described in ../README.md; lib.sh loads this file.

# press KEY...: keys by tmux's names (x, 0, Enter, Escape, Up, F1, KPEnter, M-b, C-c ...), one
# after the other as a user presses them.
press() {
    local key
    for key in "$@"; do
        backend_key "$key" || fail "tmux could not send key $key"
    done
}

# type_text TEXT: typed as it stands (UTF-8 here; the program receives it in code page 936).
type_text() {
    tmux_cmd send-keys -t "=$INSTANCE:" -l -- "$1" || fail "tmux could not type $1"
    backend_after_typing
}

# paste_text TEXT: pasted as a terminal pastes, in bracketed-paste marks when the program has
# asked for them.
paste_text() {
    tmux_cmd set-buffer -b scenario -- "$1" || fail "tmux could not take the text to paste"
    tmux_cmd paste-buffer -p -d -b scenario -t "=$INSTANCE:" || fail "tmux could not paste $1"
    backend_after_typing
}
