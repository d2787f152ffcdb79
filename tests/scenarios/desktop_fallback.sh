# shellcheck shell=bash
scenario_only native "xdg-open and the terminal's editors and browsers; the Windows build opens a file with the program its registry associates"
# A desktop session whose opener cannot show anything (ssh -X, WSL, sudo keeping DISPLAY):
# xdg-open fails, and the tutorial opens in the terminal's editor and the update page in its
# browser all the same. When no editor is there either, what xdg-open said stays on the screen
# with the stand-in's message until a key is pressed. An xdg-open that is still at work after a
# while has opened the file: the program goes on without it.
export DISPLAY=localhost:10.0
mkdir -p "$ROOT/bin"
cat >"$ROOT/bin/xdg-open" <<STUB
#!/bin/sh
PATH=/usr/bin:/bin
echo "xdg-open \$*" >>'$ROOT/programs.log'
if [ -f '$ROOT/desktop.works' ]; then echo \$\$ >'$ROOT/desktop.pid' && exec sleep 30; fi
echo "xdg-open: no method available for opening '\$1'" >&2
exit 3
STUB
chmod +x "$ROOT/bin/xdg-open"
install_program nano 0 waits
install_program www-browser

start_at_menu
press 1
wait_for "OPENED Learn.Txt"
settle
[[ "$(screen)" != *"[1]:学习创建"* ]] || fail "the menu came back while the editor was open"
type_text "done"
press Enter
expect_main_menu
expect_eq "the programs called" "$(program_calls)" $'xdg-open Learn.Txt\nnano Learn.Txt'

remove_program nano
press 1
wait_for "请按任意键继续. . ."
expect_rows 1 "xdg-open: no method available for opening 'Learn.Txt'" \
    "找不到可以打开 Learn.Txt 的编辑器：请设置 VISUAL 或 EDITOR，或安装 nano。"
press x
expect_main_menu

# The desktop has the file while its opener still runs: nothing else is started.
: >"$ROOT/desktop.works"
press 1
# The menu is on the screen before the key is taken too: the opener's call shows the key taken.
opener_called_again() { [[ "$(program_calls | grep -c '^xdg-open Learn.Txt$')" -ge 3 ]]; }
eventually 10 opener_called_again || fail "xdg-open was not called for the third 1"
wait_for "[1]:学习创建" 15
expect_main_menu
expect_eq "the programs called last" "$(program_calls | tail -n 2)" \
    $'xdg-open Learn.Txt\nxdg-open Learn.Txt'
rm "$ROOT/desktop.works"
kill "$(cat "$ROOT/desktop.pid")"

press 0
expect_farewell_screen ""
press q
expect_exit 0
expect_program_call 6 "www-browser $UPDATE_PAGE"
expect_eq "the opener before the browser" "$(program_calls | tail -n 2 | head -n 1)" \
    "xdg-open $UPDATE_PAGE"
