# shellcheck shell=bash
# What both sides of the differential test do with one code file, on top of five primitives
# that each side defines on its own harness:
#   ui_key KEY     a key by tmux's name        ui_type TEXT   text typed as it stands
#   ui_screen      the screen as UTF-8 rows    ui_status      waits for the end, prints the status
#   ui_fail TEXT   ends the run as failed
#
# The layout, the same on both sides: DRIVE is the root of the working folder's drive, the
# program runs in DRIVE/work, the code file is DRIVE/outlines/CASE.txt and is typed as a path
# relative to the working folder, so both builds get the very same keys. CODE_FILE in cases.sh
# names the few code files that are not called CASE.txt.

DIFF_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=cases.sh
source "$DIFF_DIR/cases.sh"

code_file_name() { echo "${CODE_FILE[$1]:-$1.txt}"; }

# Lays out DRIVE for CASE.
prepare_drive() {
    local drive="$1" case="$2"
    [[ -n "${OUTLINE[$case]+set}" ]] || ui_fail "no code file named $case in cases.sh"
    mkdir -p "$drive/work" "$drive/outlines" &&
        printf '%b' "${OUTLINE[$case]}" | iconv -f UTF-8 -t CP936 \
            >"$drive/outlines/$(code_file_name "$case")" ||
        ui_fail "cannot write the code file $case in code page 936"
}

ui_wait() {
    local text="$1" deadline=$((SECONDS + ${2:-15}))
    until ui_screen | grep -qF -- "$text"; do
        ((SECONDS < deadline)) || ui_fail "the screen never showed: $text"
        sleep 0.1
    done
}

# Prints which of the texts the screen shows first.
ui_wait_either() {
    local deadline=$((SECONDS + 90)) text shown
    while ((SECONDS < deadline)); do
        shown="$(ui_screen)"
        for text in "$@"; do
            if grep -qF -- "$text" <<<"$shown"; then
                echo "$text"
                return
            fi
        done
        sleep 0.1
    done
    ui_fail "the build showed none of: $*"
}

# Folders and files under DRIVE, the code files aside: "d name" or "f name" lines, sorted.
drive_listing() {
    (cd "$1" && find . -mindepth 1 -path ./outlines -prune -o \
        \( -type d -printf 'd %P\n' -o -type f -printf 'f %P\n' \) | LC_ALL=C sort)
}

# Builds CASE on the running program (at its start-up screen) and records into OUT.screen (the
# build's last screen), OUT.status (the exit status) and OUT.tree (drive_listing).
run_case() {
    local drive="$1" case="$2" out="$3" ending
    ui_wait "请按任意键继续..." 60
    ui_key x
    ui_wait "[0]:退出软件"
    ui_key 3
    ui_wait "[2]自定义"
    ui_key 2
    ui_wait "请输入代码所在位置"
    ui_type "..\\outlines\\$(code_file_name "$case")"
    ui_key Enter
    ending="$(ui_wait_either "已完成！请按任意键继续" "按任意键退出")" || exit 1
    ui_screen | sed 's/[[:space:]]*$//' >"$out.screen"
    ui_key x
    if [[ "$ending" == 已完成* ]]; then
        ui_wait "[0]:退出软件"
        ui_key 0
        ui_wait "请按[Q]键升级软件"
        ui_key x
    fi
    ui_status >"$out.status"
    drive_listing "$drive" >"$out.tree"
}
