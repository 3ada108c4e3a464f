# Shared steps of the smoke tests, which drive the real program on a virtual
# X server of their own. Sourced by smoke*.sh after setting:
#   bin  the folder of the executables
#   out  the folder for screenshots and the program's output
set -uo pipefail
# Window names are matched as UTF-8 text (the dialog's title is Korean); a
# machine without a locale set would match them byte by byte and miss.
export LC_ALL=C.UTF-8

for tool in Xvfb xdotool import convert compare; do
  command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is missing (scripts/deps.sh installs it)"; exit 1; }
done

mkdir -p "$out"
rm -f "$out"/*.png "$out"/tidewright.log
work=$(mktemp -d)
xvfb_pid=""
app_pid=""
smoke_cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap smoke_cleanup EXIT

fail() {
  echo "FAIL: $*"
  if [[ -n ${DISPLAY:-} ]]; then import -window root "$out/failure.png" 2>/dev/null; fi
  [[ -s $out/tidewright.log ]] && { echo "--- program output"; cat "$out/tidewright.log"; }
  exit 1
}
step() { echo "[$(date +%T)] $*"; }
# Ends the test as passed, once the program is seen still running.
pass() {
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
  echo "PASS: screenshots in $out"
  exit 0
}

# Writes the demo game folder into $demo.
make_demo() {
  demo="$work/demo-game"
  "$bin/tidewright_make_demo" "$demo" || fail "tidewright_make_demo could not write $demo"
  save="$demo/VELTAR2.DAT"
  step "demo folder written"
}

# Starts a virtual screen of 1280 × 800.
start_xvfb() {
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
}

start_app() {
  "$bin/tidewright" >"$out/tidewright.log" 2>&1 &
  app_pid=$!
}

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
# Clicks at ($2, $3) inside window $1.
click_at() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
# Clicks the text box at ($2, $3) of window $1 and types $4 over what it
# holds.
retype_at() {
  click_at "$1" "$2" "$3"
  xdotool key --clearmodifiers ctrl+a BackSpace
  xdotool type --delay 30 "$4"
}

# Waits up to 3 s until area $3 of window $1 differs from picture $2; the
# window's last picture is $work/now.png.
wait_changed() {
  for _ in $(seq 15); do
    sleep 0.2
    shot "$1" "$work/now.png"
    (( $(differ "$2" "$work/now.png" "$3") > 0 )) && return 0
  done
  return 1
}
# Waits up to 5 s until window $1, shot into picture $2, shows more than $4
# colours in area $3, and so on for each further area and count.
wait_drawn() {
  local win=$1 pic=$2 i drawn
  local -a pairs=("${@:3}")
  for _ in $(seq 25); do
    shot "$win" "$pic"
    drawn=1
    for ((i = 0; i < ${#pairs[@]}; i += 2)); do
      (( $(colours "$pic" "${pairs[i]}") > pairs[i + 1] )) || { drawn=""; break; }
    done
    [[ -n $drawn ]] && return 0
    sleep 0.2
  done
  return 1
}

# Places of the save-select window's parts, in pixels (the window's design).
col_left=(8 168 328)
col_width=(153 153 161)
row_area() {  # row_area column row
  echo "$((col_width[$1] - 4))x13+$((col_left[$1] + 2))+$((72 + 24 * $2 + 2))"
}

# Waits for the save-select window; sets $select.
wait_select() {
  select=$(wait_window "${1:-10}" '^Save File Select$') || fail "no save-select window"
}

# Chooses the demo folder through the real folder dialog of the save-select
# window $select and waits for the rows to fill. Leaves the empty window's
# picture in $work/empty.png.
choose_demo_folder() {
  sleep 0.5
  shot "$select" "$work/empty.png"
  click_at "$select" $((328 + 80)) $((8 + 13))
  local dialog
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
  local loaded=""
  for _ in $(seq 50); do
    if xdotool search --onlyvisible --name '^Veltaro2 에디터$' >/dev/null 2>&1; then
      fail "the program showed a message box instead of the rows"
    fi
    shot "$select" "$work/loaded.png"
    if (( $(differ "$work/empty.png" "$work/loaded.png" "$(row_area 0 9)") > 0 )); then loaded=1; break; fi
    sleep 0.2
  done
  [[ -n $loaded ]] || fail "the rows did not fill within 10 s"
  sleep 0.3
}

# Clicks row $1 of the save-select window; sets $main to the main data
# window, once its portrait is drawn.
open_slot() {
  click_at "$select" 84 $((72 + 24 * $1 + 8))
  main=$(wait_window 10 '^Main Data Edit$') || fail "a click on row $1 opened no main data window"
  wait_gone 3 '^Save File Select$' || fail "the save-select window stayed open beside the main data window"
  wait_drawn "$main" "$work/main.png" "72x88+16+32" 50 ||
    fail "the main data window shows no portrait within 5 s"
}

# Starts everything up to the main data window of slot $1 (the splash is
# passed over): sets $demo, $save, $select and $main.
start_to_slot() {
  make_demo
  start_xvfb
  start_app
  wait_select 15
  choose_demo_folder
  open_slot "$1"
  step "slot $1 open"
}

# Answers the message box that is up with Return; keeps its picture as
# $work/$1.png.
answer_box() {
  local box
  box=$(wait_window 5 '^Veltaro2 에디터$') || fail "no message box showed"
  sleep 0.3
  shot "$box" "$work/$1.png"
  for _ in 1 2 3; do
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key --clearmodifiers Return
    wait_gone 2 '^Veltaro2 에디터$' && return 0
  done
  fail "the message box did not close on Return"
}

# Clicks the launcher at ($2, $3) of the main data window and waits for the
# editor window named $1, which must be $4 ("W x H") and stand flush against
# the main data window's right edge, tops aligned, the main data window at
# the screen's left edge. Sets $editor and $editor_name, and the geometries
# mx my mw mh (main data window) and ex ey ew eh (editor).
open_editor() {
  editor_name=$1
  local size=$4
  click_at "$main" "$2" "$3"
  editor=$(wait_window 10 "^$editor_name\$") || fail "the launcher opened no window \"$editor_name\""
  sleep 0.5
  read -r mx my mw mh < <(geometry "$main")
  read -r ex ey ew eh < <(geometry "$editor")
  [[ "$ew x $eh" == "$size" ]] || fail "$editor_name is $ew x $eh, not $size"
  (( mx == 0 )) || fail "$editor_name: the main data window stands at x $mx, not at the screen's left edge"
  (( ex == mx + mw && ey == my )) ||
    fail "$editor_name at $ex,$ey, not flush right of the main data window ($mx,$my, $mw x $mh)"
  step "$editor_name open ($ew x $eh at $ex,$ey), main data window at $mx,$my"
}
# Clicks the close button at ($1, $2) of the editor and waits for it to
# close; the main data window stays where the editor put it.
close_editor() {
  click_at "$editor" "$1" "$2"
  wait_gone 5 "^$editor_name\$" || fail "$editor_name did not close on 에디팅 종료"
  wait_window 2 '^Main Data Edit$' >/dev/null || fail "the main data window is gone after $editor_name closed"
  local x y
  read -r x y _ _ < <(geometry "$main")
  (( x == 0 && y == my )) || fail "after $editor_name closed the main data window stands at $x,$y, not at 0,$my"
  step "$editor_name closed; main data window at the left edge"
}

# Byte offsets (from 0) where two files differ.
changed_bytes() { cmp -l "$1" "$2" | awk '{print $1 - 1}'; }
# A byte, and a two-byte number, of file $1 at offset $2.
byte_at() { od -An -tu1 -j"$2" -N1 "$1" | tr -d ' '; }
word_at() { od -An -tu2 -j"$2" -N2 "$1" | tr -d ' '; }
# Fails unless file $2 is byte for byte file $1; $3 says what was done.
same_file() {
  cmp "$1" "$2" >/dev/null || {
    changed_bytes "$1" "$2" | head -n 20
    fail "$3 changed the file"
  }
}
# Sets $changed to the offsets where $save differs from file $1; fails
# unless some byte changed and each lies in one of the places $3...: "A-B"
# from A to B, or "A" alone. $2 names what may change.
only_changed() {
  local before=$1 what=$2 b place inside
  shift 2
  changed=$(changed_bytes "$before" "$save")
  [[ -n $changed ]] || fail "the save changed nothing, not even $what"
  for b in $changed; do
    inside=""
    for place in "$@"; do
      if [[ $place == *-* ]]; then (( b >= ${place%-*} && b <= ${place#*-} )) && inside=1
      else (( b == place )) && inside=1; fi
    done
    [[ -n $inside ]] || fail "byte $b changed, not only $what"
  done
}

# Runs the command $2... that saves, and answers the message box that
# follows (its picture kept as $work/$1.png); fails unless the save wrote
# $save, whose time must move so that a write that never happened cannot
# pass for an unchanged file, and kept its length.
save_by() {
  local shotname=$1 length old
  shift
  length=$(stat -c %s "$save")
  touch -d '2001-01-01 00:00:00' "$save"
  old=$(stat -c %Y "$save")
  "$@"
  answer_box "$shotname"
  (( $(stat -c %Y "$save") > old )) || fail "the save did not write $save"
  [[ $(stat -c %s "$save") == "$length" ]] || fail "the save changed the file's length"
}
# The same by a click on the save button at ($2, $3) of window $1; the box's
# picture is kept as $work/$4.png.
save_by_button() { save_by "$4" click_at "$1" "$2" "$3"; }

# Presses the keys $2... in window $1, which takes the keyboard first, as a
# user does, a short while apart.
keys() {
  local win=$1
  shift
  xdotool windowfocus --sync "$win" 2>/dev/null
  xdotool key --clearmodifiers --delay 80 "$@"
  sleep 0.2
}
