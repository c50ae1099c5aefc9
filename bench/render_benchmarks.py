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


def playback_table(figures, shortfalls, missing):
    table = Table(figures, shortfalls, missing,
                  ["CPU time of a playback", "program", "reference: xdotool", "ratio", "goal", ""])
    program = table.get("playback_passes_cpu", "CPU time of 20 passes (GTK)")
    reference = table.get("playback_passes_cpu_xdotool", "CPU time of 20 passes by xdotool")
    if program is not None and reference is not None:
        ratio = median(program["samples"]) / median(reference["samples"])
        table.row("20 passes of a left click, a 1 s pause and a left click (GTK)",
                  [table.spread(program), table.spread(reference), f"{ratio:.3g}"],
                  "≤ 1.2 × xdotool", ratio <= 1.2)
    note = ("\n\nThe program's time runs from the answer to Start Loop's input box to the end of"
            " the playback, and includes the main window's redraw once the box has closed;"
            " xdotool's is the whole life of one `xdotool` process that makes the same moves,"
            " clicks and sleeps from one command line, its start included.")
    wine = Table(figures, shortfalls, missing,
                 ["CPU time of one pass under Wine", "program",
                  "reference: the same Win32 calls, a shown window telling each pass",
                  "the same calls without a window", "ratio", "goal", ""])
    program = wine.get("win32_playback_pass_cpu", "CPU time of a pass (Windows build under Wine)")
    calls = wine.get("win32_playback_pass_cpu_calls", "CPU time of a pass's Win32 calls under Wine")
    bare = figures.get("win32_playback_pass_cpu_calls_bare")
    if program is not None and calls is not None:
        ratio = median(program["samples"]) / max(median(calls["samples"]), 1e-9)
        wine.row("a left click, a 1 s pause and a left click (Windows build under Wine)",
                 [wine.spread(program), wine.spread(calls),
                  wine.spread(bare) if bare else "—", f"{ratio:.3g}"],
                 "≤ 1.1 × the same calls", ratio <= 1.1)
    wine_note = ("\n\nEach plays 20 passes, and a pass's CPU time is read from outside in the"
                 " middle of the run: the process's threads' time on the processor"
                 " (`/proc/PID/task/*/schedstat`), polled every 5 ms, between the middles of the"
                 " third and the seventeenth pause, over 14 whole passes, so that neither the start"
                 " nor the end counts (`bench/wine_playback_bench.sh`):"
                 " `clickloom.exe --play`, and `bench_playback_calls.exe`, which makes the calls"
                 " such a playback must make and nothing else: the caption of a shown window"
                 " telling each pass, `SetCursorPos`, 0.2 s settles and the pause in a message"
                 " wait to a deadline, `mouse_event` calls; and the same calls without the window."
                 " Wine's server's share is in none.")
    return table.text() + note + "\n\n" + wine.text() + wine_note


def wayland_table(figures, shortfalls, missing):
    table = Table(figures, shortfalls, missing,
                  ["20 passes of two clicks and a 1 s pause, `clickloom --play`", "sway 1.7 (wlroots virtual pointer)",
                   "X11: Xvfb (XTest)", "ratio", "goal", ""])
    for what, name, unit in [("cursor move to button press, beyond 0.2 s (median, as the clicked program sees it)",
                              "playback_move_to_press", "ms"),
                             ("CPU time of the whole process, start included", "playback_cpu", "ms")]:
        sway = table.get(name + "_sway", f"{what} on sway")
        x11 = table.get(name + "_x11", f"{what} on X11")
        if sway is None or x11 is None:
            continue
        sway_median, x11_median = median(sway["samples"]), median(x11["samples"])
        ratio = sway_median / x11_median if x11_median else float("inf")
        if name == "playback_move_to_press":
            cells = [f"{number(sway_median)} ms (p99 {number(p99(sway['samples']))} ms)",
                     f"{number(x11_median)} ms (p99 {number(p99(x11['samples']))} ms)", "—"]
            table.row(what, cells, "never early, as on X11", min(sway["samples"]) >= 0)
        else:
            table.row(what, [table.spread(sway), table.spread(x11), f"{ratio:.3g}"],
                      "≤ 1.2 × X11", ratio <= 1.2)
    note = ("\n\nBoth clocks count whole milliseconds: the virtual pointer's events carry the"
            " program's own times, XTest's the X server's.")
    return table.text() + note


