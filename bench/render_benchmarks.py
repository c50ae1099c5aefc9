#!/usr/bin/env python3
"""Writes BENCHMARKS.md from the results that scripts/bench gathered.

    render_benchmarks.py RESULTS_DIR > BENCHMARKS.md

RESULTS_DIR holds Google Benchmark JSON files (*.json) and files of figures,
one JSON object a line (*.jsonl: {"figure", "unit", "samples"}), plus
machine.txt (a line about the machine) and skipped.txt (one line for each
run that could not be made, "run: why"). Every table sets the program's
figure beside a reference run of the same session; a figure that is missing
is said to be so, never left out. bench/benchmark_notes.md, what is known
about the causes behind the figures, closes the file.
"""

import json
import math
import pathlib
import sys


def load(results):
    figures = {}
    for path in sorted(results.glob("*.jsonl")):
        for line in path.read_text().splitlines():
            if line.startswith("{"):
                figure = json.loads(line)
                figures[figure["figure"]] = figure
    for path in sorted(results.glob("*.json")):
        for run in json.loads(path.read_text()).get("benchmarks", []):
            if run.get("run_type") != "iteration":
                continue
            entry = figures.setdefault(
                run["run_name"], {"figure": run["run_name"], "unit": run["time_unit"], "samples": []}
            )
            entry["samples"].append(run["real_time"])
    return figures


def median(samples):
    ordered = sorted(samples)
    middle = len(ordered) // 2
    return ordered[middle] if len(ordered) % 2 else (ordered[middle - 1] + ordered[middle]) / 2


def exponent(factor):
    """The power of the growth over a hundredfold length: 1 is linear, 2 quadratic."""
    return math.log(factor) / math.log(100)


def p99(samples):
    ordered = sorted(samples)
    return ordered[max(0, math.ceil(0.99 * len(ordered)) - 1)]


def number(value):
    if value == 0:
        return "0"
    if abs(value) >= 100:
        return f"{value:.0f}"
    if abs(value) >= 1:
        return f"{value:.2f}".rstrip("0").rstrip(".")
    return f"{value:.2g}"


class Table:
    """One table of BENCHMARKS.md; its rows judge themselves against their goal."""

    def __init__(self, figures, shortfalls, missing, header):
        self.figures, self.shortfalls, self.missing = figures, shortfalls, missing
        self.lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]

    def get(self, name, what):
        figure = self.figures.get(name)
        if figure is None or not figure["samples"]:
            self.missing.append(what)
            return None
        return figure

    def spread(self, figure):
        samples, unit = figure["samples"], figure["unit"]
        if len(samples) == 1:
            return f"{number(samples[0])} {unit} (1 run)"
        return (f"{number(median(samples))} {unit} ({number(min(samples))}–{number(max(samples))},"
                f" {len(samples)} runs)")

    def row(self, what, cells, goal, met):
        verdict = "—" if met is None else ("met" if met else "**not met**")
        if met is False:
            self.shortfalls.append(f"{what}: median {cells[0]}, p99 {cells[1]}, earliest {cells[2]}"
                                   if "p99" in self.lines[0] else f"{what}: {cells[0]}")
            self.shortfalls[-1] += f"; goal {goal}"
        self.lines.append("| " + " | ".join([what, *cells, goal, verdict]) + " |")

    def text(self):
        return "\n".join(self.lines)


BACKENDS = [("GTK", ""), ("Windows build under Wine", "win32_")]


def cpu_table(figures, shortfalls, missing):
    table = Table(figures, shortfalls, missing,
                  ["CPU share of one core", "program", "spinning reference", "ratio", "goal", ""])
    for backend, prefix in BACKENDS:
        for what, name in [("during a 10 s pause", "pause_cpu"),
                           ("during a 60-click playback", "playback_cpu")]:
            program = table.get(prefix + name, f"CPU share {what} ({backend})")
            reference = table.get(prefix + name + "_spinning",
                                  f"spinning reference {what} ({backend})")
            if program is None or reference is None:
                continue
            ratio = median(program["samples"]) / median(reference["samples"])
            table.row(f"{what} ({backend})",
                      [table.spread(program), table.spread(reference), f"{ratio:.2g}"],
                      "≤ 0.5 %", median(program["samples"]) <= 0.5)
    return table.text()


