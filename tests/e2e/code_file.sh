#!/usr/bin/env bash
# Menu "2": the code file created empty and opened in the editor, the completion question, and
# the three places the code file is kept in, a folder that is not there included.
. "${BASH_SOURCE[0]%/*}/lib.sh" || exit 1
e2e_init "$1"
e2e_profile_on_drive
e2e_fake_programs
data=$(e2e_data_dir)

# What the user saves from the editor, one text for each time.
for name in first second third fourth fifth sixth; do
    e2e_code_file "$E2E_ROOT/texts/$name.txt" "$name" $'\t'"$name 子目录"
done
text_of() { cat "$E2E_ROOT/texts/$1.txt"; }

# expect_editor_opened CALLS SIZE: the editor has been called CALLS times in all; the last
# call opened the working folder's code file while it held SIZE bytes.
expect_editor_opened() {
    local calls=$1 size=$2 call
    e2e_wait_log editor.log "$calls"
    e2e_expect_eq "editor calls" "$(e2e_log editor.log | wc -l)" "$calls"
    call=$(e2e_log editor.log | tail -n 1)
    (cd "$E2E_WORK" && [ "${call%%$'\t'*}" -ef Codes.Txt ]) ||
        e2e_fail "the editor was handed '${call%%$'\t'*}', not the code file"
    e2e_expect_eq "size of the code file when the editor opened it" "${call##*$'\t'}" "$size"
}

expect_completion_question() {
    e2e_wait_for "[3]已完成"
    e2e_expect_screen "代码输入完成？" "[1]重置代码        [2]修改代码     [3]已完成"
    e2e_expect_cursor 1,3
}

expect_save_menu() {
    e2e_wait_for "[3]自定义"
    e2e_expect_screen "请选择代码保存目录：" "[1]软件所在目录  [2]默认保存目录  [3]自定义"
    e2e_expect_cursor 21,1
}

# expect_done [NOTE]: the done screen, with the note that the code file was kept, or without;
# one key leads back to the main menu. The first time it is a digit, which must not pass on
# to the menu.
key_on_done=3
expect_done() {
    e2e_wait_for "已完成！请按任意键继续"
    e2e_expect_screen "已完成！请按任意键继续" "${1:-}"
    e2e_type "$key_on_done"
    e2e_wait_for "[0]:退出软件"
    if [ "$key_on_done" = 3 ]; then
        e2e_settle
        e2e_expect_row 1 "欢迎使用Vantoq - Tolvandrick软件"
        key_on_done=x
    fi
}

# edit_and_finish TEXT CALLS: menu "2", the user saves TEXT, then "3" on the question.
edit_and_finish() {
    e2e_editor_will_save "$E2E_ROOT/texts/$1.txt"
    e2e_type "2"
    expect_editor_opened "$2" 0
    expect_completion_question
    e2e_type "3"
    expect_save_menu
}

# custom_location FOLDER: choice "3" of the save menu with FOLDER typed.
custom_location() {
    e2e_type "3"
    e2e_wait_for "请输入（或拖动）文件夹名称："
    e2e_expect_rows 1 "输入错误概不负责！" "请输入（或拖动）文件夹名称："
    e2e_expect_cursor 29,2
    e2e_type "$1"
    e2e_press Enter
}

kept_note="代码文件未能保存到目标位置，已保留在软件所在目录的 Codes.Txt 中"
# Absolute POSIX paths name places on the drive, the drive root standing for "/".
mkdir -p "$E2E_DRIVE/我的 代码"

e2e_start
e2e_to_menu

# The question: other keys redraw it and touch nothing; "2" reopens the saved text; "1"
# empties the file and reopens it.
e2e_editor_will_save "$E2E_ROOT/texts/first.txt"
e2e_type "2"
expect_editor_opened 1 0
expect_completion_question
for key in 0 4 x; do e2e_type "$key"; done
e2e_press Enter Escape
e2e_settle
expect_completion_question
e2e_expect_eq "editor calls after other keys" "$(e2e_log editor.log | wc -l)" 1
e2e_type "2"
expect_editor_opened 2 "$(wc -c <"$E2E_ROOT/texts/first.txt")"
expect_completion_question
cmp -s "$E2E_WORK/Codes.Txt" "$E2E_ROOT/texts/first.txt" || e2e_fail "the saved text changed"
e2e_editor_will_save "$E2E_ROOT/texts/second.txt"
e2e_type "1"
expect_editor_opened 3 0
expect_completion_question

# Kept in the working folder.
e2e_type "3"
expect_save_menu
e2e_type "9"
e2e_press Escape
e2e_settle
expect_save_menu
e2e_type "1"
expect_done
e2e_expect_files "$E2E_WORK" Codes.Txt
e2e_expect_eq "code file kept" "$(text_of second)" "$(cat "$E2E_WORK/Codes.Txt")"

# Into the data directory; the second time it replaces the stored one.
for text in third fourth; do
    edit_and_finish "$text" $([ "$text" = third ] && echo 4 || echo 5)
    e2e_type "2"
    expect_done
    e2e_expect_files "$E2E_WORK"
    e2e_expect_files "$data" Codes.Txt
    e2e_expect_eq "stored code file" "$(cat "$data/Codes.Txt")" "$(text_of "$text")"
done

# Into a folder of the user's own, typed with its blank.
edit_and_finish fifth 6
custom_location "/我的 代码"
expect_done
e2e_expect_files "$E2E_WORK"
e2e_expect_files "$E2E_DRIVE/我的 代码" Codes.Txt
e2e_expect_eq "code file in the typed folder" "$(cat "$E2E_DRIVE/我的 代码/Codes.Txt")" \
    "$(text_of fifth)"

# A folder that is not there: the copy makes a file of that name or nothing at all, and the
# code file stays where it is, with the note on the done screen.
calls=6
for folder in /nowhere "/no such/folder"; do
    calls=$((calls + 1))
    edit_and_finish sixth "$calls"
    custom_location "$folder"
    expect_done "$kept_note"
    e2e_expect_files "$E2E_WORK" Codes.Txt
    e2e_expect_eq "code file kept" "$(cat "$E2E_WORK/Codes.Txt")" "$(text_of sixth)"
done
e2e_expect_missing "$E2E_DRIVE/no such"

# The stored copies outlive the program; the one kept in the working folder does not.
e2e_leave
e2e_expect_files "$E2E_WORK"
e2e_expect_files "$data" Codes.Txt
e2e_expect_files "$E2E_DRIVE/我的 代码" Codes.Txt
e2e_pass "code file editing and saving"
