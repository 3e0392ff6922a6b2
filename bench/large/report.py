#!/usr/bin/env python3
"""Writes the large-grammar section of bench/RESULTS.md from the figures
scripts/bench-large.sh collected, and its charts (SVG, with gnuplot).

  report.py RESULTS_DIR CHARTS_DIR > section.md
"""

import json
import os
import statistics
import subprocess
import sys

out_dir, charts_dir = sys.argv[1], sys.argv[2]


def rows(name):
    path = os.path.join(out_dir, name)
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [line.rstrip("\n").split("\t") for line in f if line.strip()]


def text(name):
    path = os.path.join(out_dir, name)
    return open(path).read().strip() if os.path.exists(path) else ""


def gbench_times(name):
    """Median real time in ns per benchmark name, from Google Benchmark's JSON."""
    path = os.path.join(out_dir, name)
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        data = json.load(f)
    unit = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
    times = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name", "median") != "median":
            continue
        times[b["run_name"]] = b["real_time"] * unit[b["time_unit"]]
    return times


def num(x):
    return f"{x:,.0f}" if x is not None else "-"


def ratio(a, b):
    return f"{a / b:,.1f}x" if a is not None and b else "-"


shapes = {r[0]: dict(commands=int(r[1]), named=int(r[2]), positionals=int(r[3]), levels=int(r[4])) for r in rows("shapes.tsv")}
lines = {(r[0], int(r[1])): dict(what=r[2], line=r[3]) for r in rows("lines.tsv")}
instr = {(r[0], int(r[1])): int(r[2]) for r in rows("instr.tsv")}
allocs = {(r[0], int(r[1])): (int(r[2]), int(r[3])) for r in rows("allocs.tsv")}
floor = {int(r[0]): int(r[1]) for r in rows("floor.tsv")}
cli11_instr = {int(r[0]): (int(r[1]), int(r[2])) for r in rows("cli11_instr.tsv")}
clap_instr = {int(r[0]): (int(r[1]), int(r[2])) for r in rows("clap_instr.tsv")}
cli11_allocs = {int(r[0]): (int(r[1]), int(r[2])) for r in rows("cli11_allocs.tsv")}
clap_allocs = {int(r[0]): (int(r[1]), int(r[2])) for r in rows("clap_allocs.tsv")}
kiv_time = gbench_times("kiv_time.json")
cli11_time = gbench_times("cli11_time.json")
clap_time = {int(r[0]): (float(r[1]), float(r[2])) for r in rows("clap_time.tsv")}

w = sys.stdout.write
large = shapes.get("large")
w("## A grammar the size of a large tool\n\n")
w("`bench/large/gen_grammar.py` writes a seeded grammar (seed 17) as constant tables with bound records, the "
  "lines to measure on it and what each must give; the build compiles it into `kiv_large`, whose `check` "
  "(a CTest test in CI) parses every line and compares the record's text form or the error kind. The same "
  "generator writes the grammar for CLI11 (`kiv_peer_cli11`) and for clap 4 (`bench/clap`, built offline from "
  "Debian's crates with Debian's rustc), and each peer first checks that it accepts and rejects the same lines.\n\n")
if large:
    w(f"Shape: {large['commands']} commands below the root over {large['levels']} levels (the root included), "
      f"{large['named']} flags and options, {large['positionals']} positionals, every value type (text, u64, u32, "
      "path, flag, trailing list), required, defaulted and optional values, shown and hidden aliases, hidden "
      "commands.\n\n")
w("```\n" + text("check.txt") + "\n```\n\n")

w("### Per line\n\n")
w("Instructions per parse (callgrind, inside the parse call; the engine's `parse_record`, clap's "
  "`try_get_matches_from`, CLI11's `App::parse`), allocations per parse, and wall time per parse in ns "
  "(medians; the machine is shared, see the load below). *fresh* builds the parser first, as a program "
  "does on each run (clap builds and validates its command tree; CLI11 builds its `App`); *built* reuses one "
  "built before. The engine has nothing to build: its grammar is constant data. The copy floor copies the "
  "words into a `std::vector<std::string>`.\n\n")
w("| line | what | engine instr. | allocs (needed) | ns | copy floor instr. | clap fresh | clap built | "
  "CLI11 fresh | CLI11 built | clap fresh / engine | clap built / engine | CLI11 built / engine | engine / floor |\n")