def lateness_table(figures, shortfalls, missing):
    table = Table(figures, shortfalls, missing,
                  ["lateness of a wait's end", "program: median", "p99", "earliest",
                   "reference (the system's sleep): median", "p99", "goal", ""])
    quanta = {}
    for backend, prefix in BACKENDS:
        quantum_figure = figures.get(prefix + "clock_quantum")
        quantum = quantum_figure["samples"][0] if quantum_figure else 0
        quanta[backend] = quantum
        for length in ["0.2", "1", "5"]:
            what = f"{length} s wait"
            program = table.get(f"{prefix}lateness_{length}", f"lateness of a {what} ({backend})")
            reference = table.get(f"{prefix}lateness_{length}_sleep",
                                  f"sleep reference, {what} ({backend})")
            if program is None or reference is None:
                continue
            samples = program["samples"]
            # The goal is set for Linux; the Windows build is judged by the same bound.
            met = min(samples) >= 0 and p99(samples) <= quantum + 1
            table.row(f"{what}, {backend} ({len(samples)} waits)",
                      [f"{number(median(samples))} ms", f"{number(p99(samples))} ms",
                       f"{number(min(samples))} ms", f"{number(median(reference['samples']))} ms",
                       f"{number(p99(reference['samples']))} ms"],
                      f"never early; p99 ≤ {number(quantum + 1)} ms", met)
    watchers = {"GTK": "as a RECORD client sees it, GTK",
                "Windows build under Wine": "as a low-level mouse hook and a cursor reading every"
                                            " 0.2 ms see it, Windows build under Wine"}
    for backend, prefix in BACKENDS:
        quantum = quanta[backend]
        move = table.get(prefix + "move_to_press", f"cursor move to button press ({backend})")
        spinning = table.get(prefix + "move_to_press_spinning",
                             f"cursor move to button press, spinning reference ({backend})")
        if move is None or spinning is None:
            continue
        late = [ms - 200 for ms in move["samples"]]
        reference = [ms - 200 for ms in spinning["samples"]]
        met = min(late) >= -1 and p99(late) <= quantum + 1
        unit_note = "; the server counts whole ms" if backend == "GTK" else ""
        table.row(f"cursor move to button press, beyond 0.2 s, {watchers[backend]}"
                  f" ({len(late)} clicks{unit_note})",
                  [f"{number(median(late))} ms", f"{number(p99(late))} ms",
                   f"{number(min(late))} ms", f"{number(median(reference))} ms (spinning)",
                   f"{number(p99(reference))} ms"],
                  f"never early; p99 ≤ {number(quantum + 1)} ms", met)
    steps = ", ".join(f"{number(q)} ms ({backend})" for backend, q in quanta.items() if q)
    note = (f"\n\nThe clock is read in single precision as seconds since midnight: at the time of"
            f" the run one step of it was {steps}, which the goal allows on top of 1 ms.")
    return table.text() + (note if steps else "")


def start_loop_table(figures, shortfalls, missing):
    table = Table(figures, shortfalls, missing,
                  ["Start Loop 2,147,483,647, from the answer to its end", "program",
                   "reference: a count of 1", "goal", ""])
    for backend, largest, one in [
            ("GTK", "start_loop_largest_", "start_loop_one_"),
            ("Windows build under Wine", "win32_start_loop_largest_", "win32_start_loop_one_"),
            ("headless", "StartLoopLargestCount/", "StartLoopCountOfOne/")]:
        for what, suffix, argument in [("an empty list", "empty", "0"),
                                       ("100 unplayable entries", "unplayable", "1")]:
            key = argument if backend == "headless" else suffix
            program = table.get(largest + key, f"Start Loop over {what} ({backend})")
            reference = table.get(one + key, f"Start Loop reference over {what} ({backend})")
            if program is None or reference is None:
                continue
            seconds = median(program["samples"]) * {"ms": 1e-3, "us": 1e-6, "ns": 1e-9}[program["unit"]]
            table.row(f"{what} ({backend})", [table.spread(program), table.spread(reference)],
                      "≤ 0.1 s", seconds <= 0.1)
    return table.text()


