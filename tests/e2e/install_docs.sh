#!/usr/bin/env bash
# The install target: the program, its manual page, the desktop entry and the MIME types under a
# prefix, the desktop entry opening 3DS and ASC files (and not PGP signatures) with the program;
# and --help, the manual page and the README naming the same options, script commands and keys.
set -euo pipefail
bin="$1"; dir="$2"
here="$(cd "$(dirname "$0")" && pwd)"
top="$PWD"
rm -rf "$dir"; mkdir -p "$dir"; cd "$dir"
for tool in desktop-file-validate gio groff; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps.sh --tests)"; exit 1; }
done

echo "== cmake --install puts every file under the prefix"
cmake --install "$(dirname "$bin")" --prefix "$dir/prefix" > install.log
for f in bin/trivolta share/man/man1/trivolta.1 share/applications/trivolta.desktop share/mime/packages/trivolta.xml; do
  [ -f "prefix/$f" ] || { echo "FAIL: prefix/$f was not installed"; cat install.log; exit 1; }
done
prefix/bin/trivolta --help > /dev/null
desktop-file-validate prefix/share/applications/trivolta.desktop
[ -z "$(groff -t -man -Tutf8 -ww -z prefix/share/man/man1/trivolta.1 2>&1)" ] || {
  echo "FAIL: the manual page has groff warnings"; groff -t -man -Tutf8 -ww -z prefix/share/man/man1/trivolta.1; exit 1; }

echo "== files are told apart by content, and 3DS and ASC files open with the program"
# The desktop's view of this prefix only: its caches were refreshed by the install. A stand-in
# program first on PATH records what the desktop entry starts it with.
mkdir -p fakebin home
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >> %q/launched\n' "$dir" > fakebin/trivolta
chmod +x fakebin/trivolta
desktop() {
  env PATH="$dir/fakebin:$PATH" XDG_DATA_DIRS="$dir/prefix/share:/usr/share" XDG_DATA_HOME="$dir/home" \
    XDG_CONFIG_HOME="$dir/home" XDG_CONFIG_DIRS="$dir/home" "$@"
}
cp "$top/samples/sphere.3ds" "a sphere.3ds"
cp "$top/samples/cube.asc" cube.asc
printf -- '-----BEGIN PGP SIGNATURE-----\n\niQEz\n-----END PGP SIGNATURE-----\n' > signature.asc
for case in "a sphere.3ds:model/x-3ds" "cube.asc:model/x-asc-mesh" "signature.asc:application/pgp-signature"; do
  file="${case%%:*}" want="${case##*:}"
  got="$(desktop gio info -a standard::content-type "$file" | sed -n 's/.*content-type: //p')"
  [ "$got" = "$want" ] || { echo "FAIL: $file is $got, expected $want"; exit 1; }
done
for type in model/x-3ds model/x-asc-mesh; do
  apps="$(desktop gio mime "$type")"
  grep -q "Default application for “$type”: trivolta.desktop" <<< "$apps" ||
    { echo "FAIL: trivolta is not the application for $type: $apps"; exit 1; }
done
desktop gio open "a sphere.3ds"
for _ in $(seq 50); do [ -s launched ] && break; sleep 0.1; done
[ "$(cat launched)" = "$dir/a sphere.3ds" ] || { echo "FAIL: the desktop entry started: $(cat launched 2>/dev/null)"; exit 1; }

echo "== --help, the manual page and the README list the same options, script commands and keys"
"$bin" --help > help.txt
MANWIDTH=200 groff -t -man -Tascii -P -cbou "$top/docs/trivolta.1" > man.txt
python3 - help.txt man.txt "$top/README.md" <<'PY'
import re, sys
help_text, man, readme = (open(p).read() for p in sys.argv[1:])
def section(text, title, end):
    return text.split(title, 1)[1].split(end, 1)[0]
options = re.findall(r"^  (--[a-z]+)", section(help_text, "Options:", "Script commands"), re.M)
commands = re.findall(r"^  ([a-z]+)(?:[^,\n]*, ([a-z]+) [A-Z])?", section(help_text, "Script commands", "Keys:"), re.M)
commands = [c for pair in commands for c in pair if c]
keys = re.findall(r"\b(F\d+|Tab|Space|Escape|keypad [+-]|[DTXP](?= ))", section(help_text, "Keys:", "Mouse:"))
assert len(options) == 12 and len(commands) == 11 and len(keys) == 20, (options, commands, keys)
man_options, man_commands = section(man, "OPTIONS", "SCRIPT COMMANDS"), section(man, "SCRIPT COMMANDS", "KEYS")
man_keys, man_mouse = section(man, "KEYS", "MOUSE"), section(man, "MOUSE", "FILES")
missing = [o for o in options if not re.search(rf"^ +{o}\b", man_options, re.M)]
missing += [c for c in commands if not re.search(rf"(^ +|, ){c}\b", man_commands, re.M)]
missing += [k for k in keys if not re.search(rf"^ +(\S+, )?{re.escape(k)}(?=[\s,])", man_keys, re.M)]
assert not missing, f"the manual page lacks {missing}"
for action in ("left click", "left drag", "right drag", "drop"):
    assert action in section(help_text, "Mouse:", "\0") and action in man_mouse, action
readme_missing = [o for o in options if o not in readme]
readme_missing += [c for c in commands if not re.search(rf"^    {c} ", readme, re.M) and f", {c} " not in readme and f"   {c} " not in readme]
readme_keys = section(readme, "### Keys", "## Gallery")
readme_missing += [k for k in keys if k.split()[-1] not in readme_keys and k not in readme_keys]
assert not readme_missing, f"the README lacks {readme_missing}"
PY
echo "install and docs: ok"
