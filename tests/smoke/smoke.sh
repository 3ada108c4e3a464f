#!/usr/bin/env bash
# Smoke test of the real program on a virtual X server:
#   smoke.sh <bin folder> <output folder>
# Starts tidewright, sees the splash, then the save-select window, chooses
# the demo game folder through the real folder dialog and sees the rows fill;
# then opens slot 1 in the main data window, saves it unchanged (the file must
# stay byte for byte), moves the trade fame bar one step and saves again (only
# that field may change), and closes back to the slot list.
# Leaves splash.png, save-select.png, main-data.png and message-box.png (the
# save's completion message; and the program's output) in the output folder.
bin=${1:?bin folder}
out=${2:?output folder}
source "$(dirname "$0")/smoke_lib.sh"

make_demo
start_xvfb

# --- Start: the splash ------------------------------------------------------
start_app
splash=$(wait_window 10 '^Tidewright$') || fail "no splash within 10 s"
t_splash=$(date +%s%N)
read -r sx sy sw sh < <(geometry "$splash")
[[ "$sw x $sh" == "500 x 248" ]] || fail "splash is $sw x $sh, not 500 x 248"
# Centred on the 1280 × 800 screen.
(( sx == (1280 - 500) / 2 && sy == (800 - 248) / 2 )) || fail "splash at $sx,$sy, not centred"
sleep 0.3
shot "$splash" "$out/splash.png"
# The picture's gold frame shows at its own place, and the picture is no flat fill.
[[ $(pixel "$out/splash.png" 1 1) == "srgb(204,162,82)" ]] ||
  fail "splash corner is $(pixel "$out/splash.png" 1 1), not the picture's frame"
(( $(colours "$out/splash.png") > 1000 )) || fail "the splash shows no picture"
step "splash shown ($sw x $sh at $sx,$sy)"

# --- Three seconds later: the save-select window ---------------------------
wait_select 10
t_select=$(date +%s%N)
waited=$(( (t_select - t_splash) / 1000000 ))
(( waited >= 2500 )) || fail "the save-select window came after $waited ms, not 3000"
wait_gone 3 '^Tidewright$' || fail "the splash did not close"
read -r wx wy ww wh < <(geometry "$select")
[[ "$ww x $wh" == "497 x 313" ]] || fail "save-select window is $ww x $wh, not 497 x 313"
step "save-select window after $waited ms ($ww x $wh at $wx,$wy)"

# --- The folder choice ------------------------------------------------------
choose_demo_folder
# The headings are drawn; the rows were empty before the folder was chosen.
heading="481x17+8+40"
(( $(colours "$work/empty.png" "$heading") > 2 )) || fail "the headings are not drawn"
for r in $(seq 0 9); do
  for c in 0 1 2; do
    (( $(colours "$work/empty.png" "$(row_area "$c" "$r")") == 1 )) ||
      fail "row $r column $((c + 1)) is not empty at start"
  done
done
shot "$select" "$out/save-select.png"
# Every row's first two columns show text; the third column shows text in
# the demo's hero rows (slots 0, 1 and 4) only.
for r in $(seq 0 9); do
  for c in 0 1; do
    (( $(differ "$work/empty.png" "$out/save-select.png" "$(row_area "$c" "$r")") > 0 )) ||
      fail "row $r column $((c + 1)) shows nothing"
  done
  n=$(differ "$work/empty.png" "$out/save-select.png" "$(row_area 2 "$r")")
  case $r in
    0|1|4) (( n > 0 )) || fail "row $r shows no hero" ;;
    *) (( n == 0 )) || fail "row $r shows a hero where the demo has none" ;;
  esac
done
step "rows filled: ten rows, heroes in rows 0, 1 and 4"

# --- Opening slot 1: the main data window ----------------------------------
cp "$save" "$work/before.dat"
# Places in the main data window, in pixels (the window's design).
hero_name="137x17+184+40"
trade_label="49x17+112+248"
save_button=(400 48)
close_button=(400 88)
trade_right_arrow=(146 272)
# Slot 1 keeps hero_trade_famous (two bytes) at slot 1 × 33340 + 1613.
trade_at=$((33340 + 1613))

open_slot 1
read -r mx my mw mh < <(geometry "$main")
[[ "$mw x $mh" == "497 x 385" ]] || fail "main data window is $mw x $mh, not 497 x 385"
(( mx >= 391 && mx <= 392 && my >= 207 && my <= 208 )) || fail "main data window at $mx,$my, not centred"
(( $(colours "$work/main.png" "$hero_name") > 2 )) || fail "the main data window shows no hero name"
sleep 0.3
shot "$main" "$out/main-data.png"
(( $(colours "$out/main-data.png" "72x88+16+32") > 50 )) || fail "the portrait is gone"
step "main data window ($mw x $mh at $mx,$my): portrait and hero name shown"

save_now() { save_by_button "$main" "${save_button[@]}" "$1"; }

# --- A save right after opening writes back the same bytes -------------------
save_now box-unchanged
same_file "$work/before.dat" "$save" "a save without any change"
step "save without change: file identical"
# Its button is Qt's own: Korean once the program has Qt's Korean translation
# (the picture shows it; the program says so when the translation is missing).
cp "$work/box-unchanged.png" "$out/message-box.png"
! grep -q "Korean translation is not installed" "$out/tidewright.log" ||
  fail "the program has no Korean translation of Qt's texts; the message box's button is in English"

# --- One step of the trade fame bar changes only that field ------------------
click_at "$main" "${trade_right_arrow[@]}"
wait_changed "$main" "$out/main-data.png" "$trade_label" ||
  fail "the trade fame label did not change after a click on the bar's right arrow"
save_now box-edited
# The two messages are the same completion message.
[[ $(compare -metric AE "$work/box-unchanged.png" "$work/box-edited.png" null: 2>&1 | cut -d' ' -f1) == 0 ]] ||
  fail "the second save showed another message than the first"
only_changed "$work/before.dat" "the trade fame of slot 1" "$trade_at-$((trade_at + 1))"
old_fame=$(word_at "$work/before.dat" "$trade_at")
new_fame=$(word_at "$save" "$trade_at")
# The bar holds half the fame; one step right shows twice the next position.
(( new_fame % 2 == 0 && new_fame > old_fame && new_fame <= old_fame + 3 )) ||
  fail "trade fame saved as $new_fame after one step from $old_fame"
step "one step of trade fame saved: $old_fame -> $new_fame, bytes $(echo $changed) only"

# --- Closing brings back the slot list read from disk ------------------------
click_at "$main" "${close_button[@]}"
wait_select 10
wait_gone 3 '^Main Data Edit$' || fail "the main data window did not close"
loaded=""
for _ in $(seq 50); do
  shot "$select" "$work/reloaded.png"
  if (( $(differ "$work/empty.png" "$work/reloaded.png" "$(row_area 0 1)") > 0 &&
        $(differ "$work/empty.png" "$work/reloaded.png" "$(row_area 2 1)") > 0 )); then
    loaded=1; break
  fi
  sleep 0.2
done
[[ -n $loaded ]] || fail "the new save-select window shows no slot in row 1"
step "main data window closed; slot list back"

pass
