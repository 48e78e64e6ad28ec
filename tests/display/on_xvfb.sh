#!/bin/sh
# Runs a test program on its own X server (Xvfb with a 1600x1000 screen,
# or HALVORA_XVFB_SCREEN=WxH)
# through Qt's xcb platform, with a window manager (openbox) when --wm is
# given.   on_xvfb.sh [--wm] program [arguments]
set -u
wm=0
if [ "${1:-}" = "--wm" ]; then
  wm=1
  shift
fi
tmp=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "${HALVORA_XVFB_SCREEN:-1600x1000}x24" -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
tries=0
while [ ! -s "$tmp/display" ]; do
  tries=$((tries + 1))
  if [ $tries -gt 200 ] || ! kill -0 $xvfb 2>/dev/null; then
    echo "Xvfb did not start:" >&2
    cat "$tmp/xvfb.log" >&2
    kill $xvfb 2>/dev/null
    rm -rf "$tmp"
    exit 1
  fi
  sleep 0.05
done
DISPLAY=":$(head -n 1 "$tmp/display")"
QT_QPA_PLATFORM=xcb
export DISPLAY QT_QPA_PLATFORM
wmpid=
if [ $wm = 1 ]; then
  openbox --sm-disable >"$tmp/wm.log" 2>&1 &
  wmpid=$!
  sleep 1
  HALVORA_TEST_WM=openbox
  export HALVORA_TEST_WM
fi
"$@"
rc=$?
[ -n "$wmpid" ] && kill $wmpid 2>/dev/null
kill $xvfb 2>/dev/null
wait 2>/dev/null
rm -rf "$tmp"
exit $rc
