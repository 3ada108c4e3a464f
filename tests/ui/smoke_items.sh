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
rm -f "$out"/*.png "$out"/tidewright.log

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
click_at "$main" "${item_launcher[@]}"
items=$(wait_window 10 '^Item Edit$') || fail "the launcher opened no item editor"
sleep 0.5
read -r ix iy iw ih < <(geometry "$items")
read -r mx my mw mh < <(geometry "$main")
[[ "$iw x $ih" == "361 x 353" ]] || fail "the item editor is $iw x $ih, not 361 x 353"
(( mx == 0 )) || fail "the main data window stayed at x $mx, not the left edge"
(( ix == mx + mw && iy == my )) || fail "the item editor at $ix,$iy, not flush right of the main data window ($mx,$my $mw x $mh)"
shot "$items" "$work/opened.png"
(( $(colours "$work/opened.png" "$picture_area") == 1 )) || fail "a picture shows before any row is chosen"
(( $(colours "$work/opened.png" "$description_area") == 1 )) || fail "a description shows before any row is chosen"
(( $(colours "$work/opened.png" "$owned_area") > 2 )) || fail "the owned items are not listed"
step "item editor ($iw x $ih at $ix,$iy) beside the main data window"

# --- A catalogue row: its description and picture --------------------------------
click_at "$items" "${catalogue_row0[@]}"
shown=""
for _ in $(seq 25); do
  sleep 0.2
  shot "$items" "$work/selected.png"
  if (( $(colours "$work/selected.png" "$picture_area") > 2 &&
        $(colours "$work/selected.png" "$description_area") > 2 )); then shown=1; break; fi
done
[[ -n $shown ]] || fail "the first catalogue row shows no picture or no description"
step "catalogue row 0: picture and description shown"

# --- "+" adds it into the lowest empty place; "-" frees the first owned place ----
click_at "$items" "${add_button[@]}"
sleep 0.3
click_at "$items" "${owned_row0[@]}"
sleep 0.3
click_at "$items" "${remove_button[@]}"
sleep 0.5
shot "$items" "$out/item-edit.png"
(( $(differ "$work/selected.png" "$out/item-edit.png" "$owned_area") > 0 )) ||
  fail "the owned list did not change after + and -"
step "added item 0, removed the first owned item"

# --- The save writes the twenty places and nothing else ---------------------------
touch -d '2001-01-01 00:00:00' "$save"
old=$(stat -c %Y "$save")
click_at "$items" "${item_save[@]}"
answer_box item-saved
(( $(stat -c %Y "$save") > old )) || fail "the save did not write $save"
[[ $(stat -c %s "$save") == $(stat -c %s "$work/before.dat") ]] || fail "the save changed the file's length"
[[ $(owned_bytes "$save") == "ff 1c 2d 3e 00 ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff" ]] ||
  fail "the save wrote $(owned_bytes "$save")"
for b in $(changed_bytes "$work/before.dat" "$save"); do
  (( b >= owned_at && b < owned_at + 20 )) || fail "byte $b changed outside the owned items"
done
step "saved: $(owned_bytes "$save")"

# --- Closing leaves the main data window at the left edge ------------------------
click_at "$items" "${item_close[@]}"
wait_gone 5 '^Item Edit$' || fail "the item editor did not close"
read -r mx2 my2 _ _ < <(geometry "$main")
(( mx2 == 0 && my2 == my )) || fail "the main data window moved to $mx2,$my2 on closing"
step "item editor closed"

kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
echo "PASS: screenshots in $out"
exit 0
