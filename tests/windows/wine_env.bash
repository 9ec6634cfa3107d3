# Sourced by the Windows tests (not a test itself, hence not .sh): Wine with the prefix of the
# build folder, quiet, without the .NET and HTML engines that a fresh prefix would offer to fetch.
# wine_setup PREFIX sets wine and wineserver and exports the environment.
wine_setup() {
    wine="$(command -v wine64 || true)"
    [ -n "$wine" ] || wine=/usr/lib/wine/wine64
    wineserver="$(command -v wineserver || true)"
    [ -n "$wineserver" ] || wineserver=/usr/lib/wine/wineserver64
    if [ ! -x "$wine" ] || [ ! -x "$wineserver" ]; then
        echo "FAIL: Wine is not installed (Debian package wine64)"
        exit 1
    fi
    export WINEPREFIX="$(realpath -m "$1")" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
}

# wine_stop: ends every program of the prefix and its server, so the next test starts clean
# (with its own display). With no server running, wineserver -k fails, which must not end a
# script that runs under set -e.
wine_stop() {
    "$wineserver" -k 2> /dev/null || true
    "$wineserver" -w 2> /dev/null || true
}