w("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n")
ok_instr, err_rows = [], []
for (g, i), info in sorted(lines.items(), key=lambda kv: kv[0][1]):
    if g != "large":
        continue
    e = instr.get((g, i))
    a = allocs.get((g, i), (None, None))
    t = kiv_time.get(f"large/{i}")
    cf = clap_instr.get(i, (None, None))
    cl = cli11_instr.get(i, (None, None))
    alloc_text = f"{a[0]} ({a[1]})" if a[1] is not None and a[1] >= 0 else f"{a[0]} (error)"
    w(f"| `{info['line']}` | {info['what']} | {num(e)} | {alloc_text} | {num(t)} | {num(floor.get(i))} | "
      f"{num(cf[0])} | {num(cf[1])} | {num(cl[0])} | {num(cl[1])} | {ratio(cf[0], e)} | {ratio(cf[1], e)} | "
      f"{ratio(cl[1], e)} | {ratio(e, floor.get(i))} |\n")
    if e is not None:
        (ok_instr if a[1] is not None and a[1] >= 0 else err_rows).append((info, e, a, i))
w("\n")

if clap_allocs or cli11_allocs:
    w("Allocations per parse of the peers (fresh / built), line by line: ")
    parts = []
    for i in sorted(set(clap_allocs) | set(cli11_allocs)):
        c = clap_allocs.get(i, ("-", "-"))
        l = cli11_allocs.get(i, ("-", "-"))
        parts.append(f"{i}: clap {c[0]}/{c[1]}, CLI11 {l[0]}/{l[1]}")
    w("; ".join(parts) + ".\n\n")
if clap_time:
    w("clap wall times per parse in ns (fresh / built, best of five runs of 200): " +
      "; ".join(f"{i}: {num(f)}/{num(b)}" for i, (f, b) in sorted(clap_time.items())) + ".\n\n")
if cli11_time:
    w("CLI11 wall times per parse in ns (fresh / built): " +
      "; ".join(f"{i}: {num(cli11_time.get(f'fresh/{i}'))}/{num(cli11_time.get(f'built/{i}'))}"
                for i in sorted(cli11_instr or range(len(ok_instr) + len(err_rows)))) + ".\n\n")

# Growth.
growth = []
for g, s in shapes.items():
    if g.startswith("flat") or g.startswith("deep"):
        growth.append((g, s, instr.get((g, 0))))
flat = sorted([x for x in growth if x[0].startswith("flat")], key=lambda x: x[1]["commands"])
deep = sorted([x for x in growth if x[0].startswith("deep")], key=lambda x: x[1]["levels"])
if flat or deep:
    w("### Growth\n\n")
    w("The same line, `NAME target build` (a command on the first level with one required positional, a flag "
      "and a defaulted option, the same in every grammar), as the grammar grows: more commands on one level, "
      "and more levels (each level ten commands, three of them holding the next level). The large grammar's "
      "own `large target build` is its line 0.\n\n")
    w("| grammar | commands | levels | instructions |\n|---|---:|---:|---:|\n")
    for g, s, e in flat + deep:
        w(f"| {g} | {s['commands']:,} | {s['levels']} | {num(e)} |\n")
    w("\n")
    deepest = []
    for g, s, _ in deep:
        bare = f"depth {s['levels'] - 1}, bare"
        index = next((i for (gg, i), v in lines.items() if gg == g and v["what"] == bare), -1)
        deepest.append(f"{g}: {num(instr.get((g, index)))}")
    w("The deepest line of each `deep` grammar (a bare line to a command at the last level): " +
      "; ".join(deepest) + " instructions.\n\n")
    os.makedirs(charts_dir, exist_ok=True)
    data = os.path.join(out_dir, "growth_flat.dat")
    with open(data, "w") as f:
        for g, s, e in flat:
            if e is not None:
                f.write(f"{s['commands']} {e}\n")
    data_deep = os.path.join(out_dir, "growth_deep.dat")
    with open(data_deep, "w") as f:
        for g, s, e in deep:
            if e is not None:
                f.write(f"{s['levels']} {e}\n")
    script = f"""
set terminal svg size 640,360 font 'sans,11'
set output '{charts_dir}/growth_flat.svg'
set title 'Same line as one level grows'
set xlabel 'commands on the level'
set ylabel 'instructions per parse'
set logscale x
set yrange [0:*]
set grid
plot '{data}' using 1:2 with linespoints title 'NAME target build'
set output '{charts_dir}/growth_deep.svg'
set title 'Same line as the grammar deepens'
set xlabel 'levels (root included)'
unset logscale x
set xtics 1
plot '{data_deep}' using 1:2 with linespoints title 'NAME target build'
"""
    data_lines = os.path.join(out_dir, "lines.dat")
    with open(data_lines, "w") as f:
        for info, e, a, i in ok_instr + err_rows:
            cf = clap_instr.get(i, (0, 0))
            cl = cli11_instr.get(i, (0, 0))
            f.write(f"{i} {e} {cf[1] or 0} {cl[1] or 0}\n")
    script += f"""
set output '{charts_dir}/large_lines.svg'
set title 'Instructions per parse, large grammar (log scale)'
set xlabel 'line (see the table)'
set logscale y
set yrange [*:*]
set style data histograms
set style fill solid 0.8
set xtics 1
plot '{data_lines}' using 2:xtic(1) title 'engine', '' using 3 title 'clap built', '' using 4 title 'CLI11 built'
"""
    try:
        subprocess.run(["gnuplot"], input=script, text=True, check=True)
        w("Charts: [one level](charts/growth_flat.svg), [levels](charts/growth_deep.svg), "
          "[instructions per line against the peers](charts/large_lines.svg).\n\n")
    except (OSError, subprocess.CalledProcessError) as e:
        w(f"(No charts: gnuplot failed: {e}.)\n\n")

