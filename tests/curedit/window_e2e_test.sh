#!/usr/bin/env bash
# curedit in a real window: the built binary under a virtual X display,
# answered on its standard input, typed at with xdotool, read back from the
# window (screenshots) and from the cursor file.
#
#   window_e2e_test.sh CUREDIT_BINARY SCREENSHOT_DIR
#
# Leaves SCREENSHOT_DIR/curedit.png, the window with a painted cursor.
# Exits 77 (skipped) when a tool it needs is not installed.
set -euo pipefail
last_seen=""

curedit=$(realpath "$1")
shots=$2
for tool in Xvfb xdotool xwd convert od setpriv; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (packages xvfb, xdotool, x11-apps, imagemagick)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=""
curedit_pid=""
# Xvfb and every curedit are started to be killed when this script ends,
# however it ends (setpriv --pdeathsig: even when it is killed itself, as a
# test that runs too long is); the cleanup ends them when it can.
cleanup() {
  if [ -n "$curedit_pid" ] && kill -0 "$curedit_pid" 2>/dev/null; then kill -KILL "$curedit_pid"; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# wait_until WHAT COMMAND...: runs COMMAND until it succeeds; a COMMAND may
# leave what it saw last in last_seen. Gives up only after two minutes, a
# bound on a test that would hang, far beyond a slow machine's start.
patience=120
wait_until() {
  local what=$1
  shift
  local deadline=$((SECONDS + patience))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for $what${last_seen:+ ($last_seen)}"
    sleep 0.1
  done
}

# Xvfb picks a free display number itself and writes it to descriptor 3.
setpriv --pdeathsig KILL Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp \
  3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_until "the X server" test -s "$work/display"
export DISPLAY=":$(head -n 1 "$work/display")"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

# start_curedit DIR ANSWER [FILE_SIZE_LIMIT]: runs curedit in DIR with
# ANSWER on its input (and the ulimit -f given) and waits for its window.
# Each curedit's standard error goes to a file of its own (curedit_stderr).
started=0
start_curedit() {
  printf '%s' "$2" >"$work/answer"
  started=$((started + 1))
  curedit_stderr="$work/stderr.$started"
  (cd "$1" && ulimit -f "${3:-unlimited}" &&
    exec setpriv --pdeathsig KILL "$curedit" <"$work/answer" >"$work/stdout" 2>"$curedit_stderr") &
  curedit_pid=$!
  window=""
  wait_until "the curedit window" find_window
  focus "$window"
  local geometry
  geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
  [ "$geometry" = "1280x700" ] || fail "window is $geometry, not 1280x700"
}

# running PID: true while the process runs (not ended, nor ended and not yet
# waited for).
running() {
  local state
  state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d ' ' -f 1)
  [ -n "$state" ] && [ "$state" != Z ]
}

# find_window: true once curedit (curedit_pid) shows its window with its
# screen drawn (the preview's frame), the window's id then in window.
# xdotool waits for the window on one connection to the X server (a new
# connection for every look would keep the server busy making and ending
# connections while curedit makes its own, and Xvfb then refuses some). It
# gives up after a while, so that a curedit that ended is noticed, and it
# fails (BadWindow) when some window goes while it looks, as the short-lived
# windows of a starting wine session do; the next call looks again. The
# screen is looked at too, because the first window that SDL opens can be
# replaced by another when its renderer starts.
find_window() {
  if ! running "$curedit_pid"; then
    finish_curedit
    fail "curedit ended with status $status before its window was seen:" \
      "$(cat "$work/stdout" "$curedit_stderr" "$work/xvfb.log")"
  fi
  window=$(timeout 10 xdotool search --sync --all --pid "$curedit_pid" --name '^curedit$' \
    2>/dev/null | head -n 1)
  [ -n "$window" ] && shows_colour 9 9 "170 0 170"
}

# focus WINDOW: the keys typed next go to WINDOW.
focus() {
  xdotool windowraise "$1"
  xdotool windowfocus --sync "$1"
  xdotool mousemove --window "$1" 640 350
}

# finish_curedit: waits for curedit to end; its exit status goes to status.
finish_curedit() {
  status=0
  wait "$curedit_pid" || status=$?
  curedit_pid=""
}

# screenshot: the window as it is now in shot.xwd (none when xwd fails).
screenshot() {
  rm -f "$work/shot.xwd"
  xwd -silent -id "$window" -out "$work/shot.xwd"
}

