#!/usr/bin/env bash
# Packs the build's own binaries as scripts/package.sh does and checks the package as a Debian
# desktop takes it: the archive checker, the desktop entry and AppStream validators, exactly the
# files the program needs, the MIME database built from its type, and the program started from the
# extracted package the way a double-click on an assignment starts it.
#
# Usage: check_package.sh <source dir> <build dir> <MIME probe>
set -uo pipefail
SRC=$1
BUILD=$2
PROBE=$3
WORK=$BUILD/package-check
rm -rf "$WORK"
mkdir -p "$WORK"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
step_start=$(date +%s.%N)
step() {
  local now
  now=$(date +%s.%N)
  awk -v a="$step_start" -v b="$now" -v what="$1" 'BEGIN { printf "%6.1f s  %s\n", b - a, what }'
  step_start=$now
}

# The sanitized build reports leaks of the libraries it starts, as every test of it does.
export LSAN_OPTIONS="suppressions=$SRC/tests/lsan.supp:print_suppressions=0"

# 1. The package builds.
out=$(bash "$SRC/scripts/package.sh" --build-dir "$BUILD" --out "$WORK/deb") || { echo "FAIL: package.sh"; exit 1; }
debs=("$out"/*.deb)
if [[ ${#debs[@]} -ne 1 || ! -f "${debs[0]}" ]]; then
  echo "FAIL: package.sh made no single package in $out"
  exit 1
fi
deb=${debs[0]}
step "package built: $(basename "$deb")"

# 2. No error from the archive checker.
lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' | tee "$WORK/lintian.txt"
[[ ${PIPESTATUS[0]} -eq 0 ]] || fail "lintian reports an error"
step "lintian"

# 3. The control data: a maintainer, a description, and the libraries read from the binary.
control=$(dpkg-deb -f "$deb" Package Maintainer Description Depends Section)
for field in 'Maintainer: .*<.*@.*>' 'Description: .+' 'Section: education' 'Depends: .*libqt5widgets5' \
  'Depends: .*libc6' 'Depends: .*xdg-utils' 'Depends: .*fonts-liberation2'; do
  grep -Eq "^$field" <<<"$control" || fail "the control data has no line like \"$field\""
done

# 4. Extracted into an empty folder: the program and what the desktop reads, nothing else.
ROOT=$WORK/root
mkdir -p "$ROOT"
dpkg-deb -x "$deb" "$ROOT" || fail "dpkg-deb cannot extract the package"
(cd "$ROOT" && find . -not -type d | sed 's|^\./||' | sort) >"$WORK/files.txt"
expected="usr/bin/duveri-raz-iduzedo
usr/share/applications/com.revavovivova.duveri-raz-iduzedo.desktop
usr/share/doc/duveri-raz-iduzedo/changelog.gz
usr/share/doc/duveri-raz-iduzedo/copyright"
for size in 128 16 22 24 256 32 48 64; do
  expected+=$'\n'"usr/share/icons/hicolor/${size}x${size}/apps/duveri-raz-iduzedo.png"
done
expected+="
usr/share/icons/hicolor/scalable/apps/duveri-raz-iduzedo.svg
usr/share/man/man1/duveri-raz-iduzedo.1.gz
usr/share/metainfo/com.revavovivova.duveri-raz-iduzedo.metainfo.xml
usr/share/mime/packages/duveri-raz-iduzedo.xml"
if ! diff -u <(sort <<<"$expected") "$WORK/files.txt"; then
  fail "the package holds other files than the program's (- missing, + not the program's)"
fi
program=$ROOT/usr/bin/duveri-raz-iduzedo
if readelf -d "$program" | grep -Eq 'R(UN)?PATH'; then
  fail "the installed program looks for libraries in the build: $(readelf -d "$program" | grep -E 'R(UN)?PATH')"
fi
step "contents"

# 5. The desktop entry, the AppStream record and the MIME type as installed, and their links.
desktop=$ROOT/usr/share/applications/com.revavovivova.duveri-raz-iduzedo.desktop
mimexml=$ROOT/usr/share/mime/packages/duveri-raz-iduzedo.xml
report=$(desktop-file-validate "$desktop" 2>&1) && [[ -z "$report" ]] || fail "desktop-file-validate: $report"
appstreamcli validate --no-net --pedantic "$ROOT"/usr/share/metainfo/*.xml || fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$ROOT" || fail "appstreamcli validate-tree"
xmllint --noout "$mimexml" || fail "the MIME XML is not well formed"
entry() { sed -n "s/^$1=//p" "$desktop"; }
type=$(xmllint --xpath 'string(//*[local-name()="mime-type"]/@type)' "$mimexml")
[[ "$(entry MimeType)" == "$type;" ]] || fail "the desktop entry's MimeType \"$(entry MimeType)\" is not the type \"$type\""
launchable=$(xmllint --xpath 'string(//launchable[@type="desktop-id"])' "$ROOT"/usr/share/metainfo/*.xml)
[[ "$launchable" == "$(basename "$desktop")" ]] || fail "the AppStream record launches \"$launchable\", not the desktop entry"
[[ -n "$(entry Name)" && -n "$(entry Comment)" ]] || fail "the desktop entry has no Name or no Comment"
[[ ";$(entry Categories)" == *';Education;'* && ";$(entry Categories)" == *';Math;'* ]] \
  || fail "the desktop entry is not under Education and Math: $(entry Categories)"
[[ "$(entry Exec)" == *' %f' ]] || fail "the desktop entry's Exec \"$(entry Exec)\" takes no file"
for dir in "$ROOT"/usr/share/icons/hicolor/*x*/apps; do
  size=$(basename "$(dirname "$dir")")
  icon=$dir/$(entry Icon).png
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [[ "${w}x${h}" == "$size" ]] || fail "$icon is ${w}x${h}, not $size"
done
[[ -f "$ROOT/usr/share/icons/hicolor/scalable/apps/$(entry Icon).svg" ]] || fail "no scalable icon named $(entry Icon)"
step "desktop entry, AppStream, MIME XML, icons"

# 6. The MIME database built from the package's XML names assignments by name and by first bytes.
DATA=$WORK/mime-data
mkdir -p "$DATA/mime/packages" "$WORK/empty"
cp "$mimexml" "$DATA/mime/packages/"
warnings=$(XDG_DATA_DIRS="$DATA" XDG_DATA_HOME="$WORK/empty" update-mime-database "$DATA/mime" 2>&1) && [[ -z "$warnings" ]] || fail "update-mime-database: $warnings"
FILES=$WORK/files
mkdir -p "$FILES"
cp "$SRC/tests/package/assignment.zt-qmr" "$FILES/Fractions quiz.zt-qmr"
cp "$SRC/tests/package/assignment.zt-qmr" "$FILES/renamed assignment"
head -c 4 "$SRC/tests/package/assignment.zt-qmr" >"$FILES/first magic only"
head -c 200 /dev/zero >>"$FILES/first magic only"
cp "$ROOT/usr/share/icons/hicolor/32x32/apps/duveri-raz-iduzedo.png" "$FILES/a picture"
names=("Fractions quiz.zt-qmr" "renamed assignment" "first magic only" "a picture")
wanted=("$type" "$type" "application/octet-stream" "image/png")
mapfile -t got < <(cd "$FILES" && XDG_DATA_DIRS="$DATA:/usr/share" XDG_DATA_HOME="$WORK/empty" "$PROBE" "${names[@]}")
for i in "${!names[@]}"; do
  [[ "${got[$i]:-}" == "${wanted[$i]}" ]] || fail "\"${names[$i]}\" is \"${got[$i]:-}\", not ${wanted[$i]}"
done
step "MIME database"

# 7. The program from the package, started as the desktop starts it for a double-clicked file.
start() { # <file> <name of the run>
  local home=$WORK/$2
  mkdir -p "$home/config/Reva Vovivova" "$home/data"
  mkdir -m 700 "$home/runtime"
  # No update check or notifications: no network here.
  printf '[Defaults]\nAuto%%20check%%20for%%20updates=0\nShowNotifications=0\n' \
    >"$home/config/Reva Vovivova/Duveri Raz-Iduzedo.conf"
  local exec
  exec=$(entry Exec)
  local -a command
  read -r -a command <<<"${exec% %f}"
  (cd "$home" && PATH="$ROOT/usr/bin:$PATH" HOME="$home" XDG_CONFIG_HOME="$home/config" \
    XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen \
    timeout 120 "${command[@]}" "$1" --screenshot="$home/window.png")
}
recent() { sed -n 's/^recentFiles=//p' "$WORK/$1/config/Reva Vovivova/Duveri Raz-Iduzedo.conf"; }
[[ "$(PATH="$ROOT/usr/bin:$PATH" command -v duveri-raz-iduzedo)" == "$program" ]] || fail "the desktop would not start the package's program"
start "$FILES/Fractions quiz.zt-qmr" opened || fail "the installed program did not end cleanly"
[[ -s "$WORK/opened/window.png" ]] || fail "the installed program showed no window"
[[ "$(recent opened)" == "$FILES/Fractions quiz.zt-qmr" ]] || fail "the assignment was not opened (recent files: $(recent opened))"
log="$WORK/opened/data/Reva Vovivova/Duveri Raz-Iduzedo/debug.log"
grep -q "Opening assignment passed as command line parameter" "$log" || fail "the program was not handed the file"
if grep -E '\((W|E)\) Loading' "$log" | grep -v 'Version 3 is unknown'; then
  fail "loading the assignment logged a warning"
fi
# A damaged file is not opened, so the check above tells an opened file from one that was not.
head -c 100 "$SRC/tests/package/assignment.zt-qmr" >"$FILES/damaged.zt-qmr"
start "$FILES/damaged.zt-qmr" damaged || fail "the installed program did not end cleanly on a damaged file"
[[ "$(recent damaged)" != *damaged.zt-qmr* ]] || fail "a damaged assignment counts as opened"
step "installed program opens an assignment"

if ((failures)); then
  echo "$failures package checks failed"
  exit 1
fi
# The extracted program is as large as the build's; the package stays for a look.
rm -rf "$ROOT"
echo "the package passes every check"