# kiv's own grammar against the peers.
kiv_rows = rows("kiv_instr.tsv")
if kiv_rows:
    cli11_kiv_allocs = {int(r[0]): (r[1], r[2]) for r in rows("cli11_kiv_allocs.tsv")}
    clap_kiv_allocs = {int(r[0]): (r[1], r[2]) for r in rows("clap_kiv_allocs.tsv")}
    w("### kiv's own grammar\n\n")
    w("kiv's grammar written for the peers by `bench/large/gen_kiv_peers.py` from kiv's declared tables as "
      "data (`kiv_grammar_data`: every command and alias, hidden ones included, which some lines use), on the "
      "argument lists of `bench/cases.hpp`, with whether `kiv` accepts each asked of the `kiv` program. "
      "Each peer first checks that it accepts and rejects the same lines:\n\n")
    w("```\n" + (text("kiv_check.txt") or "(no peer installed)") + "\n```\n\n")
    w("Instructions per parse (callgrind): the engine inside `cli::parse_args` (as the instruction table above "
      "counts it), the peers as for the large grammar (*fresh* builds the parser first, *built* reuses one); "
      "allocations per parse of the peers (fresh / built).\n\n")
    w("| argument list | engine | clap fresh | clap built | CLI11 fresh | CLI11 built | clap built / engine | "
      "CLI11 built / engine | clap allocs | CLI11 allocs |\n")
    w("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n")
    ratios = {"clap": [], "cli11": []}
    for r in kiv_rows:
        r += ["-"] * (7 - len(r))
        i, line, engine = int(r[0]), r[1], int(r[2])
        c11 = (int(r[3]), int(r[4])) if r[3].isdigit() and r[4].isdigit() else (None, None)
        cl = (int(r[5]), int(r[6])) if r[5].isdigit() and r[6].isdigit() else (None, None)
        if cl[1]:
            ratios["clap"].append(cl[1] / engine)
        if c11[1]:
            ratios["cli11"].append(c11[1] / engine)
        ca = clap_kiv_allocs.get(i, ("-", "-"))
        la = cli11_kiv_allocs.get(i, ("-", "-"))
        w(f"| `{line}` | {num(engine)} | {num(cl[0])} | {num(cl[1])} | {num(c11[0])} | {num(c11[1])} | "
          f"{ratio(cl[1], engine)} | {ratio(c11[1], engine)} | {ca[0]}/{ca[1]} | {la[0]}/{la[1]} |\n")
    w("\n")
    med = [f"{name} built / engine {statistics.median(v):,.1f}x" for name, v in (("clap", ratios["clap"]), ("CLI11", ratios["cli11"])) if v]
    if med:
        w("Medians over the lists: " + "; ".join(med) + ".\n\n")

compile_rows = rows("compile.tsv")
if compile_rows:
    w("### Compile cost\n\n")
    w("Each row is one translation unit, compiled as the build compiles it (-O2 -g), under `/usr/bin/time -v`: "
      "a generated grammar with its records and lines (for *declarations*, the grammar's tables alone, parsed "
      "into matches without records), kiv's own grammar file, and a program that includes `cli/cli.hpp` and "
      "calls `parse_args`. The machine was shared, so wall and user times are high.\n\n")
    w("| compiler and grammar | wall | user s | peak memory |\n|---|---:|---:|---:|\n")
    for r in compile_rows:
        r += [""] * (4 - len(r))
        mem = f"{int(r[3]) / 1024:,.0f} MB" if r[3].isdigit() else "-"
        w(f"| {r[0]} | {r[1]} | {r[2]} | {mem} |\n")
    w("\n")