def pick_table(figures, shortfalls, missing):
    table = Table(figures, shortfalls, missing,
                  ["F8's pick on sway, 5 rounds", "pick's click to the number in X Pos",
                   "reference: a key typed into Y Pos to its digit there", "polling interval",
                   "goal", ""])
    pick = table.get("pick_click_to_boxes_sway", "the pick's click to the boxes on sway")
    typed = table.get("pick_typed_key_to_boxes_sway", "a typed key to the boxes on sway")
    poll = table.get("pick_poll_interval_sway", "the polling interval on sway")
    if pick is None or typed is None or poll is None:
        return table.text()
    table.row("the release that ends the pick (as the hand sends it) to the first picture of the"
              " window that shows the number", [table.spread(pick), table.spread(typed), table.spread(poll)],
              "≤ the typed key's + one polling interval",
              median(pick["samples"]) <= median(typed["samples"]) + median(poll["samples"]))
    note = ("\n\nMeasured from outside the program: the hand is a second Clickloom playing one"
            " click, whose Wayland requests libwayland logs with the wall clock (`WAYLAND_DEBUG`);"
            " the window's pixels are taken with `xwd` by another client, one picture after the other,"
            " each timed once taken, and the first whose box shows what the last does counts. The"
            " reference times wtype's key request the same way.")
    return table.text() + note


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


def stop_table(figures, shortfalls, missing):
    table = Table(figures, shortfalls, missing,
                  ["A stop during a playback of 1,000 passes, to the playback's end", "program",
                   "goal", ""])
    for backend, prefix in BACKENDS:
        for place in ["pause", "settle"]:
            rows = [(f"from the key's press, in a {place} ({backend})", f"{prefix}stop_in_{place}")]
            if not prefix:
                rows.append((f"from the key's arrival in the program, in a {place} ({backend})",
                             f"stop_in_{place}_after_arrival"))
            for what, name in rows:
                program = table.get(name, f"Esc {what}")
                if program is None:
                    continue
                table.row(what, [table.spread(program)], "≤ 10 ms", median(program["samples"]) <= 10)
            # Beside Esc: another process, started and reaching the session, stops it; its
            # time is mostly that program's start, which no goal of the stop holds.
            what = f"from the start of `clickloom --stop`, in a {place} ({backend})"
            program = table.get(f"{prefix}stop_by_command_in_{place}", what)
            if program is not None:
                table.row(what, [table.spread(program)], "—", None)
    return table.text()


def recording_table(figures, shortfalls, missing):
    table = Table(figures, shortfalls, missing,
                  ["the program's CPU share, the pointer moving, nothing clicked", "recording (F9)",
                   "idle window", "ratio", "goal", ""])
    for backend, prefix in BACKENDS:
        recording = table.get(prefix + "idle_recording_cpu", f"CPU share of an idle recording ({backend})")
        window = table.get(prefix + "idle_window_cpu", f"CPU share of an idle window ({backend})")
        if recording is None or window is None:
            continue
        ratio = median(recording["samples"]) / max(median(window["samples"]), 1e-9)
        cells = [table.spread(recording), table.spread(window)]
        server = [figures.get(prefix + name + "_wineserver") for name in
                  ("idle_recording_cpu", "idle_window_cpu")]
        if all(server):
            cells = [f"{cell}; Wine's server {table.spread(each)}" for cell, each in zip(cells, server)]
        table.row(f"over 10 s ({backend})", [*cells, f"{ratio:.3g}"],
                  "≤ 1.1 × the idle window", ratio <= 1.1)
    note = ("\n\nThe real program waits in its own event loop while another program"
            " (`bench_moving_pointer`, XTest) moves the X pointer a pixel a millisecond along a"
            " line across the main window, as a hand would; F9 and Esc are real key presses, and"
            " the share is the CPU time of all the program's threads, read from /proc"
            " (`bench/recording_bench.sh`). On X11 the recording asks the server for button"
            " presses alone; under Wine it takes the mouse's raw input for its buttons alone.")
    return table.text() + note


