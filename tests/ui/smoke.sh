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
set -uo pipefail
# Window names are matched as UTF-8 text (the dialog's title is Korean); a
# machine without a locale set would match them byte by byte and miss.
export LC_ALL=C.UTF-8

bin=${1:?bin folder}
out=${2:?output folder}

for tool in Xvfb xdotool import convert compare; do
  command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is missing (scripts/deps.sh installs it)"; exit 1; }
done

mkdir -p "$out"
rm -f "$out"/*.png "$out"/tidewright.log
work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  if [[ -n ${DISPLAY:-} ]]; then import -window root "$out/failure.png" 2>/dev/null; fi
  [[ -s $out/tidewright.log ]] && { echo "--- program output"; cat "$out/tidewright.log"; }
  exit 1
}
step() { echo "[$(date +%T)] $*"; }

# --- The demo folder --------------------------------------------------------
demo="$work/demo-game"
"$bin/tidewright_make_demo" "$demo" || fail "tidewright_make_demo could not write $demo"
step "demo folder written"

# --- A virtual screen of our own --------------------------------------------
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
export HOME="$work/home"
mkdir -p "$HOME"
unset WAYLAND_DISPLAY
step "Xvfb on $DISPLAY"

# Waits up to $1 seconds for a visible window whose name matches $2; prints
# its id.
wait_window() {
  local secs=$1 name=$2 id
  for _ in $(seq $((secs * 10))); do
    id=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n1)
    [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
# Waits up to $1 seconds until no visible window's name matches $2.
wait_gone() {
  local secs=$1 name=$2
  for _ in $(seq $((secs * 10))); do
    xdotool search --onlyvisible --name "$name" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
# Geometry of window $1 as X Y W H.
geometry() {
  xdotool getwindowgeometry --shell "$1" | awk -F= '
    /^X=/ {x=$2} /^Y=/ {y=$2} /^WIDTH=/ {w=$2} /^HEIGHT=/ {h=$2}
    END {print x, y, w, h}'
}
# Screenshot of the screen area of window $1 into $2.
shot() {
  local x y w h
  read -r x y w h < <(geometry "$1")
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$2"
}
# Number of pixels that differ between the same area of two pictures.
differ() {  # differ a.png b.png WxH+X+Y
  convert "$1" -crop "$3" +repage "$work/area-a.png"
  convert "$2" -crop "$3" +repage "$work/area-b.png"
  local n
  n=$(compare -metric AE "$work/area-a.png" "$work/area-b.png" null: 2>&1 | cut -d' ' -f1)
  [[ $n =~ ^[0-9]+$ ]] || fail "compare failed: $n"
  echo "$n"
}
# Number of distinct colours in a picture, or in an area of it.
colours() {  # colours a.png [WxH+X+Y]
  if [[ $# -gt 1 ]]; then convert "$1" -crop "$2" +repage -format "%k" info:
  else convert "$1" -format "%k" info:; fi
}
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }

# --- Start: the splash ------------------------------------------------------
"$bin/tidewright" >"$out/tidewright.log" 2>&1 &
app_pid=$!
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
select=$(wait_window 10 '^Save File Select$') || fail "no save-select window within 10 s of the splash"
t_select=$(date +%s%N)
waited=$(( (t_select - t_splash) / 1000000 ))
(( waited >= 2500 )) || fail "the save-select window came after $waited ms, not 3000"
wait_gone 3 '^Tidewright$' || fail "the splash did not close"
read -r wx wy ww wh < <(geometry "$select")
[[ "$ww x $wh" == "497 x 313" ]] || fail "save-select window is $ww x $wh, not 497 x 313"
step "save-select window after $waited ms ($ww x $wh at $wx,$wy)"
sleep 0.5
shot "$select" "$work/empty.png"

# Places of the window's parts, in pixels (the window's design).
heading="481x17+8+40"
col_left=(8 168 328)
col_width=(153 153 161)
row_area() {  # row_area column row
  echo "$((col_width[$1] - 4))x13+$((col_left[$1] + 2))+$((72 + 24 * $2 + 2))"
}
# The headings are drawn; the rows are empty (their inside is flat).
(( $(colours "$work/empty.png" "$heading") > 2 )) || fail "the headings are not drawn"
for r in $(seq 0 9); do
  for c in 0 1 2; do
    (( $(colours "$work/empty.png" "$(row_area "$c" "$r")") == 1 )) ||
      fail "row $r column $((c + 1)) is not empty at start"
  done
done
step "headings and ten empty rows"

# --- The folder choice ------------------------------------------------------
xdotool mousemove --window "$select" $((328 + 80)) $((8 + 13)) click 1
dialog=$(wait_window 10 '폴더를 선택하세요') || fail "the folder dialog did not open"
step "folder dialog open"
sleep 0.5
xdotool windowfocus --sync "$dialog" 2>/dev/null
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 15 "$demo"
sleep 0.3
for _ in 1 2 3; do
  xdotool key Return
  wait_gone 2 '폴더를 선택하세요' && break
done
wait_gone 1 '폴더를 선택하세요' || fail "the folder dialog did not take $demo"
step "folder chosen"

# The rows fill: every row's first two columns show text; the third column
# shows text in the demo's hero rows (slots 0, 1 and 4) only.
loaded=""
for _ in $(seq 50); do
  if xdotool search --onlyvisible --name '^Veltaro2 에디터$' >/dev/null 2>&1; then
    import -window root "$out/failure.png"
    fail "the program showed a message box instead of the rows (see failure.png)"
  fi
  shot "$select" "$work/loaded.png"
  if (( $(differ "$work/empty.png" "$work/loaded.png" "$(row_area 0 9)") > 0 )); then loaded=1; break; fi
  sleep 0.2
done
[[ -n $loaded ]] || fail "the rows did not fill within 10 s"
sleep 0.3
shot "$select" "$out/save-select.png"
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
save="$demo/VELTAR2.DAT"
cp "$save" "$work/before.dat"
size_before=$(stat -c %s "$save")
# Places in the main data window, in pixels (the window's design).
portrait="72x88+16+32"  # the portrait picture draws at its own size
hero_name="137x17+184+40"
trade_label="49x17+112+248"
save_button=(400 48)
close_button=(400 88)
trade_right_arrow=(146 272)
# Slot 1 keeps hero_trade_famous (two bytes) at slot 1 × 33340 + 1613; cmp
# counts bytes from 1.
trade_at=$((33340 + 1613))

xdotool mousemove --window "$select" 84 $((72 + 24 + 8)) click 1
main=$(wait_window 10 '^Main Data Edit$') || fail "a click on row 1 opened no main data window"
wait_gone 3 '^Save File Select$' || fail "the save-select window stayed open beside the main data window"
read -r mx my mw mh < <(geometry "$main")
[[ "$mw x $mh" == "497 x 385" ]] || fail "main data window is $mw x $mh, not 497 x 385"
(( mx >= 391 && mx <= 392 && my >= 207 && my <= 208 )) || fail "main data window at $mx,$my, not centred"
step "main data window ($mw x $mh at $mx,$my)"

# The portrait and the hero's name are drawn.
drawn=""
for _ in $(seq 25); do
  shot "$main" "$work/main.png"
  if (( $(colours "$work/main.png" "$portrait") > 50 && $(colours "$work/main.png" "$hero_name") > 2 )); then
    drawn=1; break
  fi
  sleep 0.2
done
[[ -n $drawn ]] || fail "the main data window shows no portrait or no hero name within 5 s"
sleep 0.3
shot "$main" "$out/main-data.png"
(( $(colours "$out/main-data.png" "$portrait") > 50 )) || fail "the portrait is gone"
step "portrait ($(colours "$out/main-data.png" "$portrait") colours) and hero name shown"

# Answers the save's message box with Return, keeps its picture as $1.png.
answer_box() {
  local box
  box=$(wait_window 5 '^Veltaro2 에디터$') || fail "the save showed no message"
  sleep 0.3
  shot "$box" "$work/$1.png"
  for _ in 1 2 3; do
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key --clearmodifiers Return
    wait_gone 2 '^Veltaro2 에디터$' && return 0
  done
  fail "the message box did not close on Return"
}
# Saves by the window's save button; the file's time must move, so a write
# that never happened cannot pass for an unchanged file.
save_now() {
  touch -d '2001-01-01 00:00:00' "$save"
  local old
  old=$(stat -c %Y "$save")
  xdotool mousemove --window "$main" "${save_button[@]}" click 1
  answer_box "$1"
  (( $(stat -c %Y "$save") > old )) || fail "the save did not write $save"
  [[ $(stat -c %s "$save") == "$size_before" ]] || fail "the save changed the file's length"
}
trade_value() { od -An -tu2 -j"$trade_at" -N2 "$1" | tr -d ' '; }

# --- A save right after opening writes back the same bytes -------------------
save_now box-unchanged
cmp "$work/before.dat" "$save" >/dev/null || {
  cmp -l "$work/before.dat" "$save" | head -n 20
  fail "a save without any change changed the file"
}
step "save without change: file identical"
# Its button is Qt's own: Korean once the program has Qt's Korean translation
# (the picture shows it; the program says so when the translation is missing).
cp "$work/box-unchanged.png" "$out/message-box.png"
! grep -q "Korean translation is not installed" "$out/tidewright.log" ||
  fail "the program has no Korean translation of Qt's texts; the message box's button is in English"

# --- One step of the trade fame bar changes only that field ------------------
xdotool mousemove --window "$main" "${trade_right_arrow[@]}" click 1
moved=""
for _ in $(seq 15); do
  sleep 0.2
  shot "$main" "$work/main-edited.png"
  if (( $(differ "$out/main-data.png" "$work/main-edited.png" "$trade_label") > 0 )); then moved=1; break; fi
done
[[ -n $moved ]] || fail "the trade fame label did not change after a click on the bar's right arrow"
save_now box-edited
# The two messages are the same completion message.
[[ $(compare -metric AE "$work/box-unchanged.png" "$work/box-edited.png" null: 2>&1 | cut -d' ' -f1) == 0 ]] ||
  fail "the second save showed another message than the first"
changed=$(cmp -l "$work/before.dat" "$save" | awk '{print $1}')
[[ -n $changed ]] || fail "the edited trade fame was not saved"
for b in $changed; do
  (( b == trade_at + 1 || b == trade_at + 2 )) || fail "byte $b changed, not only the trade fame of slot 1"
done
old_fame=$(trade_value "$work/before.dat")
new_fame=$(trade_value "$save")
# The bar holds half the fame; one step right shows twice the next position.
(( new_fame % 2 == 0 && new_fame > old_fame && new_fame <= old_fame + 3 )) ||
  fail "trade fame saved as $new_fame after one step from $old_fame"
step "one step of trade fame saved: $old_fame -> $new_fame, bytes $(echo $changed) only"

# --- Closing brings back the slot list read from disk ------------------------
xdotool mousemove --window "$main" "${close_button[@]}" click 1
select=$(wait_window 10 '^Save File Select$') || fail "closing the main data window brought back no save-select window"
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

kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
echo "PASS: screenshots in $out"
exit 0