small_rows = rows("small_tool.tsv")
if small_rows:
    w("### A small tool: compile cost and size beside the peers\n\n")
    w("`bench/compile/measure.sh`: pantry's command line (`examples/pantry`: global flags, an option "
      "with a value, four commands, two levels of sub-commands below one, aliases, a trailing list) "
      "declared with argwright and with the peers Debian packages, each printing the same line for "
      "the same words (checked before measuring). One translation unit each, compiled at -O2 under "
      "`/usr/bin/time` (the least user time of three runs); argwright's library and Boost's are "
      "prebuilt and not counted, CLI11 and cxxopts are header-only. Sizes are of the stripped "
      "program, linked with `--gc-sections`: *dynamic* counts the program's file alone (Boost's "
      "shared library and the C++ runtime are not in it), *static* everything.\n\n")
    w("| compiler | program | compile user s | wall s | peak memory | stripped, dynamic | stripped, static |\n"
      "|---|---|---:|---:|---:|---:|---:|\n")
    for r in small_rows:
        w(f"| {r[0]} | {r[1]} | {r[2]} | {r[3]} | {int(r[4]) / 1024:,.0f} MB | {int(r[5]) / 1024:,.0f} KB "
          f"| {int(r[6]) / 1024:,.0f} KB |\n")
    w("\n")
    # The compile times as a chart: one group of bars a program, one bar a compiler.
    compilers = list(dict.fromkeys(r[0] for r in small_rows))
    programs = list(dict.fromkeys(r[1] for r in small_rows))
    user = {(r[0], r[1]): r[2] for r in small_rows}
    os.makedirs(charts_dir, exist_ok=True)
    data_compile = os.path.join(out_dir, "small_tool.dat")
    with open(data_compile, "w") as f:
        for p in programs:
            f.write(p + " " + " ".join(user.get((c, p), "0") for c in compilers) + "\n")
    plots = ", ".join(f"'{data_compile}' using {k + 2}{':xtic(1)' if k == 0 else ''} title '{c}'"
                      for k, c in enumerate(compilers))
    script = f"""
set terminal svg size 640,360 font 'sans,11'
set output '{charts_dir}/small_tool_compile.svg'
set title "The small tool (pantry's command line), one translation unit at -O2"
set ylabel 'user seconds (least of three)'
set key left top
set yrange [0:*]
set style data histograms
set style histogram clustered
set style fill solid 0.8
set grid ytics
plot {plots}
"""
    try:
        subprocess.run(["gnuplot"], input=script, text=True, check=True)
        w("Chart: [compile time beside the peers](charts/small_tool_compile.svg).\n\n")
    except (OSError, subprocess.CalledProcessError) as e:
        w(f"(No chart: gnuplot failed: {e}.)\n\n")

size_rows = rows("sizes.tsv")
if size_rows:
    w("### Stripped sizes\n\n| program | bytes |\n|---|---:|\n")
    for r in size_rows:
        w(f"| {r[0]} | {int(r[1]):,} ({int(r[1]) / 1048576:.2f} MB) |\n")
    w("\n```\n" + text("linkage.txt") + "\n```\n\n")

# Goals.
w("### Goals\n\n| goal | figure | verdict |\n|---|---|---|\n")


def verdict(met):
    return "met" if met else "**missed**"


ok_large = [e for info, e, a, i in ok_instr]
if ok_large:
    med = statistics.median(ok_large)
    w(f"| median instructions per parse over the lines that parse <= 1,000 | {med:,.0f} | {verdict(med <= 1000)} |\n")
d2 = next(((info, e) for info, e, a, i in ok_instr if info["what"] == "4 words at depth 2"), None)
if d2:
    w(f"| 4-word line at depth 2 (`{d2[0]['line']}`) <= 700 | {d2[1]:,} | {verdict(d2[1] <= 700)} |\n")
extra = [(info, a) for info, e, a, i in ok_instr if a[0] > a[1]]
w(f"| no allocation beyond what the record owns | {len(ok_instr) - len(extra)} of {len(ok_instr)} lines | "
  f"{verdict(not extra)} |\n")
for label, column, goal in (("clap building and parsing", 0, 2500), ("clap's parse with a pre-built command", 1, 60)):
    rs = [clap_instr[i][column] / e for info, e, a, i in ok_instr if clap_instr.get(i, (None, None))[column]]
    if rs:
        med = statistics.median(rs)
        w(f"| at least {goal:,}x fewer instructions than {label} (median over the lines that parse) | "
          f"{med:,.0f}x | {verdict(med >= goal)} |\n")
