#!/usr/bin/env python3
"""Counts the include lines between the rooms of game/ that run against their order.

The order, lowest first (a room may include the rooms below it and its own):
core and ui (the window manager and its widgets) < input, audio, services < body, arena, ragdoll
< layers < fighter < weapons, ai < match < ui/pages < boot < dev.

  scripts/room_includes.py [--list] [source root]

Prints the upward lines per pair of rooms, the pairs that include each other, and with --list
every upward line.
"""
import collections
import pathlib
import re
import sys

RANK = {"core": 0, "ui": 0, "input": 1, "audio": 1, "services": 1, "body": 2, "arena": 2, "ragdoll": 2,
        "layers": 3, "fighter": 4, "weapons": 5, "ai": 5, "match": 6, "ui/pages": 7, "boot": 8, "dev": 9}
INCLUDE = re.compile(r'^\s*#\s*include\s+"game/([^"]+)"')


def room(path):
    parts = pathlib.PurePosixPath(path).parts
    if parts[0] == "ui" and len(parts) > 2 and parts[1] == "pages":
        return "ui/pages"
    return parts[0]


def main():
    args = [a for a in sys.argv[1:] if a != "--list"]
    listing = "--list" in sys.argv[1:]
    root = pathlib.Path(args[0] if args else pathlib.Path(__file__).resolve().parent.parent)
    game = root / "game"
    upward = collections.defaultdict(list)
    edges = set()
    for source in sorted(game.rglob("*")):
        if source.suffix not in (".h", ".cpp"):
            continue
        here = room(source.relative_to(game).as_posix())
        for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            there = room(match.group(1))
            if there == here:
                continue
            edges.add((here, there))
            if RANK[there] > RANK[here]:
                upward[(here, there)].append(f"{source.relative_to(root)}:{number}: {match.group(1)}")
    total = sum(len(lines) for lines in upward.values())
    mutual = sorted({tuple(sorted(e)) for e in edges if (e[1], e[0]) in edges})
    print(f"upward include lines: {total}")
    for (here, there), lines in sorted(upward.items(), key=lambda kv: -len(kv[1])):
        print(f"  {here} -> {there}: {len(lines)}")
        if listing:
            for line in lines:
                print(f"      {line}")
    print(f"rooms including each other: {len(mutual)}")
    for a, b in mutual:
        print(f"  {a} <-> {b}")


if __name__ == "__main__":
    main()
