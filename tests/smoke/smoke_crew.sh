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

open_editor "Character Edit" "${char_edit_button[@]}" "777 x 353"

click_at "$editor" "${char_row0[@]}"
sleep 0.3
shot "$editor" "$work/selected.png"
retype_at "$editor" "${first_name[@]}" "$new_name"
click_at "$editor" "${skill_cartography[@]}"
click_at "$editor" "${member_add[@]}"
click_at "$editor" "${member_row0[@]}"
click_at "$editor" "${member_del[@]}"
sleep 0.3
step "character 0 renamed, a skill ticked, added, the first member removed"

save_by_button "$editor" "${save_button[@]}" box-saved
# Exactly these bytes may change: the first name's 13, the skills byte, and
# member places 0 (removed) and 5 (the first empty one, taken by the add).
only_changed "$work/before.dat" "the edited fields" "$record-$((record + 12))" "$((record + 48))" \
  "$members" "$((members + 5))"
name_bytes=$(od -An -c -j"$record" -N13 "$save" | tr -d ' \n')
[[ $name_bytes == "${new_name}"'\0\0\0\0\0\0\0\0\0' ]] || fail "the first name was saved as '$name_bytes'"
old_skills=$(byte_at "$work/before.dat" $((record + 48)))
new_skills=$(byte_at "$save" $((record + 48)))
(( new_skills == (old_skills ^ 8) )) || fail "skills saved as $new_skills from $old_skills, not bit 8 changed"
[[ $(byte_at "$save" "$members") == 255 ]] || fail "member place 0 was not freed"
[[ $(byte_at "$save" $((members + 5))) == 0 ]] || fail "character 0 did not take member place 5"
step "saved: bytes $(echo $changed) only"

# The character's row shows the saved name.
sleep 0.3
shot "$editor" "$out/crew-edit.png"
(( $(differ "$work/selected.png" "$out/crew-edit.png" "$char_row0_area") > 0 )) ||
  fail "the character's row does not show the new name"
(( $(colours "$out/crew-edit.png" "73x89+392+88") > 50 )) || fail "the crew editor shows no portrait"

close_editor "${close_button[@]}"
pass