mt = next(((info, e) for info, e, a, i in err_rows if info["what"] == "mistyped command"), None)
if mt:
    w(f"| mistyped command (`{mt[0]['line']}`) <= 10,000 | {mt[1]:,} | {verdict(mt[1] <= 10000)} |\n")
if flat:
    base = flat[0][2]
    upto = [x for x in flat if x[1]["commands"] <= 1000 and x[2] is not None]
    if base and upto:
        worst = max(x[2] for x in upto) / min(x[2] for x in upto) - 1
        most = max(x[1]["commands"] for x in upto)
        note = "" if most >= 1000 else (
            f" (measured to {most:,}: the records of one level of 1,000 do not compile with g++ 12's default "
            "limits, as libstdc++'s std::variant of that many alternatives passes -ftemplate-depth; the "
            "declarations and table of 1,000 to 4,000 do, see the compile cost)")
        w(f"| growth flat within 10% up to 1,000 names on one level{note} | {worst * 100:.1f}% spread "
          f"({', '.join(num(x[2]) for x in upto)}) | {verdict(worst <= 0.10)} |\n")
for r in compile_rows:
    if "4,000" in r[0] and r[1].startswith("failed"):
        peak = f", {int(r[3]) / 1024:,.0f} MB at the end" if r[3:] and r[3].isdigit() else ""
        w(f"| compile memory <= 500 MB for 4,000 commands ({r[0]}) | does not compile ({r[1]}{peak}) | **missed** |\n")
    elif "4,000" in r[0] and r[3:] and r[3].isdigit():
        mb = int(r[3]) / 1024
        w(f"| compile memory <= 500 MB for 4,000 commands ({r[0]}) | {mb:,.0f} MB | {verdict(mb <= 500)} |\n")
    elif "4,000" in r[0]:
        w(f"| compile memory <= 500 MB for 4,000 commands ({r[0]}) | {r[1]} | **missed** |\n")
for compiler in dict.fromkeys(r[0] for r in small_rows):
    mine = {r[1]: r for r in small_rows if r[0] == compiler}
    engine, empty = mine.get("argwright"), mine.get("empty")
    peers = [mine[k] for k in ("cli11", "cxxopts", "boost") if k in mine]
    if not engine or not peers:
        continue
    fastest = min(peers, key=lambda r: float(r[2]))
    w(f"| a small tool's translation unit <= 1/3 of the fastest peer's user time ({compiler}) | "
      f"{engine[2]} s against {fastest[1]}'s {fastest[2]} s | {verdict(float(engine[2]) * 3 <= float(fastest[2]))} |\n")
    if empty:
        w(f"| a small tool's translation unit <= 3x an empty program's ({compiler}) | {engine[2]} s against "
          f"{empty[2]} s | {verdict(float(engine[2]) <= 3 * float(empty[2]))} |\n")
    for column, kind in ((5, "dynamic"), (6, "static")):
        smallest = min(peers, key=lambda r: int(r[column]))
        w(f"| a small tool no larger than the smallest peer's, stripped, {kind} ({compiler}) | "
          f"{int(engine[column]) / 1024:,.0f} KB against {smallest[1]}'s {int(smallest[column]) / 1024:,.0f} KB | "
          f"{verdict(int(engine[column]) <= int(smallest[column]))} |\n")
sizes = {r[0]: int(r[1]) for r in size_rows}
kiv_size = next((v for k, v in sizes.items() if k.startswith("kiv (")), None)
clap_kiv_size = next((v for k, v in sizes.items() if "kiv's grammar" in k), None)
shared_size = next((v for k, v in sizes.items() if k.startswith("kiv_shared_libc")), None)
if kiv_size and clap_kiv_size:
    w(f"| stripped static `kiv` no larger than a clap program for kiv's grammar, C library included "
      f"(clap's links it shared) | {kiv_size / 1048576:.2f} MB against {clap_kiv_size / 1048576:.2f} MB | "
      f"{verdict(kiv_size <= clap_kiv_size)} |\n")
if shared_size and clap_kiv_size:
    w(f"| the same, both against the shared C library | {shared_size / 1048576:.2f} MB against "
      f"{clap_kiv_size / 1048576:.2f} MB | {verdict(shared_size <= clap_kiv_size)} |\n")
w("\n")
w(f"Load average while the times were taken: before {text('load_before.txt')}; after {text('load_after.txt')}.\n")

# Where the cost goes, written by hand from profiles.
notes = os.path.join(os.path.dirname(os.path.abspath(__file__)), "PROFILE.md")
if os.path.exists(notes):
    w("\n" + open(notes).read())

