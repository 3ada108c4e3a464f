#!/usr/bin/env bash
# Smoke test of the fleet editor in the real program on a virtual X server:
#   smoke_fleet.sh <bin folder> <output folder>
# Opens slot 1 of the demo folder, opens the fleet editor from the main data
# window, selects the first ship, renames it, picks the next cannon type and
# saves: only the ship's name and the place's cannon type may change in the
# file, and the list shows the new name. A second row saved unchanged leaves
# the file as it was. Leaves fleet-edit.png in the output folder.
bin=${1:?bin folder}
out=${2:?output folder}
source "$(dirname "$0")/smoke_lib.sh"

start_to_slot 1

# Places in pixels (the windows' design). The main data window's launcher
# "함대정보 수정"; in the fleet editor the list's first two rows, the name
# box, the cannon list, the two pictures and the two buttons.
launcher=(400 244)
row_at=(60 32 60 47)
name_box=(212 97)
cannon_list=(396 258)
ship_picture="136x104+16+232"
face_picture="56x56+260+87"
list_rows="137x30+16+24"
save_button=(240 40)
close_button=(392 40)
# Slot 1's hero is character 2; the demo puts ship 2 × 6 at its first place.
slot_base=33340
ship=12
name_at=$((slot_base + 19509 + 25 * ship))
cannon_type_at=$((slot_base + 8772 + 1316 * 2 + 8))
new_name="SMOKE-1"

# --- Opening the fleet editor -------------------------------------------------
open_editor "Fleet Edit" "${launcher[@]}" "473 x 351"
shot "$editor" "$work/opened.png"
(( $(colours "$work/opened.png" "$list_rows") > 2 )) || fail "the fleet list shows no rows"
(( $(colours "$work/opened.png" "$ship_picture") == 1 )) || fail "a ship picture shows before a row is selected"

# --- Selecting the first row --------------------------------------------------
cp "$save" "$work/before.dat"
click_at "$editor" "${row_at[0]}" "${row_at[1]}"
wait_drawn "$editor" "$work/selected.png" "$ship_picture" 50 "$face_picture" 10 ||
  fail "selecting the first row showed no ship and figurehead pictures"
step "first row selected: ship type and figurehead shown"

# --- Rename, next cannon type, save -------------------------------------------
retype_at "$editor" "${name_box[@]}" "$new_name"
old_cannon=$(byte_at "$save" "$cannon_type_at")
if (( old_cannon < 23 )); then key=Down; new_cannon=$((old_cannon + 1)); else key=Up; new_cannon=$((old_cannon - 1)); fi
click_at "$editor" "${cannon_list[@]}"
sleep 0.5
xdotool key --clearmodifiers "$key"
sleep 0.2
xdotool key --clearmodifiers Return
sleep 0.3
save_by_button "$editor" "${save_button[@]}" box-saved
only_changed "$work/before.dat" "ship $ship's name and its place's cannon type" \
  "$name_at-$((name_at + 15))" "$cannon_type_at"
dd if="$save" of="$work/name.bin" bs=1 skip="$name_at" count=16 2>/dev/null
{ printf '%s' "$new_name"; head -c $((16 - ${#new_name})) /dev/zero; } >"$work/name-expected.bin"
cmp -s "$work/name.bin" "$work/name-expected.bin" ||
  fail "the name was saved as $(od -An -tx1 "$work/name.bin"), not '$new_name' and zeros"
[[ $(byte_at "$save" "$cannon_type_at") == "$new_cannon" ]] ||
  fail "the cannon type was saved as $(byte_at "$save" "$cannon_type_at"), not $new_cannon"
step "saved: name '$new_name', cannon type $old_cannon -> $new_cannon, bytes $(echo $changed) only"

# The list is rebuilt with the new name and no row selected.
sleep 0.3
shot "$editor" "$work/saved.png"
(( $(differ "$work/selected.png" "$work/saved.png" "$list_rows") > 0 )) || fail "the list did not change after the save"
step "list rebuilt"

# --- Another row saved unchanged leaves the file as it was ----------------------
cp "$save" "$work/after-rename.dat"
click_at "$editor" "${row_at[2]}" "${row_at[3]}"
sleep 0.3
save_by_button "$editor" "${save_button[@]}" box-unchanged
same_file "$work/after-rename.dat" "$save" "a save without a change"
step "second row saved unchanged: file identical"

# --- The picture for the README: the renamed ship selected ----------------------
click_at "$editor" "${row_at[0]}" "${row_at[1]}"
sleep 0.5
shot "$editor" "$out/fleet-edit.png"
(( $(colours "$out/fleet-edit.png" "$ship_picture") > 50 )) || fail "the renamed ship shows no picture"

# --- Closing ---------------------------------------------------------------------
close_editor "${close_button[@]}"
pass