def files_table(figures, shortfalls, missing):
    table = Table(figures, shortfalls, missing,
                  ["list file", "program", "reference: the bytes alone", "growth 1 k → 100 k",
                   "goal", ""])
    for backend, load, save, read, write, sizes in [
            ("GTK", "load_list_{}", "save_list_{}", "load_list_{}_read", "save_list_{}_write",
             ["1k", "10k", "100k"]),
            ("Windows build under Wine", "win32_load_list_{}", "win32_save_list_{}",
             "win32_load_list_{}_read", "win32_save_list_{}_write", ["1k", "10k", "100k"]),
            ("headless", "LoadList/{}", "SaveList/{}", "LoadListReference/{}",
             "SaveListReference/{}", ["1000", "10000", "100000"])]:
        commands = [("Load List", load, read), ("Save List", save, write)]
        if backend != "headless":
            commands.insert(1, ("Load List until the window answers again", load + "_idle", read))
        for command, program_name, reference_name in commands:
            medians = {}
            for size, label in zip(sizes, ["1 k", "10 k", "100 k"]):
                what = f"{command}, {label} entries ({backend})"
                program = table.get(program_name.format(size), what)
                reference = table.get(reference_name.format(size), f"reference of {what}")
                if program is None or reference is None:
                    continue
                medians[size] = median(program["samples"])
                last = size == sizes[-1]
                growth = ""
                if last and sizes[0] in medians:
                    factor = medians[size] / medians[sizes[0]]
                    growth = f"× {factor:.3g} for × 100 entries (exponent {exponent(factor):.2f})"
                in_ms = medians[size] * (1 if program["unit"] == "ms" else 1e-3)
                met = (in_ms <= 300 and (not growth or exponent(factor) <= 1.1)) if last else None
                table.row(what, [table.spread(program), table.spread(reference), growth],
                          "≤ 0.3 s at 100 k; exponent ≤ 1.1" if last else "", met)
    note = ""
    for backend, prefix in BACKENDS:
        checks = figures.get(prefix + "save_as_name_check_1k")
        if checks:
            note += (f"\n\nThe {backend} times run from the moment the dialog hands the file name to"
                     f" the program. Before that, the Save As dialog checks the typed name on its"
                     f" own for a median of {number(median(checks['samples']))} ms after its Save"
                     f" button is pressed, whatever the list's length.")
    return table.text() + note


def posiscope_table(figures, shortfalls, missing):
    table = Table(figures, shortfalls, missing, ["Posiscope", "program", "reference", "goal", ""])
    timers = {"GTK": "a bare 10 ms GLib timer",
              "Windows build under Wine": "a bare 10 ms Win32 timer"}
    counted = {"GTK": "its label's text read every 1 ms",
               "Windows build under Wine": "its label's drawings of a new text"}
    for backend, prefix in BACKENDS:
        updates = table.get(prefix + "posiscope_updates", f"Posiscope updates a second ({backend})")
        timer = table.get(prefix + "posiscope_updates_timer",
                          f"bare 10 ms timer ticks a second ({backend})")
        if updates is not None and timer is not None:
            table.row(f"Posiscope: new positions shown a second, pointer moving ({backend};"
                      f" {counted[backend]})",
                      [table.spread(updates), f"{table.spread(timer)} ({timers[backend]})"],
                      "≥ 90 /s", median(updates["samples"]) >= 90)
        for pointer, name, reference_names in [
                ("still", "posiscope_cpu_still", ["posiscope_cpu_timer"]),
                ("moving", "posiscope_cpu_moving",
                 ["posiscope_cpu_timer_moving", "posiscope_cpu_timer"])]:
            what = f"Posiscope: CPU share, pointer {pointer} ({backend})"
            program = table.get(prefix + name, what)
            # The bare timer with the pointer moving too where it was run so.
            reference_name = next((prefix + each for each in reference_names
                                   if figures.get(prefix + each)), prefix + reference_names[0])
            reference = table.get(reference_name, f"bare 10 ms timer CPU share ({backend})")
            if program is None or reference is None:
                continue
            pointer_too = ", pointer moving" if reference_name.endswith("_moving") else ""
            cells = [table.spread(program),
                     f"{table.spread(reference)} (the bare timer{pointer_too})"]
            # Under Wine, its server does part of each call's work: its share stands beside.
            server = figures.get(prefix + name + "_wineserver")
            server_reference = figures.get(reference_name + "_wineserver")
            if server and server_reference:
                cells = [f"{cells[0]}; Wine's server {table.spread(server)}",
                         f"{cells[1]}; Wine's server {table.spread(server_reference)}"]
            table.row(what, cells, "≤ 0.5 %", median(program["samples"]) <= 0.5)
    return table.text()


