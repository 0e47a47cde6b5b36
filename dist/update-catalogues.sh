#!/bin/bash
# Writes content/locale/dustup.pot, the template of every English text the player reads, and
# merges it into each language's catalogue there (docs/translating.md): the texts of the scenes
# and templates ("text" and "title" fields) as they are written, and those the code writes, marked
# playerText("...") (their printf numbers written "#", as the game looks them up). Needs python3
# and gettext.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
locale="$root/content/locale"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$root" && xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=playerText --no-wrap \
    --omit-header -o "$work/code.pot" src/interface/*.cpp src/game/*.cpp)
# The game looks texts up with their numbers written "#".
sed -E -i 's/%[0-9]*d/#/g' "$work/code.pot"

python3 - "$root" "$work/code.pot" > "$work/content.pot" <<'PY'
import glob, json, os, re, sys
root, code = sys.argv[1], sys.argv[2]
# The labels the code writes values after ("Fullscreen", "Up"): the level data's "Fullscreen: off"
# only stands in for what the code writes, so it is no text of its own.
labels = set(re.findall(r'^msgid "(.+)"$', open(code, encoding="utf-8").read(), re.M))
texts = {}
def take(text, where):
    label, colon, value = text.partition(": ")
    if colon and label in labels and not re.search(r"[0-9]", value):
        return
    texts.setdefault(text, set()).add(where)
def walk(value, where):
    if isinstance(value, dict):
        for key, item in value.items():
            if key in ("text", "title") and isinstance(item, str) and sum(c.isalpha() for c in item) > 1:
                take(item, where)
            else:
                walk(item, where)
    elif isinstance(value, list):
        for item in value:
            walk(item, where)
for path in sorted(glob.glob(f"{root}/content/scenes/*.json") + glob.glob(f"{root}/content/templates/*.json")):
    if os.path.basename(path).startswith("rooms_test"):
        continue
    with open(path, encoding="utf-8") as f:
        walk(json.load(f), os.path.relpath(path, root))
def quoted(s):
    s = s.replace("\\", "\\\\").replace('"', '\\"')
    lines = s.split("\n")
    if len(lines) == 1:
        return f'"{s}"'
    return '""\n' + "\n".join(f'"{l}\\n"' for l in lines[:-1]) + (f'\n"{lines[-1]}"' if lines[-1] else "")
print('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n')
for text, places in texts.items():
    print("".join(f"#: {p}\n" for p in sorted(places)) + f"msgid {quoted(text)}\nmsgstr \"\"\n")
PY

msgcat --use-first --no-wrap -o "$locale/dustup.pot" "$work/content.pot" "$work/code.pot"
for po in "$locale"/*.po; do
    msgmerge --quiet --update --backup=none --no-wrap "$po" "$locale/dustup.pot"
done
echo "wrote $locale/dustup.pot and merged it into $(ls "$locale"/*.po | wc -l) catalogues"