def answer_table(figures, shortfalls, missing):
    table = Table(figures, shortfalls, missing,
                  ["Start Loop's prompt answered, to the command's end (GTK, empty list)",
                   "program", "goal", ""])
    enter = table.get("start_loop_by_enter", "Start Loop answered with Enter (GTK)")
    click = table.get("start_loop_by_click", "Start Loop answered with a click on OK (GTK)")
    activation = table.get("start_loop_by_activation",
                           "Start Loop answered by the OK button's keyboard activation (GTK)")
    if enter is not None and click is not None:
        gap = median(enter["samples"]) - median(click["samples"])
        table.row("Enter in the box", [table.spread(enter)],
                  f"within 10 ms of a click (now {number(gap)} ms apart)", gap <= 10)
        table.row("a click on OK", [table.spread(click)], "—", None)
    if activation is not None:
        table.row("reference: the OK button's own keyboard activation, GTK's way for Enter",
                  [table.spread(activation)], "—", None)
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


def window_answers_table(figures, shortfalls, missing):
    table = Table(figures, shortfalls, missing,
                  ["until the window answers again (probe outside the program)", "program",
                   "reference", "goal", ""])
    for backend, prefix in BACKENDS:
        def ms(figure):
            return median(figure["samples"])
        for size, label in [("10", "10"), ("250", "250"), ("10k", "10 k"), ("100k", "100 k"),
                            ("500k", "500 k (the most a list takes)")]:
            read = table.get(f"{prefix}answer_load_{size}_read",
                             f"read-and-parse reference of {label} entries ({backend})")
            for into in ["empty", "short", "long"]:
                what = f"Load List of {label} entries into a{'n' if into == 'empty' else ''} {into} list ({backend})"
                program = table.get(f"{prefix}answer_load_{size}_into_{into}", what)
                if program is None or read is None:
                    continue
                table.row(what, [table.spread(program), f"{table.spread(read)}: read and parse"],
                          "≤ reference × 1.2 + 50 ms", ms(program) <= ms(read) * 1.2 + 50)
        for name, what in [("largest_entry", "the largest entry a file holds (64 MiB)"),
                           ("largest_list", "the largest list (500 k texts and codes, 64 MiB)")]:
            program = table.get(f"{prefix}answer_load_{name}", f"Load List of {what} ({backend})")
            read = table.get(f"{prefix}answer_load_{name}_read", f"reference of {what} ({backend})")
            if program is None or read is None:
                continue
            table.row(f"Load List of {what} ({backend})",
                      [table.spread(program), f"{table.spread(read)}: read and parse"],
                      "≤ 1 s", ms(program) <= 1000)
        for name, what in [("clear_most", "Clear List of 500 k entries"),
                           ("delete_most", "Delete in a list of 500 k entries")]:
            program = table.get(f"{prefix}answer_{name}", f"{what} ({backend})")
            if program is not None:
                table.row(f"{what} ({backend})", [table.spread(program), "—"], "≤ 50 ms",
                          ms(program) <= 50)
        program = table.get(f"{prefix}answer_save_most", f"Save List of 500 k entries ({backend})")
        write = table.get(f"{prefix}answer_save_most_format_write",
                          f"format-and-write reference of 500 k entries ({backend})")
        if program is not None and write is not None:
            table.row(f"Save List of 500 k entries, from the dialog's answer ({backend})",
                      [table.spread(program), f"{table.spread(write)}: format and save the bytes"],
                      "≤ reference × 1.2", ms(program) <= ms(write) * 1.2)
    note = ("\n\nA thread of the benchmark outside the window's event loop asks the window again"
            " and again from the moment the command starts (an X `_NET_WM_PING` on a display"
            " connection of its own on GTK; a `WM_NULL` sent with `SendMessageTimeout` under Wine)"
            " and the time runs until an answer comes within 5 ms of its question. The reference"
            " reads and parses the same file in the same run, nothing shown.")
    return table.text() + note


