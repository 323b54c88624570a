#!/usr/bin/env python3
"""The difficulty curve: how often the bot wins each level at its first try, by skill.

Plays the real program headless (`loomline --headless --bot --skill S --bot-seed N`) on a fresh store
per seed and skill, reads its run summary lines ("run 3: level 3, template Level03, win, ...") and
prints, per skill, the share of levels won at the first try in each range of levels. A level that is
lost is replayed until it is won, as a player would; levels the bot never reaches within --max-runs
count as not won at the first try.

    tools/levels/difficulty_curve.py [--exe build/release/app/loomline] [--assets DIR] [--seeds 10] [--skills 0,0.5,1]
                                     [--levels 30] [--ranges 1-5,6-10,11-20,21-30] [--by-level]
                                     [--templates]

--by-level adds a row per level; --templates adds, per template, its first-try wins per skill and the
median length of a won run at the highest skill (seconds from the first touch to the end of the run).
"""
import argparse
import concurrent.futures
import os
import re
import statistics
import subprocess
import sys
import tempfile

SUMMARY = re.compile(r"run (\d+): level (\d+), template (\S+), (win|fail), diamonds \d+, multiplier \d+, "
                     r"dress [0-9.]+, ([0-9.]+) s")


def play(exe, assets, skill, seed, levels, max_runs):
    """First tries of levels 1..levels: {level: (template, won, seconds)}."""
    first = {}
    with tempfile.TemporaryDirectory(prefix="loom-curve-") as folder:
        command = [exe, "--headless", "--bot", "--skill", str(skill), "--bot-seed", str(seed),
                   "--levels", str(max_runs), "--store", os.path.join(folder, "store.db")]
        if assets:
            command += ["--assets", assets]
        tail = []
        with subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True) as p:
            for line in p.stdout:
                tail = (tail + [line])[-5:]
                m = SUMMARY.search(line)
                if not m:
                    continue
                level = int(m.group(2))
                if level > levels:
                    p.kill()
                    return first
                if level not in first:
                    first[level] = (m.group(3), m.group(4) == "win", float(m.group(5)))
        if p.returncode != 0:
            raise RuntimeError(f"{' '.join(command)} ended with status {p.returncode}:\n{''.join(tail)}")
    return first


def parse_ranges(text):
    ranges = []
    for part in text.split(","):
        lo, _, hi = part.partition("-")
        ranges.append((int(lo), int(hi or lo)))
    return ranges


def percent(wins, total):
    return "–" if total == 0 else f"{round(100 * wins / total)} %"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--exe", default=os.path.join(here, "..", "..", "build", "release", "app", "loomline"))
    parser.add_argument("--assets", help="another assets folder (default: the program's own)")
    parser.add_argument("--seeds", type=int, default=10, help="bot seeds 1..N per skill")
    parser.add_argument("--skills", default="0,0.5,1")
    parser.add_argument("--levels", type=int, default=30)
    parser.add_argument("--ranges", default="1-5,6-10,11-20,21-30")
    parser.add_argument("--max-runs", type=int, default=400, help="runs per seed before giving up")
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    parser.add_argument("--by-level", action="store_true")
    parser.add_argument("--templates", action="store_true")
    args = parser.parse_args()
    if args.seeds < 1 or args.levels < 1:
        parser.error("--seeds and --levels must be at least 1")
    skills = [float(s) for s in args.skills.split(",")]
    if any(not 0 <= s <= 1 for s in skills):
        parser.error("--skills: each from 0 to 1")
    ranges = parse_ranges(args.ranges)

    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        jobs = {(s, n): pool.submit(play, args.exe, args.assets, s, n, args.levels, args.max_runs)
                for s in skills for n in range(1, args.seeds + 1)}
        results = {key: job.result() for key, job in jobs.items()}

    def wins(skill, lo, hi):
        won = total = 0
        for n in range(1, args.seeds + 1):
            first = results[(skill, n)]
            for level in range(lo, hi + 1):
                total += 1
                won += 1 if level in first and first[level][1] else 0
        return won, total

    print(f"First-try wins, {args.seeds} seeds per skill, levels 1–{args.levels}, a fresh store per seed\n")
    print("| skill | " + " | ".join(f"levels {lo}–{hi}" if lo != hi else f"level {lo}" for lo, hi in ranges) + " |")
    print("|---|" + "---|" * len(ranges))
    for s in skills:
        print(f"| {s:g} | " + " | ".join(percent(*wins(s, lo, hi)) for lo, hi in ranges) + " |")

    if args.by_level:
        print("\n| level | template | " + " | ".join(f"skill {s:g}" for s in skills) + " |")
        print("|---|---|" + "---|" * len(skills))
        for level in range(1, args.levels + 1):
            names = sorted({r[level][0] for r in results.values() if level in r})
            print(f"| {level} | {', '.join(names)} | " + " | ".join(percent(*wins(s, level, level)) for s in skills) + " |")

    if args.templates:
        tries = {}
        for (s, _), first in results.items():
            for template, won, seconds in first.values():
                entry = tries.setdefault(template, {}).setdefault(s, [])
                entry.append((won, seconds))
        top = max(skills)
        print("\n| template | " + " | ".join(f"skill {s:g}" for s in skills) + f" | won run at skill {top:g} |")
        print("|---|" + "---|" * len(skills) + "---|")
        for template in sorted(tries):
            cells = []
            for s in skills:
                t = tries[template].get(s, [])
                cells.append(percent(sum(w for w, _ in t), len(t)) + f" of {len(t)}")
            won = [sec for w, sec in tries[template].get(top, []) if w]
            length = f"{statistics.median(won):.1f} s ({min(won):.1f}–{max(won):.1f})" if won else "–"
            print(f"| {template} | " + " | ".join(cells) + f" | {length} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
