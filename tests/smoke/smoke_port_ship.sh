#!/usr/bin/env bash
# Smoke test of the port and ship-type editors in the real program on a
# virtual X server:
#   smoke_port_ship.sh <bin folder> <output folder>
# Opens slot 1 of the demo folder, then each editor from its launcher on the
# main data window: the main data window must stand at the left edge and the
# editor flush against its right edge, tops aligned. In each editor it
# selects the first row, saves unchanged (the file must stay byte for byte),
# moves one bar a step, saves again (only that field may change, by one
# step), and closes; the main data window stays at the left edge.
# Leaves port-edit.png and ship-edit.png (and the program's output) in the
# output folder.
bin=${1:?bin folder}
out=${2:?output folder}
source "$(dirname "$0")/smoke_lib.sh"

start_to_slot 1
slot_base=33340

# Places in the main data window and in both editors, in pixels (their
# designs): the launchers, the editors' buttons and their lists' first rows.
port_launcher=(400 144)
ship_launcher=(400 194)
editor_save=(280 40)
editor_close=(416 40)
first_row=(60 32)

save_editor() { save_by_button "$editor" "${editor_save[@]}" "$1"; }

# One editor: select the first row, save unchanged, move the bar whose
# right arrow is at ($5, $6) one step, save, check that only byte $7 moved
# by one step (towards $8: 1 up, -1 down), and close.
edit_and_save() {
  local name=$1 shotname=$2 label_area=$3 arrow_x=$5 arrow_y=$6 at=$7 dir=$8
  shot "$editor" "$work/opened.png"
  click_at "$editor" "${first_row[@]}"
  wait_changed "$editor" "$work/opened.png" "$label_area" ||
    fail "$name: selecting the first row showed no values"
  sleep 0.3
  shot "$editor" "$work/selected.png"
  cp "$save" "$work/before.dat"
  save_editor "$shotname-unchanged"
  same_file "$work/before.dat" "$save" "$name: a save right after selecting a row"
  step "$name: save after selecting the first row left the file identical"

  click_at "$editor" "$arrow_x" "$arrow_y"
  wait_changed "$editor" "$work/selected.png" "$4" ||
    fail "$name: the label did not follow a click on the bar's arrow"
  sleep 0.3
  shot "$editor" "$out/$shotname.png"
  save_editor "$shotname-edited"
  only_changed "$work/before.dat" "$name's byte $at" "$at"
  local old new
  old=$(byte_at "$work/before.dat" "$at")
  new=$(byte_at "$save" "$at")
  (( new == old + dir )) || fail "$name: byte $at saved as $new after one step from $old"
  step "$name: one step saved, byte $at: $old -> $new"

  close_editor "${editor_close[@]}"
}

# --- The port editor: support for Portugal of port 0 ---------------------------
open_editor "Port Edit" "${port_launcher[@]}" "497 x 321"
support_at=$((slot_base + 24035 + 8))
# The bar steps right unless the support is already at its right end.
if (( $(byte_at "$save" "$support_at") < 100 )); then arrow_x=$((216 + 129 - 6)); dir=1
else arrow_x=$((216 + 6)); dir=-1; fi
# lbl_commerce_value and lbl_nation_00, then the arrow of hsc_nation_00.
edit_and_save "Port Edit" port-edit "49x17+296+88" "49x17+296+192" "$arrow_x" 216 "$support_at" "$dir"

# --- The ship-type editor: crew limit of type 0 ------------------------------------
open_editor "Ship Edit" "${ship_launcher[@]}" "497 x 337"
shot "$editor" "$work/ship-opened.png"
picture="136x104+200+88"
(( $(colours "$work/ship-opened.png" "$picture") == 1 )) || fail "Ship Edit shows a picture before a type is selected"
crew_at=$((slot_base + 21137 + 2))
# lbl_max_rev and lbl_max_crew, then the right arrow of hsc_max_crew.
edit_and_save "Ship Edit" ship-edit "49x17+432+88" "49x17+432+208" $((216 + 265 - 6)) 232 "$crew_at" 1
(( $(colours "$out/ship-edit.png" "$picture") > 50 )) || fail "Ship Edit shows no picture of the selected type"

pass
