#!/usr/bin/env bash
# Smoke test of the keyboard in the real program on a virtual X server:
#   smoke_keys.sh <bin folder> <output folder>
# Opens slot 1 of the demo folder (the rows of the save-select window answer
# only the mouse), then works by keys alone. In the main data window: Tab to
# the relation bar of the Netherlands, which shows its focus, Right, Page
# Down, Tab to "주인공 정보 저장", Enter; only that relation's byte may
# change, by the two steps. Then Tab to the launcher "항구정보 수정" and
# Space open the port editor; there Down selects the first port, Tab reaches
# its commerce value bar, Right and Page Down move it, Enter on the bar and
# Esc do nothing, Shift+Tab to "항구정보 저장" and Enter save (only that
# value may change), Tab to "에디팅 종료" and Space close the editor.
# Leaves main-keys.png and port-keys.png (each with its focused bar) in the
# output folder.
bin=${1:?bin folder}
out=${2:?output folder}
source "$(dirname "$0")/smoke_lib.sh"

start_to_slot 1
slot_base=33340

# Places in pixels (the windows' designs). The main data window:
# hsc_nation_05 and lbl_nation_05.
nation_05_bar="129x17+176+344"
nation_05_label="49x17+256+328"
relation_05_at=$((slot_base + 1624))
# The port editor: hsc_commerce_value and lbl_commerce_value.
commerce_bar="129x17+216+104"
commerce_label="49x17+296+88"
commerce_at=$((slot_base + 24035))

# Fails unless no message box shows within a second.
no_box() {
  ! wait_window 1 '^Veltaro2 에디터$' >/dev/null || fail "$1 showed a message box"
}

# --- The main data window ------------------------------------------------------
# The window opens with the focus on its first control, the title list;
# eleven Tabs pass the money and fame bars and five relation bars.
cp "$save" "$work/before.dat"
shot "$main" "$work/main-before.png"
keys "$main" $(printf 'Tab %.0s' $(seq 11))
wait_changed "$main" "$work/main-before.png" "$nation_05_bar" ||
  fail "eleven Tabs did not bring the focus to hsc_nation_05"
cp "$work/now.png" "$out/main-keys.png"
(( $(differ "$work/main-before.png" "$out/main-keys.png" "$nation_05_label") == 0 )) ||
  fail "Tab alone changed lbl_nation_05"
step "main data window: the focus on hsc_nation_05, drawn on the bar"

keys "$main" Return Escape
no_box "Enter on a bar"
wait_window 1 '^Main Data Edit$' >/dev/null || fail "Enter or Esc on a bar closed the main data window"
keys "$main" Right Page_Down
wait_changed "$main" "$out/main-keys.png" "$nation_05_label" ||
  fail "Right and Page Down on hsc_nation_05 did not change lbl_nation_05"
save_by main-saved keys "$main" Tab Return
only_changed "$work/before.dat" "the relation with the Netherlands" "$relation_05_at"
old=$(byte_at "$work/before.dat" "$relation_05_at")
# The bar stands at the relation, byte - 100, from -100 to 155; one small
# step and one large step of 10 up.
expected=$(( old - 100 + 1 > 155 ? 155 : old - 100 + 1 ))
expected=$(( (expected + 10 > 155 ? 155 : expected + 10) + 100 ))
new=$(byte_at "$save" "$relation_05_at")
(( new == expected )) || fail "relation byte saved as $new after Right and Page Down from $old, not $expected"
step "main data window: Right, Page Down, Tab, Enter saved byte $relation_05_at: $old -> $new"

# --- The port editor, opened by the keys -----------------------------------------
# From "주인공 정보 저장" Tab passes "에디팅 종료" to "항구정보 수정".
keys "$main" Tab Tab space
editor=$(wait_window 10 '^Port Edit$') || fail "Space on 항구정보 수정 opened no port editor"
editor_name="Port Edit"
sleep 0.5
step "port editor open by Space on its launcher"

# The list has the focus with no row selected; Down selects port 0.
shot "$editor" "$work/port-opened.png"
keys "$editor" Down
wait_changed "$editor" "$work/port-opened.png" "$commerce_label" ||
  fail "Down in the port list showed no port"
sleep 0.3
shot "$editor" "$work/port-selected.png"
# From the list Tab passes both buttons to the first bar.
keys "$editor" Tab Tab Tab
wait_changed "$editor" "$work/port-selected.png" "$commerce_bar" ||
  fail "three Tabs from the port list did not bring the focus to hsc_commerce_value"
cp "$work/now.png" "$out/port-keys.png"
keys "$editor" Return Escape
no_box "Enter on a bar of the port editor"
wait_window 1 '^Port Edit$' >/dev/null || fail "Enter or Esc closed the port editor"

cp "$save" "$work/before.dat"
old=$(word_at "$work/before.dat" "$commerce_at")
(( old <= 1000 )) || fail "the demo's commerce value of port 0 is $old, past the bar's 1000"
keys "$editor" Right Page_Down
wait_changed "$editor" "$out/port-keys.png" "$commerce_label" ||
  fail "Right and Page Down on hsc_commerce_value did not change its label"
save_by port-saved keys "$editor" shift+Tab shift+Tab Return
only_changed "$work/before.dat" "port 0's commerce value" "$commerce_at-$((commerce_at + 1))"
# Small step 1, large step 100, up to 1000.
expected=$(( old + 1 > 1000 ? 1000 : old + 1 ))
expected=$(( expected + 100 > 1000 ? 1000 : expected + 100 ))
new=$(word_at "$save" "$commerce_at")
(( new == expected )) || fail "commerce value saved as $new after Right and Page Down from $old, not $expected"
step "port editor: Right, Page Down, Shift+Tab twice, Enter saved $old -> $new"

# From "항구정보 저장" Tab goes to "에디팅 종료"; Space closes the editor.
keys "$editor" Tab space
wait_gone 5 '^Port Edit$' || fail "Space on 에디팅 종료 did not close the port editor"
wait_window 2 '^Main Data Edit$' >/dev/null || fail "the main data window is gone after the port editor closed"
step "port editor closed by Space on 에디팅 종료"

pass
