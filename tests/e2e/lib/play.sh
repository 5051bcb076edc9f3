# Shared by the scripts that play the real program from the keyboard: a
# scratch copy of the program folder ($folder inside $work), the display with
# its window manager, the end that removes both, and the small helpers of
# play. Source it with $program and $shots set, then call play_begin with the
# name of the screenshot a failure leaves in $shots; the program's process id
# goes in $pid and its output in $work/out.log.
source "$(dirname "${BASH_SOURCE[0]}")/display.sh"

play_begin() {  # failure screenshot name
  play_failure_shot=$1
  work=$(mktemp -d)
  folder=$work/pexo
  mkdir "$folder"
  local f
  for f in pexo_oxep libhelp.so DEF INI HLP; do cp -r "$program/$f" "$folder/"; done
  start_display
  start_window_manager
  pid=""
  trap play_end EXIT
}

play_end() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
  stop_display
  rm -rf "$work"
}

fail() {
  echo "FAIL: $1" >&2
  import -window root "$shots/$play_failure_shot.png" 2>/dev/null || true
  exit 1
}
alive() { kill -0 "$pid" 2>/dev/null || { cat "$work/out.log" >&2; fail "the program ended during: $1"; }; }
keys() { xdotool key --delay 120 "$@"; sleep 0.4; }

# Waits up to 10 s for a dialog over the main window $window ($1 names it in
# a failure).
await_dialog() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --class pexo_oxep 2>/dev/null | grep -qvx "$window" && { sleep 0.3; return 0; }
    sleep 0.1
  done
  fail "no $1"
}

# File -> Save game under the name $1 (into the folder $2, by default the
# copy's $folder/SAV), then the saved game's solution and revealed cells, row
# by row: sets $saved, $solution (25 digits) and $givens (25 of 0 and 1).
save_and_read_solution() {
  keys alt+s u
  await_dialog "save dialog"
  xdotool type --delay 40 "$1"
  keys Return
  alive "saving"
  saved=$(find "${2:-$folder/SAV}" -iname "$1*" -print -quit)
  [ -n "$saved" ] || fail "the game was not saved"
  read -r solution givens < <(python3 - "$saved" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
print("".join(str(b) for b in data[9065:9090]), "".join("1" if b else "0" for b in data[8784:8809]))
PY
  )
  [[ $solution =~ ^[1-5]{25}$ ]] || fail "no solution in the saved game: $solution"
}