def save_from_return_table(figures, shortfalls, missing):
    table = Table(figures, shortfalls, missing,
                  ["Save List of 500 k entries, from Return in Save As to the file in place",
                   "program, less the same for 10 entries", "10 entries",
                   "reference: the same bytes written, flushed and renamed into place", "ratio",
                   "goal", ""])
    for backend, prefix in BACKENDS:
        what = f"Save List of 500 k entries from Return ({backend})"
        program = table.get(f"{prefix}return_save_most", what)
        few = table.get(f"{prefix}return_save_10", f"10 entries of {what}")
        bytes_alone = table.get(f"{prefix}return_save_most_bytes", f"reference of {what}")
        if program is None or few is None or bytes_alone is None:
            continue
        ratio = median(program["samples"]) / median(bytes_alone["samples"])
        table.row(what, [table.spread(program), table.spread(few), table.spread(bytes_alone),
                         f"{ratio:.2f}"], "≤ 1.5 × the reference", ratio <= 1.5)
    note = ("\n\nReturn goes to the dialog's name field as real input (XTest on GTK, `SendInput`"
            " under Wine) once it has been up with the keyboard for 50 ms; a thread of the"
            " benchmark polls the folder every 0.1 ms (under Wine's sleeps, about every 1 ms)"
            " for the saved name, which a save's new file takes whole by a rename. The 10-entry"
            " save of the same round is taken away: it holds the dialog's own checks of the"
            " name (about 0.25 s on GTK, 2 s under Wine without a window manager) and its work"
            " after handing the name over. The rounds take the two lengths and the reference"
            " in turns; the reference is the second of two writes at once, as the first after"
            " the program's save and the removal of its file took some 20 ms more now and"
            " then.")
    return table.text() + note


def save_walk_table(figures, shortfalls, missing):
    table = Table(figures, shortfalls, missing,
                  ["Save List (GTK)", "program", "bare walk of the list stores writing the file",
                   "the same walk, synced and renamed into place", "ratio to the bare walk",
                   "goal", ""])
    for size, label in [("1k", "1 k"), ("10k", "10 k"), ("100k", "100 k")]:
        what = f"Save List, {label} entries, beside a bare walk (GTK)"
        program = table.get(f"save_list_{size}", what)
        walk = table.get(f"save_list_{size}_walk", f"bare walk reference of {what}")
        synced = table.get(f"save_list_{size}_walk_synced", f"synced walk reference of {what}")
        if program is None or walk is None or synced is None:
            continue
        ratio = median(program["samples"]) / median(walk["samples"])
        last = size == "100k"
        table.row(what, [table.spread(program), table.spread(walk), table.spread(synced),
                         f"{ratio:.2f}"],
                  "≤ 1.2 × the bare walk at 100 k" if last else "", ratio <= 1.2 if last else None)
    return table.text()


def posiscope_wine_table(figures, shortfalls, missing):
    table = Table(figures, shortfalls, missing,
                  ["Posiscope (Windows build under Wine)", "program", "reference", "goal", ""])
    timers = {"Windows build under Wine": "a bare 10 ms Win32 timer"}
    counted = {"Windows build under Wine": "its label's drawings of a new text"}
    # The GTK build's Posiscope stands beside the minimal viewers (posiscope_table).
    for backend, prefix in [(backend, prefix) for backend, prefix in BACKENDS if backend in timers]:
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


def posiscope_table(figures, shortfalls, missing):
    table = Table(figures, shortfalls, missing,
                  ["Posiscope (GTK), each viewer a program of its own", "Posiscope",
                   "reference: a minimal GTK viewer", "floor: a raw Xlib viewer",
                   "ratio to the minimal GTK viewer", "goal", ""])
    for what, figure, goal, judge in [
            ("CPU share, pointer still", "cpu_still", "≤ 1.1 × the minimal GTK viewer",
             lambda ratio, program: ratio <= 1.1),
            ("CPU share, pointer moving", "cpu_moving", "≤ 1.1 × the minimal GTK viewer",
             lambda ratio, program: ratio <= 1.1),
            ("frames drawn a second (each a new position), pointer moving", "frames_moving",
             "≥ 0.95 × the minimal GTK viewer", lambda ratio, program: ratio >= 0.95),
            ("frames drawn a second, pointer still", "frames_still", "none",
             lambda ratio, program: program == 0)]:
        program = table.get("posiscope_" + figure, f"Posiscope: {what}")
        reference = table.get("minimal_gtk_viewer_" + figure, f"minimal GTK viewer: {what}")
        floor = table.get("xlib_viewer_" + figure, f"raw Xlib viewer: {what}")
        if program is None or reference is None or floor is None:
            continue
        program_median, reference_median = median(program["samples"]), median(reference["samples"])
        ratio = program_median / reference_median if reference_median else None
        table.row(what, [table.spread(program), table.spread(reference), table.spread(floor),
                         "—" if ratio is None else f"{ratio:.3g}"],
                  goal, judge(ratio if ratio is not None else 1, program_median))
    note = ("\n\nEvery viewer reads the pointer on a 10 ms timer and sets its two texts when the"
            " position changed; the CPU share counts all the viewer's threads. A frame is what the"
            " X server reports drawn into the viewer's window (damage); GTK 3 draws at most once a"
            " display refresh, 60 times a second, whatever its timer's rate.")
    return table.text() + note


