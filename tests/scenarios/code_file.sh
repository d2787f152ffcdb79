# shellcheck shell=bash
# Menu "2": the code file Codes.Txt created empty and opened in the editor, the completion
# question, and the three places the code file is kept in: the working folder, the data
# directory, and a folder the user types (one that is there, with a blank; ones that are not, and
# a file, where nothing is copied and the code file is kept in the working folder, for good).
install_recording_editor

# What the user saves from the editor, one text for each purpose.
for name in first second kept stored replaced dragged posix home lost; do
    code_file "$SCRATCH/texts/$name.txt" "$name" $'\t'"$name 子目录"
done
text() { echo "$SCRATCH/texts/$1.txt"; }

expect_question() {
    expect_screen "代码输入完成？" "[1]重置代码        [2]修改代码     [3]已完成"
    expect_cursor 1 3
}

expect_places() {
    expect_screen "请选择代码保存目录：" "[1]软件所在目录  [2]默认保存目录  [3]自定义"
    expect_cursor 21 1
}

# opened SIZE: the editor has been started once more, on the working folder's code file while it
# held SIZE bytes.
calls=0
opened() {
    calls=$((calls + 1))
    expect_editor_opened "$calls" Codes.Txt "$1"
}

# expect_done: the done screen; one key leads back to the main menu. The first time it is a digit,
# which must not pass on to the menu.
key_on_done=3
expect_done() {
    wait_for "$BUILD_DONE"
    expect_screen "$BUILD_DONE"
    press "$key_on_done"
    expect_main_menu
    if [[ "$key_on_done" == 3 ]]; then
        settle
        expect_main_menu
        key_on_done=x
    fi
}

# edit_and_finish TEXT [SIZE]: menu "2", the user saves TEXT, then "3" on the question. SIZE is
# what the code file holds when the editor opens it: by default what the user left in the working
# folder, which is opened as it is (0: created empty).
edit_and_finish() {
    local size=0
    [[ ! -f "$WORK/Codes.Txt" ]] || size="$(stat -c %s "$WORK/Codes.Txt")"
    editor_will_save "$(text "$1")"
    press 2
    opened "${2:-$size}"
    expect_question
    press 3
    expect_places
}

# custom_location FOLDER: choice "3" of the save menu with FOLDER typed.
custom_location() {
    press 3
    wait_for "请输入（或拖动）文件夹名称："
    expect_screen "输入错误概不负责！" "请输入（或拖动）文件夹名称："
    expect_cursor 29 2
    type_text "$1"
    press Enter
}

mkdir -p "$DRIVE/我的 代码" "$DRIVE/我的 Outlines"
start_at_menu

# The question: other keys redraw it and start nothing; "2" opens the saved text again; "1"
# empties the file and opens it again.
editor_will_save "$(text first)"
press 2
opened 0
expect_question
for key in 0 4 a x Enter Escape F1; do
    press "$key"
    expect_question
done
settle
expect_question
expect_eq "calls of the editor after other keys" "$(editor_calls | wc -l)" "$calls"
press 2
opened "$(stat -c %s "$(text first)")"
expect_question
expect_same_file Codes.Txt "$(text first)"
editor_will_save "$(text second)"
press 1
opened 0
expect_question

# "3", then "1": the code file stays in the working folder, and no command runs.
editor_will_save "$(text kept)"
press 2
opened "$(stat -c %s "$(text second)")"
expect_question
press 3
expect_places
for key in 0 4 9 z Enter Escape; do
    press "$key"
    expect_places
done
settle
expect_places
press 1
expect_done
expect_files "$WORK" Codes.Txt
expect_same_file Codes.Txt "$(text kept)"
# The data directory holds only the record of the program's own files: nothing was stored.
expect_data_files

# "2": into the data directory, made with its parent, and gone from the working folder; the
# second time it replaces the stored one. The code file kept here is the user's only copy: menu
# "2" opens it as it is.
for name in stored replaced; do
    edit_and_finish "$name"
    press 2
    expect_done
    expect_files "$WORK"
    expect_data_files Codes.Txt
    expect_same_file "$DATA_DIR/Codes.Txt" "$(text "$name")"
done

