# Sourced by the scripts that run brevlin.exe under wine. The prefix lives in
# the Windows build folder and is set up completely before the first program
# starts; one server is kept for the whole run, because a server that exits
# between two programs races the start of the next one, which then fails with
# "Connection reset by peer". The caller stops it with `wineserver --kill`.
start_wine_server() {
    export WINEDEBUG=-all WINEPREFIX="$1/build-windows/wineprefix"
    wineboot --init >/dev/null 2>&1 || true
    wineserver --wait
    wineserver --persistent
}
