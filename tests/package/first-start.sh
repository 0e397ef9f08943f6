#!/bin/bash
# Run as a new user with an empty home, with the package installed: starts the program from its
# menu entry's Exec line under Xvfb and openbox, checks that the sample forms were copied into
# the user's data folder and that a preview can be saved as a picture, closes the window, then
# prints the sample CSV with tobaro-print into a PDF. Screenshots go to the folder $1.
set -euo pipefail
shots=$1
data=$HOME/.local/share/Tobaro_RH
main_title='トバロ 領収書/配送伝票 印字 for PLQプリンタ'

fail() { echo "first start: $*" >&2; exit 1; }
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT

# A display of its own: Xvfb picks a free number and writes it to fd 3.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [[ -s $display_file ]] && break; sleep 0.1; done
[[ -s $display_file ]] || fail "Xvfb did not start"
export DISPLAY=:$(head -1 "$display_file")
openbox >/dev/null 2>&1 &
pids+=($!)
# A window mapped while the window manager is still starting may never be shown.
for _ in $(seq 100); do xdotool search --name '^Openbox$' >/dev/null 2>&1 && break; sleep 0.1; done

# The menu entry's command, without its field codes.
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/jp.tobaro.TobaroRH.desktop | head -1)
read -ra command <<<"${exec_line//%[fFuUick]/}"
"${command[@]}" >"$shots/program.log" 2>&1 &
app=$!
pids+=($app)

# Message boxes (the note about the copied forms first) are answered until the window is up.
boxes=0
window=
for _ in $(seq 300); do
  kill -0 "$app" 2>/dev/null || fail "the program ended: $(cat "$shots/program.log")"
  window=$(xdotool search --onlyvisible --name "^${main_title}\$" 2>/dev/null | head -1 || true)
  [[ -n $window ]] && break
  box=$(xdotool search --onlyvisible --name '^Tobaro_RH$' 2>/dev/null | head -1 || true)
  if [[ -n $box ]]; then
    sleep 0.5
    boxes=$((boxes + 1))
    import -window root "$shots/box-$boxes.png"
    xdotool windowactivate --sync "$box" key Return
  fi
  sleep 0.2
done
[[ -n $window ]] || fail "the main window did not appear"
((boxes >= 1)) || fail "no note said that the forms were copied"
sleep 1
import -window root "$shots/window.png"

[[ -f $data/DirList.txt ]] || fail "no paper list in $data"
forms=$(find "$data/forms" -name '*.jpg' | wc -l)
((forms == 4)) || fail "$forms scans in $data/forms, 4 expected"

# File > 画像保存 (the fifth item) saves the preview under the proposed name.
xdotool windowactivate --sync "$window"
xdotool key --delay 150 alt+f Down Down Down Down Return
saved=
for _ in $(seq 50); do
  dialog=$(xdotool search --onlyvisible --name '.' 2>/dev/null | while read -r w; do
    name=$(xdotool getwindowname "$w")
    [[ $name != "$main_title" && $name != Form2 && -n $name ]] && echo "$w"
  done | head -1 || true)
  [[ -n $dialog ]] && break
  sleep 0.2
done
[[ -n $dialog ]] || fail "no save dialog for the picture"
sleep 0.5
import -window root "$shots/save-dialog.png"
xdotool windowactivate --sync "$dialog" key Return
for _ in $(seq 50); do
  saved=$(find "$data/SavePict" -name '*.jpg' 2>/dev/null | head -1)
  [[ -n $saved ]] && break
  sleep 0.2
done
[[ -n $saved ]] || fail "no picture saved in $data/SavePict"
size=$(identify -format '%wx%h' "$saved")
scan=$(identify -format '%wx%h' "$(sed -n 1p "$data/DirList.txt" | cut -d, -f3 | sed "s|^|$data/|")")
[[ $size == "$scan" ]] || fail "the saved preview is $size, its paper's scan $scan"
cp "$saved" "$shots/preview.jpg"

# Closing the window keeps the settings in the user's configuration folder.
xdotool windowactivate --sync "$window" key alt+F4
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.2; done
kill -0 "$app" 2>/dev/null && fail "the program did not end on closing its window"
[[ -f $HOME/.config/Tobaro_RH/Tobaro_RH.ini ]] || fail "no settings in ~/.config/Tobaro_RH"

# tobaro-print in a folder without a paper list uses the user's forms.
cd "$HOME"
tobaro-print /usr/share/doc/tobaro-rh/examples/sample-delivery.csv --pdf "$HOME/slips.pdf" 2>"$shots/tobaro-print.log" ||
  fail "tobaro-print failed: $(cat "$shots/tobaro-print.log")"
pages=$(pdfinfo "$HOME/slips.pdf" | sed -n 's/^Pages: *//p')
rows=$(($(grep -c '' /usr/share/doc/tobaro-rh/examples/sample-delivery.csv) - 1))
((pages == rows)) || fail "$pages pages for $rows rows"

# The installed postcode index fills an empty address.
paper=$(sed -n 2p /usr/share/doc/tobaro-rh/examples/sample-delivery.csv | cut -d, -f1)
printf '用紙,お届け先 郵便番号,お届け先 氏名\n%s,6048001,山田 太郎\n' "$paper" >"$HOME/fill.csv"
tobaro-print "$HOME/fill.csv" --fill-address --pdf "$HOME/fill.pdf" 2>>"$shots/tobaro-print.log" ||
  fail "tobaro-print --fill-address failed: $(cat "$shots/tobaro-print.log")"
pdftotext "$HOME/fill.pdf" - | grep -q '京都府京都市中京区' || fail "the installed postcode index filled no address"
echo "first start: $boxes message box(es), $forms forms copied, preview $size saved, $pages PDF pages"