def screen_cast_table(figures, shortfalls, missing):
    table = Table(figures, shortfalls, missing,
                  ["GNOME (headless mutter): the pointer read from the screen cast's cursor",
                   "the program", "mutter meanwhile", "mutter with no screen cast", "goal", ""])
    for state, what in [("still", "pointer still"), ("moving", "pointer moving")]:
        mutter_alone = figures.get(f"screen_cast_mutter_cpu_none_{state}")
        for program, label, goal in [
                ("posiscope", "Posiscope", "≤ 2 % of a core"),
                ("screen_cast_reader", "reference: a bare reader of the stream", "—")]:
            share = table.get(f"screen_cast_cpu_{program}_{state}", f"{label}: CPU share, {what}")
            mutter = table.get(f"screen_cast_mutter_cpu_{program}_{state}",
                               f"mutter beside {label}: CPU share, {what}")
            if share is None or mutter is None:
                continue
            table.row(f"{label}, CPU share, {what}",
                      [table.spread(share), table.spread(mutter),
                       table.spread(mutter_alone) if mutter_alone else "—"],
                      goal, median(share["samples"]) <= 2 if program == "posiscope" else None)
    note = ("\n\nBoth programs read the same portal session's PipeWire streams, ten buffers a"
            " second at most, and poll the place every 10 ms; the hand moves mutter's pointer a"
            " pixel each 10 ms. The shares are read from /proc, the processes' own CPU time over"
            " the run. Mutter's share (software rendering here, no GPU) grows with the rate"
            " asked (with the bare reader, the pointer moving, in single runs: about 19 % at 5"
            " buffers a second, 52 % at 20, 89 % at 60), and is larger beside Posiscope, whose"
            " own window changes with each new number, so that more of the buffers carry a new"
            " frame.")
    return table.text() + note


def startup_table(figures, shortfalls, missing):
    table = Table(figures, shortfalls, missing,
                  ["start-up and memory", "start to first shown window", "resident memory",
                   "ratio to the GTK hello window", "window at rest, after its map", "goal", ""])
    def hello_median(kind):
        hello = figures.get(kind + "_bench_hello_window")
        return median(hello["samples"]) if hello and hello["samples"] else None

    # The main program is held to its start-up too, the viewer to its memory.
    goals = {"clickloom": (1.2, 1.15), "posiscope": (None, 1.2)}
    for what, name, judged in [("Clickloom (GTK)", "clickloom", True),
                               ("Posiscope (GTK)", "posiscope", True),
                               ("reference: a GTK hello window (one button)", "bench_hello_window",
                                False),
                               ("reference: an empty GTK window", "bench_empty_window", False),
                               ("Clickloom (Windows build under Wine)", "wine_clickloom", False),
                               ("Posiscope (Windows build under Wine)", "wine_posiscope", False)]:
        startup = table.get("startup_" + name, f"start-up of {what}")
        resident = table.get("resident_" + name, f"resident memory of {what}")
        if startup is None or resident is None:
            continue
        at_rest = figures.get("at_rest_" + name)
        at_rest_cell = table.spread(at_rest) if at_rest and at_rest["samples"] else "—"
        hello_startup, hello_resident = hello_median("startup"), hello_median("resident")
        if not judged or hello_startup is None or hello_resident is None:
            table.row(what, [table.spread(startup), table.spread(resident), "", at_rest_cell],
                      "—", None)
            continue
        startup_goal, resident_goal = goals[name]
        startup_ratio = median(startup["samples"]) / hello_startup
        resident_ratio = median(resident["samples"]) / hello_resident
        ratios = f"start-up {startup_ratio:.3g}; memory {resident_ratio:.3g}"
        goal = f"resident ≤ {resident_goal} × the GTK hello window"
        met = resident_ratio <= resident_goal
        if startup_goal is not None:
            goal = f"start-up ≤ {startup_goal} ×, " + goal
            met = met and startup_ratio <= startup_goal
        table.row(what, [table.spread(startup), table.spread(resident), ratios, at_rest_cell],
                  goal, met)
    note = ("\n\nA window is at rest once it draws nothing more: the time runs from its map to the"
            " last frame that the X server saw drawn into it in the second that follows.")
    return table.text() + note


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