# colour_at X Y: the RGB that the last screenshot shows for screen pixel
# (X, Y) of the 640 x 350 screen, drawn twice its size.
colour_at() {
  convert "xwd:$work/shot.xwd" -crop "1x1+$((2 * $1))+$((2 * $2))" -depth 8 rgb:- |
    od -An -tu1 | xargs
}

# shows_colour X Y "R G B": true when a fresh screenshot shows that colour.
shows_colour() {
  screenshot
  last_seen="($1, $2) shows $(colour_at "$1" "$2"), not $3"
  [ "$(colour_at "$1" "$2")" = "$3" ]
}

file_size_is() { [ -f "$1" ] && [ "$(stat -c %s "$1")" -eq "$2" ]; }

# record_picture FILE N: record N of the cursor file as 15 rows of "." for
# colour 0 and "0"-"5" for the colours 10-15 of the keys "0"-"5", after
# checking its size words and its zero padding.
record_picture() {
  local -a b
  read -r -a b <<<"$(od -An -v -tu1 -j $((135 * $2)) -N 135 "$1" | xargs)"
  [ "${#b[@]}" -eq 135 ] || fail "record $2 is short"
  [ "${b[*]:0:4}" = "14 0 14 0" ] || fail "record $2 starts ${b[*]:0:4}"
  [ "${b[*]:124:11}" = "0 0 0 0 0 0 0 0 0 0 0" ] || fail "record $2 padding ${b[*]:124:11}"
  local row column plane code line
  for ((row = 0; row < 15; row++)); do
    line=""
    for ((column = 0; column < 15; column++)); do
      code=0
      for plane in 3 2 1 0; do
        local byte=${b[4 + 8 * row + 2 * (3 - plane) + column / 8]}
        code=$((code | ((byte >> (7 - column % 8)) & 1) << plane))
      done
      case $code in
        0) line+="." ;;
        1[0-5]) line+=$((code - 10)) ;;
        *) line+="?" ;;
      esac
    done
    echo "$line"
  done
}

# keys_for_picture COLUMN ROW: the keys that paint the picture of rows from
# that cell in colour 15: colour keys, moves and Space. Up and right moves
# are typed as the letters H and M, down and left with the cursor keys.
keys_for_picture() {
  local column=$1 row=$2 colour=5 r c k
  for ((r = 0; r < 15; r++)); do
    local line=${rows[r]}
    for ((c = 0; c < 15; c++)); do
      k=${line:c:1}
      [ "$k" = "." ] && continue
      [ "$k" = "$colour" ] || { echo "$k"; colour=$k; }
      while [ "$row" -gt "$r" ]; do echo H; row=$((row - 1)); done
      while [ "$row" -lt "$r" ]; do echo Down; row=$((row + 1)); done
      while [ "$column" -gt "$c" ]; do echo Left; column=$((column - 1)); done
      while [ "$column" -lt "$c" ]; do echo M; column=$((column + 1)); done
      echo space
    done
  done
}

# 1. An existing cursor file, answer 2: the cursors are added behind it.
data="$work/data"
mkdir -p "$data/IFILES"
head -c 135 /dev/zero | tr '\0' 'Z' >"$data/IFILES/cursor.if0"
rows=(
  ".......2......."
  ".......2......."
  ".......2......."
  "....3333333...."
  "....3.....3...."
  "....35...13...."
  "....3.....3...."
  "22223..4..32222"
  "....3.....3...."
  "....30...53...."
  "....3.....3...."
  "....3333333...."
  ".......2......."
  ".......2......."
  ".......2......."
)
start_curedit "$data" "2 and the rest of the word is ignored"
# First a white cell that "c" clears, then a white one that "C" leaves.
xdotool key --delay 10 space c H H Left Left space C
# The picture ends at (7, 14); the marker then moves on to an empty cell,
# where it shows (on a cell of its own colour it would cancel out).
# shellcheck disable=SC2046
xdotool key --delay 10 $(keys_for_picture 5 5) M
# Once the window has caught up with every key it shows, in the host's
# colours: the background, the preview frame, the cursor's pixels at true
# size in the preview area, and the marker blinking black beside the last
# cell painted.
expected_colours=(
  "0 0 170 170 170" "9 9 170 0 170" "17 17 255 255 85" "14 13 170 85 85"
  "15 15 255 255 255" "19 15 85 255 255" "15 19 85 255 85" "17 24 0 0 0"
  "181 241 0 0 0" "10 10 170 170 170"
)
shows_expected_colours() {
  screenshot
  local entry
  for entry in "${expected_colours[@]}"; do
    read -r x y rgb <<<"$entry"
    last_seen="($x, $y) shows $(colour_at "$x" "$y"), not $rgb"
    [ "$(colour_at "$x" "$y")" = "$rgb" ] || return 1
  done
  last_seen=""
}
wait_until "the painted cursor" shows_expected_colours
mkdir -p "$shots"
convert "xwd:$work/shot.xwd" "png:$shots/curedit.png"

