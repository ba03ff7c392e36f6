#!/usr/bin/env bash
# The Windows build's tests under Wine, run by `bash scripts/windows.sh --test`
# as `windows-test.sh core|programs BUILD-FOLDER`:
#  1. core: every GoogleTest suite of the core built for Windows;
#  2. programs: bc7conv.exe on a text file, an .xlsx and an .xls workbook, its BC7,
#     dskdtl.txt and PDF compared with those of the Linux build on the same input;
#     zivozo.exe started on a virtual display: a screenshot of its login window
#     is saved as build-windows/login-window.png.
# Ends with "N passed, N failed" and a non-zero status when anything failed.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
mode=$1
out=$2
wine=/usr/lib/wine/wine64
work=$out/test-work/$mode
# WINEPREFIX, WINEPATH (the DLLs' folders) and the rest of Wine's settings come
# from scripts/windows.sh.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

passed=0
failed=0
pass() {
  passed=$((passed + 1))
  echo "PASS $*"
}
fail() {
  failed=$((failed + 1))
  echo "FAIL $*"
}

rm -rf "$work"
mkdir -p "$work"
"$wine" wineboot --init >/dev/null 2>&1 || true

# ---- the core's GoogleTest suites ---------------------------------------------
core_tests() {
  echo "== GoogleTest suites under Wine"
  while IFS= read -r exe; do
    name=$(basename "$exe" .exe)
    log=$work/$name.log
    (cd "$(dirname "$exe")" && "$wine" "$exe" --gtest_color=no) >"$log" 2>&1
    status=$?
    ok=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' "$log")
    bad=$(sed -n 's/^\[  FAILED  \] \([0-9]*\) test.*/\1/p' "$log")
    if [ "$status" -eq 0 ] && [ -n "$ok" ] && [ -z "$bad" ]; then
      pass "$name ($ok tests)"
    else
      fail "$name (exit $status, ${ok:-0} passed, ${bad:-?} failed; log $log)"
      grep '^\[  FAILED  \]' "$log" | head -20
    fi
  done < <(find "$out/tests" -name '*_tests.exe' | sort)
}

# ---- bc7conv.exe against the Linux bc7conv ------------------------------------
linux_app=$root/build/app
account=12345678903
big5() { iconv -f UTF-8 -t BIG5 | sed 's/$/\r/'; }

# A fresh application folder in $1 with the settings of both imports.
lay_out() {
  "$root/build/zivozo_appinit" "$1"
  printf '%s\n' '[LDB]' '項目1 = 1' '項目2 = 9' '項目3 = 17' '項目4 = 9' '項目5 = 16' '項目6 = 31' \
    '項目7 = 31' '項目8 = 44' '項目9 = 45' '項目10 = 47' '項目11 = 48' '項目12 = 55' '項目13 = 57' \
    '項目14 = 77' '' | big5 >"$1/scldata1.ini"
  printf '%s\n' '[LDB]' '項目1 = A' '項目2 = B' '項目3 = C' '項目4 = D' '項目5 = ' '項目6 = E' \
    '項目7 = ' '' | big5 >"$1/scldata.ini"
  mkdir -p "$1/medium"
}

# The column mapping of the tests' fixture workbook (its sheet 乙表), for the
# .xls and .ods saved by LibreOffice.
map_fixture_columns() {
  printf '%s\n' '[LDB]' '項目1 = A' '項目2 = B' '項目3 = C' '項目4 = D' '項目5 = E' '項目6 = A' \
    '項目7 = E' '' | big5 >"$1/scldata.ini"
}