def gnome_table(figures, shortfalls, missing):
    # The same playback through the portal's streams (GNOME 43) and through
    # libei (GNOME 48 in the Debian 13 root), beside X11's.
    ways = [("mutter", "GNOME: headless mutter, clicks through the remote-desktop portal"),
            ("mutter_libei", "GNOME 48: headless mutter, clicks through the portal's libei")]
    timing = Table(figures, shortfalls, missing,
                   ["cursor move to button press, beyond 0.2 s", "median", "p99", "earliest",
                    "X11 (GTK): median", "goal", ""])
    quantum_figure = figures.get("clock_quantum")
    quantum = quantum_figure["samples"][0] if quantum_figure else 0
    x11 = figures.get("move_to_press")
    cpu = Table(figures, shortfalls, missing,
                ["CPU share of one core", "program", "X11 (GTK)", "goal", ""])
    x11_cpu = figures.get("playback_cpu")
    for name, where in ways:
        move = timing.get(f"{name}_move_to_press", f"cursor move to button press ({where})")
        if move is not None:
            late = [ms - 200 for ms in move["samples"]]
            x11_cell = f"{number(median(x11['samples']) - 200)} ms" if x11 else "not measured"
            timing.row(f"as a native Wayland window sees it, {where} ({len(late)} clicks; the"
                       f" compositor counts whole ms)",
                       [f"{number(median(late))} ms", f"{number(p99(late))} ms",
                        f"{number(min(late))} ms", x11_cell],
                       f"never early; p99 ≤ {number(quantum + 1)} ms",
                       min(late) >= -1 and p99(late) <= quantum + 1)
        program = cpu.get(f"{name}_playback_cpu", f"CPU share during a 60-click playback ({where})")
        if program is not None:
            cpu.row(f"during a 60-click playback, {where}",
                    [cpu.spread(program), cpu.spread(x11_cpu) if x11_cpu else "not measured"],
                    "≤ 0.5 %", median(program["samples"]) <= 0.5)
    note = ("\n\nThe program's CPU share on mutter runs from the first press that the Wayland"
            " window sees to the last, as the process's own CPU time; the first click of each run"
            " is left out of the move-to-press times, as the consent dialog closes under the"
            " pointer during its settle. GNOME 48 runs in the Debian 13 root that the Wayland"
            " stories use (`tests/e2e_wayland/in_debian13.sh`), with the same build of the program.")
    return timing.text() + "\n\n" + cpu.text() + note


def main():
    results = pathlib.Path(sys.argv[1])
    figures = load(results)
    shortfalls, missing = [], []
    machine = (results / "machine.txt").read_text().strip() if (results / "machine.txt").exists() else ""
    skipped_path = results / "skipped.txt"
    skipped = skipped_path.read_text().strip().splitlines() if skipped_path.exists() else []
    sections = [
        ("Waiting without burning a core", cpu_table),
        ("A playback's CPU beside xdotool", playback_table),
        ("Timing of waits and clicks", lateness_table),
        ("A playback on sway beside X11", wayland_table),
        ("F8's pick on sway: from the click to the number", pick_table),
        ("A playback on GNOME through the portal", gnome_table),
        ("Start Loop with the largest count", start_loop_table),
        ("Stopping a playback: Esc and `clickloom --stop`", stop_table),
        ("Answering the Start Loop prompt", answer_table),
        ("Recording the user's clicks, idle", recording_table),
        ("Load List and Save List", files_table),
        ("Until the window answers again", window_answers_table),
        ("Save List from Return in Save As", save_from_return_table),
        ("Save List beside a bare walk of the list stores", save_walk_table),
        ("Posiscope", posiscope_table),
        ("Posiscope on Windows", posiscope_wine_table),
        ("Posiscope on GNOME, from the screen cast", screen_cast_table),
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