# Enter writes the record at once; the next cursor starts blank, in white
# at the centre, whatever the last one used.
xdotool key Return
wait_until "the first record" file_size_is "$data/IFILES/cursor.if0" 270
xdotool key Return space Return
wait_until "the third record" file_size_is "$data/IFILES/cursor.if0" 540
xdotool key Escape
finish_curedit
[ "$status" -eq 0 ] || fail "exit status $status after Esc: $(cat "$curedit_stderr")"

dialog="THE FILE 'CURSOR.IF0' ALREADY EXIST !!\n\n\n\n0:EXIT\n\n1:ERASE LAST FILE AND CONTINUE"
dialog+="\n\n2:KEEP LAST FILE AND ADD CURSORS\n\nYOUR CHOICE: "
# shellcheck disable=SC2059
printf "$dialog\n" >"$work/expected"
cmp "$work/stdout" "$work/expected" || fail "standard output: $(od -c "$work/stdout")"
[ "$(head -c 135 "$data/IFILES/cursor.if0")" = "$(head -c 135 /dev/zero | tr '\0' 'Z')" ] ||
  fail "the old record changed"
[ "$(record_picture "$data/IFILES/cursor.if0" 1)" = "$(printf '%s\n' "${rows[@]}")" ] ||
  fail "first cursor reads
$(record_picture "$data/IFILES/cursor.if0" 1)"
blank=$(printf '...............\n%.0s' {1..15})
[ "$(record_picture "$data/IFILES/cursor.if0" 2)" = "$blank" ] || fail "second cursor not blank"
centre=$(record_picture "$data/IFILES/cursor.if0" 3)
[ "$(echo "$centre" | sed -n 8p)" = ".......5......." ] || fail "third cursor reads
$centre"
[ "$(echo "$centre" | grep -c 5)" -eq 1 ] || fail "third cursor has more than its centre"

# 2. SIGTERM, and SIGINT with answer 1, end like Esc: every accepted
# cursor is in the file, the one being painted is not. Not under wine
# (CUREDIT_WINDOW_TEST_UNDER_WINE=1): Windows programs get no POSIX
# signals, and wine ends the whole process on SIGTERM.
under_wine=${CUREDIT_WINDOW_TEST_UNDER_WINE:-0}
signals="TERM INT CTRL-C"
[ "$under_wine" = 1 ] && signals=""
for signal in $signals; do
  rm -rf "$data"
  mkdir -p "$data/IFILES"
  if [ "$signal" = INT ]; then
    file="$data/IFILES/CURSOR.IF0"
    head -c 1000 /dev/zero >"$file"
    answer="1"
    # shellcheck disable=SC2059
    printf "$dialog\n" >"$work/expected"
  else
    file="$data/IFILES/cursor.if0"
    answer=""
    printf '\n' >"$work/expected"
  fi
  start_curedit "$data" "$answer"
  xdotool key 3 space Return Down space
  wait_until "the record before SIG$signal" file_size_is "$file" 135
  wait_until "the cell being painted" shows_colour 17 18 "255 255 255"
  if [ "$signal" = CTRL-C ]; then
    xdotool key ctrl+c
  else
    kill -"$signal" "$curedit_pid"
  fi
  finish_curedit
  [ "$status" -eq 0 ] || fail "exit status $status after SIG$signal: $(cat "$curedit_stderr")"
  cmp "$work/stdout" "$work/expected" || fail "standard output after SIG$signal: $(od -c "$work/stdout")"
  [ "$(ls "$data/IFILES")" = "$(basename "$file")" ] || fail "files: $(ls "$data/IFILES")"
  file_size_is "$file" 135 || fail "file after SIG$signal is $(stat -c %s "$file") bytes"
  [ "$(record_picture "$file" 0 | sed -n 8p)" = ".......3......." ] ||
    fail "record after SIG$signal"
done