# The inputs: a fixed-position Big5 text file, an .xlsx made here and the .xls
# fixture of the tests.
inputs=$work/inputs
make_inputs() {
  mkdir -p "$inputs"
  printf '%s\n' \
    '0001234 1151231 12345678901234 000000001500 50 0040018 第一筆' \
    'AB12    1151231 12345678901234 000000002000 00 0040018' \
    '0001236 1151231 12345678901234 000000000001 00 0040018 末筆　全形' | big5 >"$inputs/notes.txt"
  python3 - "$inputs/notes.xlsx" <<'EOF'
import sys, zipfile
from xml.sax.saxutils import escape
rows = [["票據號碼", "到期日", "付款人帳號", "金額", "付款行代號"],
        ["0001234", "1151231", "12345678901234", "1,500", "0040018"],
        ["AB12", "1151231", "12345678901234", "2000", "0040018"],
        ["0001236", "1151231", "12345678901234", "1", "0040018"]]
strings = [s for row in rows for s in row]
cells = "".join(
    "<row r=\"%d\">%s</row>" % (r + 1, "".join(
        "<c r=\"%s%d\" t=\"s\"><v>%d</v></c>" % ("ABCDE"[c], r + 1, r * 5 + c) for c in range(5)))
    for r in range(len(rows)))
ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
files = {
    "[Content_Types].xml": '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>',
    "_rels/.rels": '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="%s/officeDocument" Target="xl/workbook.xml"/></Relationships>' % rel,
    "xl/workbook.xml": '<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="票據" sheetId="1" r:id="rId1"/></sheets></workbook>' % (ns, rel),
    "xl/_rels/workbook.xml.rels": '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="%s/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="%s/sharedStrings" Target="sharedStrings.xml"/></Relationships>' % (rel, rel),
    "xl/worksheets/sheet1.xml": '<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="%s"><sheetData>%s</sheetData></worksheet>' % (ns, cells),
    "xl/sharedStrings.xml": '<?xml version="1.0" encoding="UTF-8"?><sst xmlns="%s" count="%d" uniqueCount="%d">%s</sst>' % (ns, len(strings), len(strings), "".join("<si><t>%s</t></si>" % escape(s) for s in strings)),
}
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for name, text in files.items():
        z.writestr(name, text)
EOF
cp "$root/tests/excel/fixtures/notes-libreoffice.xls" "$inputs/notes.xls"
cp "$root/tests/excel/fixtures/notes-libreoffice.ods" "$inputs/notes.ods"
}