def startup_table(figures, shortfalls, missing):
    table = Table(figures, shortfalls, missing,
                  ["start-up and memory", "start to first shown window", "resident memory",
                   "goal", ""])
    for what, name in [("Clickloom (GTK)", "clickloom"), ("Posiscope (GTK)", "posiscope"),
                       ("reference: an empty GTK window", "bench_empty_window"),
                       ("Clickloom (Windows build under Wine)", "wine_clickloom"),
                       ("Posiscope (Windows build under Wine)", "wine_posiscope")]:
        startup = table.get("startup_" + name, f"start-up of {what}")
        resident = table.get("resident_" + name, f"resident memory of {what}")
        if startup is not None and resident is not None:
            table.row(what, [table.spread(startup), table.spread(resident)], "—", None)
    return table.text()


def micro_table(figures, shortfalls, missing):
    table = Table(figures, shortfalls, missing,
                  ["portable code, one call", "program", "reference", "ratio", "goal", ""])
    rows = [("compose an action", "Compose", "ComposeReference", "the same texts joined"),
            ("decode an action code", "Decode", "DecodeReference", "strtol at fixed offsets")]
    for size in ["1000", "10000", "100000"]:
        rows.append((f"read a file of {int(size) // 1000} k entries", f"Read/{size}",
                     f"ReadReference/{size}", "cut at line ends"))
        rows.append((f"write a file of {int(size) // 1000} k entries", f"Write/{size}",
                     f"WriteReference/{size}", "entries appended"))
    for what, name, reference_name, reference_what in rows:
        program = table.get(name, what)
        reference = table.get(reference_name, f"reference of {what}")
        if program is None or reference is None:
            continue
        ratio = median(program["samples"]) / median(reference["samples"])
        table.row(what, [table.spread(program), f"{table.spread(reference)}: {reference_what}",
                         f"{ratio:.2g}"], "—", None)
    return table.text()


def main():
    results = pathlib.Path(sys.argv[1])
    figures = load(results)
    shortfalls, missing = [], []
    machine = (results / "machine.txt").read_text().strip() if (results / "machine.txt").exists() else ""
    skipped_path = results / "skipped.txt"
    skipped = skipped_path.read_text().strip().splitlines() if skipped_path.exists() else []
    sections = [
        ("Waiting without burning a core", cpu_table),
        ("Timing of waits and clicks", lateness_table),
        ("Start Loop with the largest count", start_loop_table),
        ("Load List and Save List", files_table),
        ("Posiscope", posiscope_table),
        ("Start-up and memory", startup_table),
        ("Micro-benchmarks of the portable code (Google Benchmark)", micro_table),
    ]
    body = [f"## {title}\n\n{make(figures, shortfalls, missing)}" for title, make in sections]
    out = ["# Benchmarks", "",
           "Written by `scripts/bench`, which builds the benchmarks, runs them all and rewrites"
           " this file; do not edit it by hand. Each figure is the median of its runs, with the"
           " lowest and highest run in brackets, set beside a reference run of the same session"
           " so that the machine's own noise shows in both. The GTK figures come from the real"
           " Linux build on an Xvfb display; \"headless\" ones from the test backend, whose"
           " file work is real but whose windows are not.", ""]
    if machine:
        out += [f"Machine: {machine}", ""]
    out += ["## Short of a goal", ""]
    out += [f"- {line}" for line in shortfalls] or ["- Nothing: every measured figure meets its goal."]
    out += ["", "## Not measured", ""]
    not_measured = skipped + [f"{what}: no result" for what in missing]
    out += [f"- {line}" for line in not_measured] or ["- Nothing: every figure was measured."]
    out += [""] + ["\n\n".join(body), ""]
    notes = pathlib.Path(__file__).with_name("benchmark_notes.md")
    if notes.exists():
        out += [notes.read_text().strip(), ""]
    sys.stdout.write("\n".join(out))


if __name__ == "__main__":
    main()
