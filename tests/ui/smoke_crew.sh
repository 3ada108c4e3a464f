#!/usr/bin/env bash
# Smoke test of the crew editor in the real program on a virtual X server:
#   smoke_crew.sh <bin folder> <output folder>
# Opens slot 1 of the demo folder, opens "Character Edit" from the main data
# window, selects character 0, renames it, ticks a skill, adds it to the
# fleet members and removes the first member, saves, and checks that the
# file changed in exactly those bytes. Leaves crew-edit.png in the output
# folder.
bin=${1:?bin folder}
out=${2:?output folder}
source "$(dirname "$0")/smoke_lib.sh"
rm -f "$out"/*.png "$out"/tidewright.log

start_to_slot 1
cp "$save" "$work/before.dat"

# Places in pixels (the windows' design).
char_edit_button=(400 294)   # frm_main: cmd_char_edit
char_row0=(60 31)            # lst_char, first row
member_row0=(240 31)         # lst_fleet_member, first row
char_row0_area="155x11+20+26"
member_add=(98 320)
member_del=(280 320)
first_name=(428 49)
skill_cartography=(390 236)  # chk_value(1), bit 8
save_button=(560 40)
close_button=(696 40)

# Slot 1: character 0's record and the member places.
record=$((33340 + 1705))
members=$((33340 + 8638))
new_name=Rian

click_at "$main" "${char_edit_button[@]}"
crew=$(wait_window 10 '^Character Edit$') || fail "인물정보 수정 opened no crew editor"
sleep 0.5
read -r cx cy cw ch < <(geometry "$crew")
read -r mx my mw mh < <(geometry "$main")
[[ "$cw x $ch" == "777 x 353" ]] || fail "the crew editor is $cw x $ch, not 777 x 353"
(( mx == 0 )) || fail "the main data window stayed at x $mx, not the left edge"
(( cx == mx + mw && cy == my )) || fail "the crew editor at $cx,$cy, not flush right of the main data window"
step "crew editor open ($cw x $ch at $cx,$cy)"

click_at "$crew" "${char_row0[@]}"
sleep 0.3
shot "$crew" "$work/selected.png"
click_at "$crew" "${first_name[@]}"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$new_name"
click_at "$crew" "${skill_cartography[@]}"
click_at "$crew" "${member_add[@]}"
click_at "$crew" "${member_row0[@]}"
click_at "$crew" "${member_del[@]}"
sleep 0.3
step "character 0 renamed, a skill ticked, added, the first member removed"

touch -d '2001-01-01 00:00:00' "$save"
old=$(stat -c %Y "$save")
click_at "$crew" "${save_button[@]}"
answer_box box-saved
(( $(stat -c %Y "$save") > old )) || fail "the save did not write $save"
[[ $(stat -c %s "$save") == $(stat -c %s "$work/before.dat") ]] || fail "the save changed the file's length"

# Exactly these bytes may change: the first name's 13, the skills byte, and
# member places 0 (removed) and 5 (the first empty one, taken by the add).
changed=$(changed_bytes "$work/before.dat" "$save")
for b in $changed; do
  (( (b >= record && b <= record + 12) || b == record + 48 || b == members || b == members + 5 )) ||
    fail "byte $b changed, not one of the edited fields"
done
name_bytes=$(od -An -c -j"$record" -N13 "$save" | tr -d ' \n')
[[ $name_bytes == "${new_name}"'\0\0\0\0\0\0\0\0\0' ]] || fail "the first name was saved as '$name_bytes'"
old_skills=$(od -An -tu1 -j$((record + 48)) -N1 "$work/before.dat" | tr -d ' ')
new_skills=$(od -An -tu1 -j$((record + 48)) -N1 "$save" | tr -d ' ')
(( new_skills == (old_skills ^ 8) )) || fail "skills saved as $new_skills from $old_skills, not bit 8 changed"
[[ $(od -An -tu1 -j"$members" -N1 "$save" | tr -d ' ') == 255 ]] || fail "member place 0 was not freed"
[[ $(od -An -tu1 -j$((members + 5)) -N1 "$save" | tr -d ' ') == 0 ]] || fail "character 0 did not take member place 5"
step "saved: bytes $(echo $changed) only"

# The character's row shows the saved name.
sleep 0.3
shot "$crew" "$out/crew-edit.png"
(( $(differ "$work/selected.png" "$out/crew-edit.png" "$char_row0_area") > 0 )) ||
  fail "the character's row does not show the new name"
(( $(colours "$out/crew-edit.png" "73x89+392+88") > 50 )) || fail "the crew editor shows no portrait"

click_at "$crew" "${close_button[@]}"
wait_gone 5 '^Character Edit$' || fail "에디팅 종료 did not close the crew editor"
wait_window 2 '^Main Data Edit$' >/dev/null || fail "the main data window is gone"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
echo "PASS: screenshots in $out"
exit 0
