#!/usr/bin/env bash
# Takes the screenshots that the README shows. Installs what it needs, builds
# the program, starts it on a virtual X screen (Xvfb) under the openbox window
# manager from a fresh application folder, walks it as a user would (login,
# main menu, each settings and conversion window, a finished text import, the
# rejected rows, the diskette and the printed detail list) and saves the
# pictures as PNG files in docs/screenshots/.
#
#   bash scripts/screenshots.sh            # 96 dots per inch
#   DPI=120 bash scripts/screenshots.sh    # fonts at 120 dots per inch, into docs/screenshots/120dpi/
#
# The keys and clicks are sent with xdotool; each step waits for the window it
# expects, so a slow machine only takes longer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dpi=${DPI:-96}
out="$root/docs/screenshots"
[ "$dpi" != 96 ] && out="$out/${dpi}dpi"

# ---- what the screenshots need, beside the packages of the build ----------
"$root/scripts/setup.sh" "$root/scripts/packages.txt" "$root/scripts/screenshot-packages.txt"
"$root/scripts/build.sh" >/dev/null

# ---- a fresh application folder with sample settings and a sample file ----
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
app="$work/app"
mkdir -p "$app" "$work/medium/BANK-DISK"
cp "$root/build/app/zivozo" "$app/"
"$root/build/zivozo_appinit" "$app"

big5() { iconv -f UTF-8 -t BIG5 | sed 's/$/\r/'; }
# Text positions: note 1-7, due date 8-14, payer 15-28, amount 29-40, 角分
# 41-42, bank code 43-49, remark from byte 51.
printf '%s\n' '[LDB]' '項目1 = 1' '項目2 = 8' '項目3 = 15' '項目4 = 8' '項目5 = 15' '項目6 = 29' \
  '項目7 = 29' '項目8 = 41' '項目9 = 41' '項目10 = 43' '項目11 = 43' '項目12 = 50' '項目13 = 51' \
  '項目14 = 71' '' | big5 >"$app/scldata1.ini"
printf '%s\n' '[LDB]' '項目1 = A' '項目2 = B' '項目3 = C' '項目4 = D' '項目5 = ' '項目6 = E' '項目7 = F' '' \
  | big5 >"$app/scldata.ini"
printf '%s\n' \
  '0001234115123100012345678901000000001500050040018 三月貨款' \
  '0001235115123100012345678902000000012800000040018 四月貨款' \
  '0001236115123100012345678903000000000900500040018' \
  'AB12   115123100012345678901000000002500000040018' \
  '0001237115133100012345678904000000003000000040018 日期有誤' \
  '0001238115123100012345678905000000004200000050012 運費' \
  | big5 >"$app/transfile/notes.txt"

# ---- the screen, the window manager and the program ------------------------
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -dpi "$dpi" -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.2; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
export QT_QPA_PLATFORM=xcb LANG=C.UTF-8
if [ "$dpi" != 96 ]; then
  # The fonts at the screen's resolution over positions laid out at 96.
  export QT_ENABLE_HIGHDPI_SCALING=0 QT_FONT_DPI=$dpi
fi
"$app/zivozo" >"$work/zivozo.log" 2>&1 &
pids+=($!)

mkdir -p "$out"

# Waits for a visible window whose title is exactly $1; prints its id.
window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1) && [ -n "$id" ] && {
      echo "$id"
      return
    }
    sleep 0.2
  done
  echo "no window titled $1" >&2
  exit 1
}

# Waits until the active window is titled $1 and is not window $2 (a box
# may carry the title of the window it stands over); prints its id.
active() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool getactivewindow 2>/dev/null) || id=""
    if [ -n "$id" ] && [ "$id" != "${2:-}" ] && [ "$(xdotool getwindowname "$id")" = "$1" ]; then
      echo "$id"
      return
    fi
    sleep 0.2
  done
  echo "no active window titled $1 (the active one: $(xdotool getactivewindow getwindowname 2>&1))" >&2
  exit 1
}

# The rectangle x y w h of a window with its frame, on the screen.
frame() {
  local info x y w h l r t b
  info=$(xwininfo -id "$1")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/.*Width: *//p' <<<"$info")
  h=$(sed -n 's/.*Height: *//p' <<<"$info")
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g; s/.*not found.*/0 0 0 0/')
  echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}

# The menus of the program open now: its windows that stand directly on the
# screen without a frame of the window manager.
popups() {
  xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) "zivozo": ("zivozo" "zivozo") *\([0-9]*\)x\([0-9]*\)+.*/\1 \2 \3/p' \
    | while read -r id w h; do
      ((w > 3 && h > 3)) && xwininfo -id "$id" | grep -q IsViewable && echo "$id"
    done | sort -u
}