# Parts 3 and 4 need the POSIX file layer (advisory locks, a file size
# limit): not under wine.
if [ "$under_wine" != 1 ]; then

# 3. Two editors on one file, their Enters taking turns: every accepted
# cursor of each ends in the file as a whole record. The first creates the
# file; the second finds it and adds to it (answer 2). The cells are moved
# to with the keypad's arrows (NumLock is off).
rm -rf "$data"
mkdir -p "$data/IFILES"
file="$data/IFILES/cursor.if0"
start_curedit "$data" ""
first_pid=$curedit_pid first_window=$window first_stderr=$curedit_stderr
mv "$work/stdout" "$work/first_stdout"
wait_until "the first editor's file" test -f "$file"
xdotool key KP_Up KP_Left space Return
wait_until "the first editor's first record" file_size_is "$file" 135
start_curedit "$data" "2"
second_pid=$curedit_pid second_window=$window
xdotool key KP_Down KP_Right 3 space Return
wait_until "the second editor's first record" file_size_is "$file" 270
focus "$first_window"
xdotool key space Return
wait_until "the first editor's second record" file_size_is "$file" 405
focus "$second_window"
xdotool key Return
wait_until "the second editor's second record" file_size_is "$file" 540
xdotool key ctrl+c
curedit_pid=$second_pid finish_curedit
[ "$status" -eq 0 ] || fail "second editor's exit status $status: $(cat "$curedit_stderr")"
focus "$first_window"
xdotool key Escape
curedit_pid=$first_pid finish_curedit
[ "$status" -eq 0 ] || fail "first editor's exit status $status: $(cat "$first_stderr")"
expected_rows=(6 "......5........" 8 "........3......" 7 ".......5.......")
for record in 0 1 2; do
  picture=$(record_picture "$file" "$record")
  row=${expected_rows[2 * record]}
  [ "$(echo "$picture" | sed -n "$((row + 1))p")" = "${expected_rows[2 * record + 1]}" ] &&
    [ "$(echo "$picture" | grep -c '[0-5]')" -eq 1 ] || fail "record $record reads
$picture"
done
[ "$(record_picture "$file" 3)" = "$blank" ] || fail "record 3 not blank"
file_size_is "$file" 540 || fail "two editors left $(stat -c %s "$file") bytes"

# 4. A file size limit of 1024 bytes (ulimit -f 1): seven records fit, the
# eighth would not. It is cut off again and curedit ends with the file
# error, leaving a whole number of records.
rm -rf "$data"
mkdir -p "$data/IFILES"
start_curedit "$data" "" 1
xdotool key --delay 20 Return Return Return Return Return Return Return
wait_until "seven records" file_size_is "$file" 945
xdotool key Return
finish_curedit
[ "$status" -eq 1 ] || fail "exit status $status at the file size limit: $(cat "$curedit_stderr")"
printf "ERROR WITH THE FILE 'CURSOR.IF0'\nCannot write IFILES\\\\cursor.if0 (File too large)\n" \
  >"$work/expected"
cmp "$work/stdout" "$work/expected" || fail "standard output at the limit: $(od -c "$work/stdout")"
file_size_is "$file" 945 || fail "file at the limit is $(stat -c %s "$file") bytes"

# 5. The file removed while curedit runs: the next cursor goes to a new file
# of that name; a backup moved into its place: the cursor after that goes to
# its end. None goes to a file that nobody sees any more.
rm -rf "$data"
mkdir -p "$data/IFILES"
start_curedit "$data" ""
xdotool key Return
wait_until "the first record" file_size_is "$file" 135
rm "$file"
xdotool key Return
wait_until "a new file with the second record" file_size_is "$file" 135
head -c 270 /dev/zero >"$data/IFILES/backup"
mv "$data/IFILES/backup" "$file"
xdotool key Return
wait_until "the third record behind the backup" file_size_is "$file" 405
xdotool key Escape
finish_curedit
[ "$status" -eq 0 ] || fail "exit status $status after the file was replaced: $(cat "$curedit_stderr")"
[ "$(record_picture "$file" 2)" = "$blank" ] || fail "the third record is not the blank cursor"

echo "curedit window: 3 cursors added; SIGTERM, SIGINT and Ctrl-C end like Esc;" \
  "two editors keep each other's records; the size limit tears no record;" \
  "a removed or replaced file gets the next cursors; 1 passed, 0 failed"
exit 0
fi

echo "curedit window under wine: 3 cursors added; 1 passed, 0 failed"