# Runs one conversion ($1: a name; the rest: bc7conv's arguments after the
# application folder's) with both builds, each in an application folder of its
# own, and compares what they wrote.
compare_conversion() {
  local name=$1
  shift
  local lin=$work/linux-$name win=$work/windows-$name
  lay_out "$lin"
  lay_out "$win"
  if [ -n "${FIXTURE_COLUMNS:-}" ]; then
    map_fixture_columns "$lin"
    map_fixture_columns "$win"
  fi
  cp "$inputs/notes.txt" "$lin/transfile/"
  cp "$inputs/notes.txt" "$win/transfile/"
  (env -u DISPLAY "$linux_app/bc7conv" "$@" --app-dir "$lin" --medium "$lin/medium" \
    --report-pdf "$lin/report.pdf") >"$lin/stdout" 2>"$lin/stderr"
  local lin_status=$?
  local arg windows_args=()
  for arg in "$@"; do
    case "$arg" in /*) windows_args+=("$(windows_path "$arg")") ;; *) windows_args+=("$arg") ;; esac
  done
  QT_QPA_PLATFORM=offscreen "$wine" "$out/app/bc7conv.exe" "${windows_args[@]}" --app-dir "$(windows_path "$win")" \
    --medium "$(windows_path "$win/medium")" --report-pdf "$(windows_path "$win/report.pdf")" \
    >"$win/stdout" 2>"$win/stderr"
  local win_status=$?
  # A workbook whose import ends early must end the same way on both systems.
  if [ $lin_status -ne 0 ] && [ $lin_status = $win_status ] &&
    cmp -s "$lin/stderr" <(tr -d '\r' <"$win/stderr") &&
    [ ! -e "$lin/medium/BC7" ] && [ ! -e "$win/medium/BC7" ]; then
    pass "bc7conv $name: the same early end on both systems, no BC7 written ($(head -c 200 "$lin/stderr"))"
    return
  fi
  if [ $lin_status -ne 0 ] || [ $win_status -ne 0 ]; then
    fail "bc7conv $name: exit $lin_status on Linux, $win_status under Wine ($(head -c 300 "$win/stderr"))"
    return
  fi
  local file
  for file in medium/BC7 dskdtl.txt; do
    if [ -s "$lin/$file" ] && cmp -s "$lin/$file" "$win/$file"; then
      pass "bc7conv $name: $file byte for byte the same ($(stat -c %s "$lin/$file") bytes)"
    else
      fail "bc7conv $name: $file differs (diff $lin/$file $win/$file)"
    fi
  done
  # The last line names the PDF by its path, which each system writes its own way.
  if cmp -s <(grep -v 'report\.pdf' "$lin/stdout") <(tr -d '\r' <"$win/stdout" | grep -v 'report\.pdf'); then
    pass "bc7conv $name: the same output"
  else
    fail "bc7conv $name: output differs (diff $lin/stdout $win/stdout)"
  fi
  # A PDF holds its making time and the embedded fonts of each system, so
  # two builds compare by the text of their pages.
  if cmp -s "$lin/report.pdf" "$win/report.pdf"; then
    pass "bc7conv $name: report.pdf byte for byte the same"
  elif [ -s "$win/report.pdf" ] && pdftotext -layout "$lin/report.pdf" "$lin/report.txt" &&
    pdftotext -layout "$win/report.pdf" "$win/report.txt" &&
    cmp -s <(tr -s ' ' <"$lin/report.txt") <(tr -s ' ' <"$win/report.txt"); then
    # The fonts found differ, and with them the widths that pdftotext turns
    # into spaces: the words and lines must be the same.
    pass "bc7conv $name: report.pdf, the same text on its pages (pdftotext, runs of spaces aside)"
  else
    fail "bc7conv $name: report.pdf differs in its text (diff $lin/report.txt $win/report.txt)"
  fi
}

conversions() {
  echo "== bc7conv.exe under Wine against the Linux build"
  # The Linux build, as the reference.
  # Without the cross build's pkg-config folder, which would give it Windows libraries.
  env -u PKG_CONFIG_LIBDIR -u PKG_CONFIG_PATH bash "$root/scripts/build.sh" >"$work/linux-build.log" 2>&1 || fail "Linux build (log $work/linux-build.log)"
  make_inputs
  compare_conversion text text --account "$account" --file notes.txt
  compare_conversion xlsx excel --account "$account" --file "$inputs/notes.xlsx" --sheet 票據
  FIXTURE_COLUMNS=1 compare_conversion xls excel --account "$account" --file "$inputs/notes.xls" --sheet 乙表
  FIXTURE_COLUMNS=1 compare_conversion ods excel --account "$account" --file "$inputs/notes.ods" --sheet 乙表
}

# ---- the login window on a virtual display ------------------------------------
login_window() {
  echo "== zivozo.exe on a virtual display"
  display=:$((90 + RANDOM % 9))
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  sleep 2
  shot=$out/login-window.png
  rm -f "$shot"
  (cd "$out/app" && DISPLAY=$display "$wine" zivozo.exe >"$work/zivozo.log" 2>&1) &
  app=$!
  # The screen is black until a window is drawn on it; then a few seconds more
  # let the window finish painting.
  shown=0
  for _ in $(seq 1 40); do
    sleep 3
    DISPLAY=$display import -window root "$shot" 2>/dev/null || continue
    if [ "$(convert "$shot" -format '%[fx:standard_deviation>0.01]' info: 2>/dev/null)" = 1 ]; then
      shown=1
      sleep 5
      DISPLAY=$display import -window root "$shot" 2>/dev/null
      break
    fi
  done
  DISPLAY=$display xwininfo -root -tree >"$work/windows.txt" 2>&1 || true
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  wait "$app" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  if [ $shown = 1 ]; then
    pass "zivozo.exe shows its login window (screenshot $shot)"
  else
    fail "zivozo.exe showed no window within two minutes (log $work/zivozo.log)"
  fi

}

if [ "$mode" = core ]; then
  core_tests
else
  conversions
  login_window
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
