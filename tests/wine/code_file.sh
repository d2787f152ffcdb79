#!/usr/bin/env bash
# Menu "2": Codes.Txt created empty and opened in the editor, the completion question, and the
# three places the code file is kept: the working folder, the data directory, a folder the user
# types (one that exists, one that does not).
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

QUESTION="$(printf '%s\n' "代码输入完成？" "[1]重置代码        [2]修改代码     [3]已完成")"
PLACES="$(printf '%s\n' "请选择代码保存目录：" "[1]软件所在目录  [2]默认保存目录  [3]自定义")"

expect_question() {
    expect_screen <<<"$QUESTION"
    expect_cursor 1 3
}

expect_places() {
    expect_screen <<<"$PLACES"
    expect_cursor 21 1
}

# What the user's editor has saved into Codes.Txt.
save_code() { write_cp936 Codes.Txt "$1"; }

# Menu "2" up to the save-location menu, with CODE saved in the editor; the editor is the
# OPENED-th one started.
write_code_file() {
    local code="$1" opened="$2"
    send_keys 2
    expect_question
    expect_file_cp936 Codes.Txt ''
    expect_editor_opened "$opened" Codes.Txt 0
    save_code "$code"
    send_keys 3
    expect_places
}

expect_done() {
    expect_screen
    send_keys x
    expect_main_menu
}

prepare_scenario
install_recording_editor
start_at_main_menu

# The completion question: other keys redraw it and start nothing; "2" opens the editor again
# on the saved text; "1" empties the file and opens it again.
send_keys 2
expect_question
expect_file_cp936 Codes.Txt ''
expect_editor_opened 1 Codes.Txt 0
for key in 0 4 a Enter Escape F1; do
    send_keys "$key"
    expect_question
done
save_code '根目录\r\n\t子目录\r\n'
send_keys 2
expect_question
expect_editor_opened 2 Codes.Txt 17
expect_file_cp936 Codes.Txt '根目录\r\n\t子目录\r\n'
send_keys 1
expect_question
expect_editor_opened 3 Codes.Txt 0
expect_file_cp936 Codes.Txt ''

# "1": the code file stays in the working folder; no command runs.
save_code 'Kept\r\n'
send_keys 3
expect_places
for key in 0 4 z Enter; do
    send_keys "$key"
    expect_places
done
send_keys 1
expect_done <<<"已完成！请按任意键继续"
expect_file_cp936 Codes.Txt 'Kept\r\n'
[[ ! -e "$PROFILE_DIR/Application Data" ]] || fail "choice 1 made the data directory"

# "2": into the data directory, made with its parent; gone from the working folder.
write_code_file 'Stored\r\n' 4
send_keys 2
expect_done <<<"已完成！请按任意键继续"
expect_file_cp936 "$DATA_DIR/Codes.Txt" 'Stored\r\n'
expect_no_file Codes.Txt
expect_no_file Path.Txt

# "3": a folder with a blank, dragged onto the window (so in double quotes).
mkdir -p "$SCENARIO_DIR/我的 Outlines"
write_code_file '自定义\r\n' 5
send_keys 3
expect_screen <<<"$(printf '%s\n' "输入错误概不负责！" "请输入（或拖动）文件夹名称：")"
expect_cursor 29 2
type_text "\"$(windows_path "$SCENARIO_DIR/我的 Outlines")\""
send_keys Enter
expect_done <<<"已完成！请按任意键继续"
expect_file_cp936 "$SCENARIO_DIR/我的 Outlines/Codes.Txt" '自定义\r\n'
expect_no_file Codes.Txt

# "3" with folders that do not exist: under a missing folder the copy makes nothing; a missing
# last folder becomes a file of that name. Either way Codes.Txt is not there, so the code file
# stays in the working folder and the done screen says so.
KEPT="$(printf '%s\n' "已完成！请按任意键继续" "代码文件未能保存到目标位置，已保留在软件所在目录的 Codes.Txt 中")"
opened=6
for folder in "$SCENARIO_DIR/missing/deeper" "$SCENARIO_DIR/nowhere"; do
    write_code_file 'Not lost\r\n' $((opened++))
    send_keys 3
    expect_cursor 29 2
    type_text "$(windows_path "$folder")"
    send_keys Enter
    expect_done <<<"$KEPT"
    expect_file_cp936 Codes.Txt 'Not lost\r\n'
done
expect_no_dir "$SCENARIO_DIR/missing"
expect_file_cp936 "$SCENARIO_DIR/nowhere" 'Not lost\r\n'

# A code file kept in the working folder goes with the farewell's clean-up.
leave_program
expect_no_file Codes.Txt
expect_no_file Open.bat
