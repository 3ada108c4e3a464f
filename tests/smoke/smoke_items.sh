#!/usr/bin/env bash
# Smoke test of the item editor in the real program on a virtual X server:
#   smoke_items.sh <bin folder> <output folder>
# Opens slot 1 of the demo folder, opens the item editor from the main data
# window, selects the first catalogue row (its description and picture must
# show), adds it, removes the first owned item, saves, and checks the twenty
# owned bytes of the slot: nothing else in the file may change. Leaves
# item-edit.png (and the program's output) in the output folder.
bin=${1:?bin folder}
out=${2:?output folder}
source "$(dirname "$0")/smoke_lib.sh"

start_to_slot 1
cp "$save" "$work/before.dat"

# Places in the windows, in pixels (the windows' design).
item_launcher=(400 344)        # main data window: 아이템정보 수정
item_save=(152 32)             # item editor: 아이템 정보 저장
item_close=(284 32)            # item editor: 에디팅 종료
catalogue_row0=(56 94)         # List1, first row
owned_row0=(232 94)            # List2, first row
add_button=(224 248)           # +
remove_button=(312 248)        # -
picture_area="56x56+8+8"
description_area="167x79+185+265"
owned_area="151x134+193+89"
# Slot 1 keeps its twenty owned bytes from 33340 + 8698 on; the demo gives it
# items 11, 28, 45 and 62 at places 0 to 3.
owned_at=$((33340 + 8698))
owned_bytes() { od -An -tx1 -v -j"$owned_at" -N20 "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
[[ $(owned_bytes "$save") == "0b 1c 2d 3e ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff" ]] ||
  fail "the demo's slot 1 owns $(owned_bytes "$save"), not items 11, 28, 45 and 62"

# --- Opening: modal beside the main data window, which moves to the left edge --
open_editor "Item Edit" "${item_launcher[@]}" "361 x 353"
shot "$editor" "$work/opened.png"
(( $(colours "$work/opened.png" "$picture_area") == 1 )) || fail "a picture shows before any row is chosen"
(( $(colours "$work/opened.png" "$description_area") == 1 )) || fail "a description shows before any row is chosen"
(( $(colours "$work/opened.png" "$owned_area") > 2 )) || fail "the owned items are not listed"

# --- A catalogue row: its description and picture --------------------------------
click_at "$editor" "${catalogue_row0[@]}"
wait_drawn "$editor" "$work/selected.png" "$picture_area" 2 "$description_area" 2 ||
  fail "the first catalogue row shows no picture or no description"
step "catalogue row 0: picture and description shown"

# --- "+" adds it into the lowest empty place; "-" frees the first owned place ----
click_at "$editor" "${add_button[@]}"
sleep 0.3
click_at "$editor" "${owned_row0[@]}"
sleep 0.3
click_at "$editor" "${remove_button[@]}"
sleep 0.5
shot "$editor" "$out/item-edit.png"
(( $(differ "$work/selected.png" "$out/item-edit.png" "$owned_area") > 0 )) ||
  fail "the owned list did not change after + and -"
step "added item 0, removed the first owned item"

# --- The save writes the twenty places and nothing else ---------------------------
save_by_button "$editor" "${item_save[@]}" item-saved
[[ $(owned_bytes "$save") == "ff 1c 2d 3e 00 ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff" ]] ||
  fail "the save wrote $(owned_bytes "$save")"
only_changed "$work/before.dat" "the owned items" "$owned_at-$((owned_at + 19))"
step "saved: $(owned_bytes "$save")"

# --- Closing leaves the main data window at the left edge ------------------------
close_editor "${item_close[@]}"
pass