# Saves the part of the screen that holds the given windows (and any menu
# open over them, `extra` pixels below) as $out/$1.png.
shot() {
  local name=$1 extra=0
  shift
  if [[ ${1:-} == +* ]]; then extra=${1#+}; shift; fi
  sleep 1
  local x0=100000 y0=100000 x1=0 y1=0 x y w h
  for id in "$@"; do
    read -r x y w h < <(frame "$id")
    ((x < x0)) && x0=$x
    ((y < y0)) && y0=$y
    ((x + w > x1)) && x1=$((x + w))
    ((y + h > y1)) && y1=$((y + h))
  done
  y1=$((y1 + extra))
  ((x0 < 0)) && x0=0
  ((y0 < 0)) && y0=0
  xwd -root -silent | xwdtopnm >"$work/screen.pnm" 2>/dev/null
  # A menu that is open shows in the grab of the screen as a black box: its
  # own picture is put in its place.
  local popup px py
  for popup in $(popups); do
    read -r px py _ < <(frame "$popup")
    xwd -id "$popup" -silent | xwdtopnm 2>/dev/null >"$work/popup.pnm"
    pnmpaste "$work/popup.pnm" "$px" "$py" "$work/screen.pnm" >"$work/pasted.pnm" && mv "$work/pasted.pnm" "$work/screen.pnm"
  done
  # The windows' own pictures over the grab of the screen: a window that has
  # just appeared may not be in the screen's picture yet.
  for id in "$@"; do
    read -r px py < <(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left [XY]: *//p' | paste -sd' ')
    xwd -id "$id" -silent | xwdtopnm 2>/dev/null >"$work/window.pnm"
    pnmpaste "$work/window.pnm" "$px" "$py" "$work/screen.pnm" >"$work/pasted.pnm" && mv "$work/pasted.pnm" "$work/screen.pnm"
  done
  pnmcut -left $x0 -top $y0 -width $((x1 - x0)) -height $((y1 - y0)) "$work/screen.pnm" \
    | pnmquant 256 2>/dev/null | pnmtopng -compression 9 >"$out/$name.png"
  echo "saved $out/$name.png"
}

key() { xdotool key --clearmodifiers "$@"; sleep 0.3; }
type_text() { xdotool type --delay 40 "$1"; sleep 0.2; }
# Clicks the point given in twips (1/1440 inch, as the windows are laid out)
# inside window $1: at 96 dots per inch 15 twips make a pixel.
click_twips() {
  local px=$((($2 * dpi + 720) / 1440)) py=$((($3 * dpi + 720) / 1440))
  xdotool mousemove --window "$1" "$px" "$py" click 1
  sleep 0.4
}
# Opens the menu bar of window $1 at its first menu, moves right $2 menus and
# chooses item $3 of that menu. A menu opened by a click has no item marked
# yet; one reached with Right has its first item marked.
menu() {
  local downs=$3
  active "Veltrona-託收票據轉檔系統" >/dev/null
  xdotool mousemove --window "$1" 30 8 click 1
  sleep 0.4
  for _ in $(seq "$2"); do key Right; done
  [ "$2" -gt 0 ] && downs=$(($3 - 1))
  for _ in $(seq "$downs"); do key Down; done
  key Return
}

# ---- login ---------------------------------------------------------------
login=$(window "託收票據轉檔系統")
xdotool windowactivate --sync "$login"
type_text ADMIN
key Return
type_text 1234
shot 01-login "$login"
key Return

# ---- main menu -----------------------------------------------------------
main=$(window "Veltrona-託收票據轉檔系統")
xdotool windowactivate --sync "$main"
xdotool mousemove --window "$main" 30 8 click 1
sleep 0.4
key Down
shot 02-main-menu "$main"
key Escape
key Escape

# Opens the window of menu $1, item $2, titled $3, saves it as $4 and closes it.
look_at() {
  menu "$main" "$1" "$2"
  shot "$4" "$(window "$3")"
  key Escape
}

# ---- the settings windows and the Excel conversion window -------------------
look_at 0 1 "EXCEL欄位對照表" 03-excel-columns
look_at 0 2 "EXCEL轉檔" 04-excel-conversion
look_at 1 1 "設定文字擷取位置" 05-text-positions

# ---- a text import, its rejected rows, the diskette and the detail list ----
menu "$main" 1 2
text=$(window "文字檔轉檔")
click_twips "$text" 2400 640 # 託收帳號
type_text 12345678903
click_twips "$text" 727 3127 # 開啟檔案
dialog=$(active "開啟檔案")
type_text notes.txt
key Return
click_twips "$text" 2167 3127 # 讀入檔案
active "文字檔轉檔" "$text" >/dev/null # 讀入檔案完成!
key Return
shot 06-text-conversion "$text"

click_twips "$text" 5767 1950 # 顯示錯誤筆數
errors=$(active "錯誤訊息")
shot 07-rejected-rows "$errors"
key Escape

# The drive list: no removable medium here, so a folder stands for one.
click_twips "$text" 4807 3127
key Return
active "選擇存放 BC7 的磁碟或資料夾" >/dev/null
type_text "$work/medium/BANK-DISK"
key Return
sleep 0.5
click_twips "$text" 3607 3127 # 製作磁片(BC7)
written=$(active "託收票據系統" "$text")
shot 08-diskette-written "$text" "$written"
key Return
question=$(active "託收票據系統" "$written")
key Return # print the detail list: without a printer it becomes dskdtl.pdf
active "託收票據系統" "$question" >/dev/null # where the list was saved
# Any further message (a fault the check of the written file found) is closed too.
for _ in 1 2 3; do
  [ "$(xdotool getactivewindow getwindowname)" = "託收票據系統" ] || break
  key Return
  sleep 0.5
done
active "文字檔轉檔" >/dev/null
# The top of the first A3 page, where the list stands.
pdftoppm -png -r 60 -f 1 -l 1 -x 0 -y 0 -W 702 -H 330 -singlefile "$app/dskdtl.pdf" "$work/list"
pngtopnm "$work/list.png" | pnmquant 64 2>/dev/null | pnmtopng -compression 9 >"$out/09-detail-list.png"
echo "saved $out/09-detail-list.png"
key Escape

# ---- the password change ---------------------------------------------------
look_at 2 1 "更改密碼" 10-password-change