# Kept here ("1") beside a stored code file: building from the data directory would copy over it,
# and the row says so, naming the code file this run saved as what it is, not "another".
edit_and_finish kept
press 1
expect_done
press 3
wait_for "[1]默认保存目录"
press 1
expect_wrapped_row 1 "本次保存的 $(shown_path Codes.Txt) 未作改动；请将它改名或移走后重试，按任意键返回主面板"
press x
expect_main_menu
expect_same_file Codes.Txt "$(text kept)"
expect_same_file "$DATA_DIR/Codes.Txt" "$(text replaced)"

# "3": a folder with a blank, dragged onto the window, so in double quotes.
edit_and_finish dragged
custom_location "\"$(win_path "$DRIVE/我的 代码")\""
expect_done
expect_files "$WORK"
expect_files "$DRIVE/我的 代码" Codes.Txt
expect_same_file "$DRIVE/我的 代码/Codes.Txt" "$(text dragged)"

if only_on native "a user of the native build types POSIX paths, \"/\" standing for the \
root of the drive and \"~\" for the home folder, and shell-escapes them as a terminal does"; then
    edit_and_finish posix
    custom_location "/我的 Outlines"
    expect_done
    expect_files "$WORK"
    expect_same_file "$DRIVE/我的 Outlines/Codes.Txt" "$(text posix)"
    mkdir -p "$PROFILE/Saved (old)"
    edit_and_finish home
    # shellcheck disable=SC2088  # the program reads the tilde, not this shell
    custom_location '~/Saved\ \(old\)'
    expect_done
    expect_files "$WORK"
    expect_same_file "$PROFILE/Saved (old)/Codes.Txt" "$(text home)"
fi

# "3" with folders that are not there, or a file of the user's typed as the folder: nothing is
# copied (the copy would make the code file a file of that name, over the user's), one row says
# so and where the code file is, and the code file stays in the working folder, the user's from
# then on: the next "2" opens it as it is.
cp936_file "$DRIVE/notes.txt" 'my notes\r\n'
cp "$DRIVE/notes.txt" "$SCRATCH/notes.txt"
size=0
for folder in "$DRIVE/no such/folder" "$DRIVE/nowhere" "$DRIVE/notes.txt"; do
    edit_and_finish lost "$size"
    custom_location "$(win_path "$folder")"
    shown="$(by_build native "$folder" wine "$(win_path "$folder")")"
    if [[ "$folder" == *.txt ]]; then
        problem="是文件而不是文件夹，代码未保存，仍在软件所在目录的 Codes.Txt 中；请另选位置，"
    else
        problem="不存在，代码未保存，仍在软件所在目录的 Codes.Txt 中；请先建好该文件夹或另选位置，"
    fi
    expect_wrapped_row 1 "文件夹 $shown ${problem}按任意键返回主面板"
    press x
    expect_main_menu
    expect_files "$WORK" Codes.Txt
    expect_same_file Codes.Txt "$(text lost)"
    size="$(stat -c %s "$(text lost)")"
done
expect_missing "$DRIVE/no such" "$DRIVE/nowhere"
expect_same_file "$DRIVE/notes.txt" "$SCRATCH/notes.txt"

# The stored copies outlive the program, and so does the code file kept in the working folder,
# which the farewell names.
leave_keeping Codes.Txt
expect_files "$WORK" Codes.Txt
expect_same_file Codes.Txt "$(text lost)"
expect_data_files Codes.Txt path.txt
expect_files "$DRIVE/我的 代码" Codes.Txt

# Started inside the data directory itself, "2" stores the code file where it lies: it stays,
# and the farewell leaves it.
start_in "$DATA_DIR"
to_menu
editor_will_save "$(text replaced)"
stored_size="$(stat -c %s "$DATA_DIR/Codes.Txt")"
press 2
calls=$((calls + 1))
expect_editor_opened "$calls" "$DATA_DIR/Codes.Txt" "$stored_size"
wait_for "[3]已完成"
press 3
expect_places
press 2
expect_done
press 0
expect_farewell_keeping "$DATA_DIR/Codes.Txt"
press x
expect_exit 0
expect_same_file "$DATA_DIR/Codes.Txt" "$(text replaced)"

# The next run opens the kept code file as it is; stored in the data directory at last, it goes
# from the working folder, and the farewell has nothing to clean up.
start_at_menu
edit_and_finish stored "$size"
press 2
expect_done
expect_files "$WORK"
expect_same_file "$DATA_DIR/Codes.Txt" "$(text stored)"
leave
expect_files "$WORK"
