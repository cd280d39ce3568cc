#!/usr/bin/env python3
"""Line ids and language tables of the content.

Every text a player reads sits in the content next to its line id:

    "choiceText": "Share your bread",
    "choiceText_line": "level1.share_your_bread",

  lines.py assign            give an id to every text that lacks one (edits the files in place)
  lines.py english           write content/Languages/en.json from the texts and their ids
  lines.py import LANG FILE  fill content/Languages/LANG.json from a translator's file
                             (a JSON object, English text -> translation); entries already
                             in the table are kept unless --replace
  lines.py missing LANG      list the lines LANG.json lacks, with their English

Texts the code makes ("Level {0}") are listed in content/Languages/code_lines.json.
"""

import argparse
import json
import pathlib
import re
import sys

TEXT_FIELDS = ("text", "choiceText", "speakerDialogue", "speakerName", "miniGame_msg")
# Developer scenes no player sees.
SKIPPED = {"Scenes/Demo.json"}
TEXT_LINE = re.compile(r'^(\s*)"(' + "|".join(TEXT_FIELDS) + r')": ("(?:[^"\\]|\\.)*")(,?)\s*$')


def content_dir():
    return pathlib.Path(__file__).resolve().parents[2] / "content"


def content_files(root):
    for path in sorted(root.rglob("*.json")):
        rel = path.relative_to(root).as_posix()
        if rel.startswith("Languages/") or rel in SKIPPED:
            continue
        yield rel, path


def shown(text):
    """Whether a player reads it: it has a letter."""
    return any(c.isalpha() for c in text)


def scope_of(rel, field):
    if field == "speakerName":
        return "name"
    stem = pathlib.PurePosixPath(rel).stem
    return re.sub(r"[^a-z0-9]", "", stem.lower())


def slug(text, words=5):
    ascii_words = re.findall(r"[a-z0-9]+", text.lower().replace("'", ""))
    return "_".join(ascii_words[:words]) or "text"


def walk_lines(json_value, found):
    """Every (field, text, id) of the parsed file, id None when missing."""
    if isinstance(json_value, dict):
        for field in TEXT_FIELDS:
            value = json_value.get(field)
            if isinstance(value, str) and shown(value):
                found.append((field, value, json_value.get(field + "_line")))
        for v in json_value.values():
            walk_lines(v, found)
    elif isinstance(json_value, list):
        for v in json_value:
            walk_lines(v, found)


def english_table(root):
    table, problems = {}, []
    for rel, path in content_files(root):
        found = []
        walk_lines(json.loads(path.read_text(encoding="utf-8")), found)
        for field, text, line_id in found:
            if not line_id:
                problems.append(f"content/{rel}: the {field} \"{text}\" has no line id (lines.py assign)")
            elif table.get(line_id, text) != text:
                problems.append(f"content/{rel}: the line id {line_id} stands for \"{table[line_id]}\" elsewhere, "
                                f"here for \"{text}\"")
            else:
                table[line_id] = text
    code = root / "Languages" / "code_lines.json"
    if code.exists():
        for line_id, text in json.loads(code.read_text(encoding="utf-8")).items():
            table.setdefault(line_id, text)
    return dict(sorted(table.items())), problems


def assign(root):
    taken = {}  # id -> English
    for rel, path in content_files(root):
        found = []
        walk_lines(json.loads(path.read_text(encoding="utf-8")), found)
        for _, text, line_id in found:
            if line_id:
                taken.setdefault(line_id, text)
    added = 0
    for rel, path in content_files(root):
        lines = path.read_text(encoding="utf-8").split("\n")
        out = []
        for i, line in enumerate(lines):
            m = TEXT_LINE.match(line)
            following = lines[i + 1] if i + 1 < len(lines) else ""
            if not m:
                out.append(line)
                continue
            indent, field, quoted, comma = m.groups()
            text = json.loads(quoted)
            if not shown(text) or f'"{field}_line"' in following:
                out.append(line)
                continue
            base = scope_of(rel, field) + "." + slug(text)
            line_id, n = base, 2
            while taken.get(line_id, text) != text:
                line_id, n = f"{base}_{n}", n + 1
            taken[line_id] = text
            added += 1
            if comma:
                out += [line, f'{indent}"{field}_line": "{line_id}",']
            else:
                out += [line + ",", f'{indent}"{field}_line": "{line_id}"']
        path.write_text("\n".join(out), encoding="utf-8")
    print(f"{added} line id{'s' if added != 1 else ''} added")


def write_table(path, table):
    path.write_text(json.dumps(table, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--content", type=pathlib.Path, default=content_dir())
    sub = parser.add_subparsers(dest="command", required=True)
    sub.add_parser("assign")
    sub.add_parser("english")
    imp = sub.add_parser("import")
    imp.add_argument("lang")
    imp.add_argument("file", type=pathlib.Path)
    imp.add_argument("--replace", action="store_true")
    miss = sub.add_parser("missing")
    miss.add_argument("lang")
    args = parser.parse_args()
    root = args.content

    if args.command == "assign":
        assign(root)
        return 0
    english, problems = english_table(root)
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        return 1
    if args.command == "english":
        write_table(root / "Languages" / "en.json", english)
        print(f"{len(english)} lines in content/Languages/en.json")
        return 0
    table_path = root / "Languages" / f"{args.lang}.json"
    table = json.loads(table_path.read_text(encoding="utf-8")) if table_path.exists() else {}
    if args.command == "import":
        draft = json.loads(args.file.read_text(encoding="utf-8"))
        out = {}
        for line_id, source in english.items():
            old = table.get(line_id, "")
            new = draft.get(source, "")
            out[line_id] = new if new and (args.replace or not old) else old
        write_table(table_path, out)
        missing = [i for i, t in out.items() if not t]
        print(f"{len(out) - len(missing)} of {len(out)} lines in content/Languages/{args.lang}.json")
        for line_id in missing:
            print(f"  missing {line_id}: {english[line_id]}")
        return 0
    for line_id, source in english.items():
        if not table.get(line_id):
            print(f"{line_id}\t{source}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
