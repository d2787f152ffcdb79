# shellcheck shell=bash
scenario_only native "the editor and browser a POSIX system names; the Windows build opens a file with the program its registry associates"
# Without a desktop session, menu "1" opens the tutorial in the first editor of the chain that is
# there ($VISUAL, $EDITOR, sensible-editor, editor, nano, vi) and the farewell's Q opens the
# update page in the first browser ($BROWSER, www-browser, links2, elinks, links, lynx, w3m):
# each is run on the terminal, handed over with the user's own settings, and waited for. When
# none is there, the stand-in says so (with the address, to be copied) and waits for a key.

editors=(v-ed e-ed sensible-editor editor nano vi)
install_program v-ed 0 waits
for editor in "${editors[@]:1}"; do install_program "$editor"; done
export VISUAL=v-ed EDITOR="e-ed --new-window"

start_at_menu
press 1
# On the terminal and waited for: the program's menu comes back when the editor has ended.
wait_for "OPENED Learn.Txt"
settle
[[ "$(screen)" != *"[1]:学习创建"* ]] || fail "the menu came back while the editor was open"
type_text "done"
press Enter
expect_main_menu
expect_program_call 1 "v-ed Learn.Txt"

calls=1
for editor in "${editors[@]:1}"; do
    remove_program "${editors[calls - 1]}"
    press 1
    calls=$((calls + 1))
    wanted="$editor Learn.Txt"
    [[ "$editor" != e-ed ]] || wanted="e-ed --new-window Learn.Txt"
    expect_program_call "$calls" "$wanted"
    expect_main_menu
done

# None at all: the message stays until a key is pressed, and only then is the menu drawn.
remove_program vi
press 1
wait_for "找不到可以打开 Learn.Txt 的编辑器：请设置 VISUAL 或 EDITOR，或安装 nano。"
wait_for "请按任意键继续. . ."
settle
[[ "$(screen)" != *"[1]:学习创建"* ]] || fail "the menu wiped the message before a key"
press x
expect_main_menu
expect_eq "calls of the programs" "$(program_calls | wc -l)" "$calls"
leave

# The browsers, one run each: the farewell's Q ends the program once the browser has ended.
browsers=(b-one www-browser links2 elinks links lynx w3m)
for browser in "${browsers[@]}"; do install_program "$browser"; done
export BROWSER="not-there:b-one --new-tab %s"
for browser in "${browsers[@]}"; do
    start_at_menu
    press 0
    expect_farewell_screen ""
    press q
    expect_exit 0
    calls=$((calls + 1))
    wanted="$browser $UPDATE_PAGE"
    [[ "$browser" != b-one ]] || wanted="b-one --new-tab $UPDATE_PAGE"
    expect_program_call "$calls" "$wanted"
    remove_program "$browser"
done

# None: the address is shown on a row of its own, to be copied, until a key is pressed.
start_at_menu
press 0
expect_farewell_screen ""
press Q
wait_for "找不到可以打开网址的浏览器：请设置 BROWSER 环境变量，或安装 w3m 或 lynx。"
wait_for "请按任意键继续. . ."
screen | grep -qxF "$UPDATE_PAGE" || fail "the address is not shown on a row of its own"
settle
expect_running
press x
expect_exit 0
expect_eq "calls of the programs" "$(program_calls | wc -l)" "$calls"
