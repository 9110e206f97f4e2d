#!/bin/sh
# Runs a command on an X display of its own with a window manager
# (openbox) and another X program that takes the keyboard when asked (an
# xterm titled "OtherProgram"), in a Wine prefix of its own. The windows of
# the command's program (its last argument ending in .exe) are the window
# manager's to look after: Wine's "Managed" is on for that program alone,
# without decorations of the manager's (its frames are its own), as the
# other programs of the prefix keep the test display's settings.
# usage: with-window-manager.sh <prefix-dir> -- command [args...]
# Exits 77 (a skip) when openbox, xterm or xdotool is missing.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
prefix=${1:?usage: with-window-manager.sh <prefix-dir> -- command...}
shift
[ "${1:-}" = "--" ] && shift
for tool in Xvfb openbox xterm xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "with-window-manager: no $tool (tools/setup.sh installs it)"; exit 77; }
done

mkdir -p "$prefix"
own=$(cd "$prefix" && pwd)
app=""
for arg in "$@"; do
  case "$arg" in *.exe) app=$(basename "$arg") ;; esac
done
[ -n "$app" ] || { echo "with-window-manager: the command names no .exe" >&2; exit 2; }

xvfb="" wm="" other="" server=""
cleanup() {
  [ -z "$server" ] || WINEPREFIX="$own" wineserver -k >/dev/null 2>&1 || true
  for pid in $other $wm $xvfb; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

fifo=$(mktemp -u) && mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r num < "$fifo"; rm -f "$fifo"
export DISPLAY=":$num"

# Waits up to 20 s for a window that xdotool finds with the arguments.
wait_window() {
  i=0
  until xdotool search "$@" >/dev/null 2>&1; do
    i=$((i + 1))
    [ "$i" -lt 200 ] || { echo "with-window-manager: no window ($*) came" >&2; exit 1; }
    sleep 0.1
  done
}
openbox >/dev/null 2>&1 &
wm=$!
wait_window --class Openbox
xterm -geometry 40x10+800+500 -title OtherProgram >/dev/null 2>&1 &
other=$!
wait_window --name '^OtherProgram$'

server=1
"$top/tools/wineprefix.sh" --start-server "$own"
export WINEPREFIX="$own"
key="HKCU\\Software\\Wine\\AppDefaults\\$app\\X11 Driver"
wine reg add "$key" /v Managed /d Y /f >/dev/null 2>&1
wine reg add "$key" /v Decorated /d N /f >/dev/null 2>&1

status=0
"$@" || status=$?
exit $status
