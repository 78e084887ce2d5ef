#!/usr/bin/env python3
"""Resources over a long connection: starts ViretoGAS, Sorvik and Zendar side by side (each under its own Xvfb
display, against its own controller emulator, with its oscilloscope or live view shown), stops and restarts each
emulator on the same port path a number of times, and samples every program's resident memory and open file
descriptors at the start, after each reconnection and at the end.

    tools/reconnect_soak.py [--minutes 10] [--reconnects 10] [--off 5] [--programs ViretoGAS,Sorvik,Zendar]
                            [--build build/release] [--rss-slack 10] [--csv FILE]

Build the programs and the emulator first, as Release:
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
    cmake --build build/release -j4 --target ViretoGAS Sorvik Zendar controller_emulator_cli
Needs Xvfb and xdotool. What each program shows: ViretoGAS its Oscilloscope page (F4), Sorvik its oscilloscope
window (opened at start from its settings), Zendar its main window with the live gauges.

A program counts as steady when its descriptor count at the end is not above the count after the first
reconnection and its resident memory at the end is at most --rss-slack MiB above it (the first connection
allocates the pages' buffers and the fonts; what grows after that grows per reconnection). The script exits 1
when a program is not steady, ends early or does not reconnect.
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_cost  # noqa: E402

# What each program is to show while it runs.
SHOWN = {
    "ViretoGAS": ("F4", ()),
    "Sorvik": ("", ("Form_3D_OSC_Flag True {}",)),
    "Zendar": ("", ()),
}


def wait_for_replies(run, count, timeout):
    """True once the emulator has sent `count` more replies."""
    start = run.emulator.replies
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if run.emulator.replies - start >= count:
            return True
        if run.proc.poll() is not None:
            return False
        time.sleep(0.2)
    return False


def wait_all_back(runs, count, timeout):
    """Seconds until each program's emulator has sent `count` more replies, for those that got there in time."""
    start = {r.program: r.emulator.replies for r in runs}
    t0 = time.monotonic()
    took = {}
    while time.monotonic() < t0 + timeout and len(took) < len(runs):
        for r in runs:
            if r.program not in took and r.emulator.replies - start[r.program] >= count:
                took[r.program] = time.monotonic() - t0
        if any(r.proc.poll() is not None for r in runs):
            break
        time.sleep(0.1)
    return took


def sample(run):
    return screen_cost.rss_mib(run.proc.pid), screen_cost.fd_count(run.proc.pid)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--minutes", type=float, default=10.0, help="length of the run (default 10)")
    parser.add_argument("--reconnects", type=int, default=10, help="emulator restarts (default 10)")
    parser.add_argument("--off", type=float, default=5.0, help="seconds each emulator stays away (default 5)")
    parser.add_argument("--reconnect-timeout", type=float, default=60.0,
        help="seconds a program may take to talk to the new emulator (default 60)")
    parser.add_argument("--programs", default=",".join(screen_cost.PROGRAMS), help="which programs (default all)")
    parser.add_argument("--display", type=int, default=174, help="first display number (default 174)")
    parser.add_argument("--build", default="build/release", help="build folder (default build/release)")
    parser.add_argument("--size", default="1366x768", help="screen size of each Xvfb display")
    parser.add_argument("--pace", default="9600", help="emulator reply pace: full, 9600 (default) or a delay in ms")
    parser.add_argument("--rss-slack", type=float, default=10.0, help="MiB the memory may grow (default 10)")
    parser.add_argument("--csv", default="", help="also write every sample to this file")
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool"):
        if not screen_cost.shutil.which(tool):
            sys.exit(f"{tool} is missing (apt-get install xvfb xdotool)")
    programs = [p for p in args.programs.split(",") if p]
    for p in programs:
        if p not in SHOWN:
            parser.error(f"unknown program {p}")

    runs = []
    samples = {p: [] for p in programs}  # (label, seconds, rss, fds)
    reconnect_times = {p: [] for p in programs}  # seconds from the emulator's restart to 20 replies
    failures = []
    t0 = time.monotonic()

    def take(label):
        for r in runs:
            if r.proc.poll() is None:
                rss, fds = sample(r)
                samples[r.program].append((label, time.monotonic() - t0, rss, fds))

    try:
        for i, program in enumerate(programs):
            runs.append(screen_cost.Run(program, f":{args.display + i}", args, port_link=True,
                settings=SHOWN[program][1]))
        for r in runs:
            if not wait_for_replies(r, 20, args.reconnect_timeout):
                failures.append(f"{r.program} did not connect")
        for r in runs:
            r.keys(SHOWN[r.program][0])
        time.sleep(3)
        take("start")
        period = args.minutes * 60.0 / (args.reconnects + 1)
        for n in range(1, args.reconnects + 1):
            # Connected until this reconnection's slot.
            time.sleep(max(0.0, t0 + n * period - time.monotonic()))
            for r in runs:
                r.stop_emulator()
            time.sleep(args.off)
            for r in runs:
                r.start_emulator()
            took = wait_all_back(runs, 20, args.reconnect_timeout)
            for r in runs:
                if r.program not in took:
                    failures.append(f"{r.program} did not reconnect after restart {n}")
            for p, sec in took.items():
                reconnect_times[p].append(sec)
            take(f"reconnect {n}")
            print(f"reconnect {n}: " + ", ".join(
                f"{p} {s[-1][2]:.1f} MiB {s[-1][3]} fds"
                + (f" back in {took[p]:.1f} s" if p in took else " NOT BACK")
                for p, s in samples.items() if s), flush=True)
        time.sleep(max(0.0, t0 + args.minutes * 60.0 - time.monotonic()))
        take("end")
        for r in runs:
            if r.proc.poll() is not None:
                failures.append(f"{r.program} ended early (exit {r.proc.returncode})")
    finally:
        for r in runs:
            r.stop()

    if args.csv:
        with open(args.csv, "w") as f:
            f.write("program,sample,seconds,rss_mib,fds\n")
            for p, rows in samples.items():
                for label, sec, rss, fds in rows:
                    f.write(f"{p},{label},{sec:.0f},{rss:.1f},{fds}\n")
    print(f"\n{args.minutes:g} min, {args.reconnects} reconnections, emulator away {args.off:g} s each, pace {args.pace}")
    print(f"{'program':<10} {'RSS start':>10} {'after 1st':>10} {'max':>8} {'end':>8}   "
          f"{'fds start':>9} {'after 1st':>9} {'max':>5} {'end':>5}  verdict")
    for p, rows in samples.items():
        if len(rows) < 3:
            print(f"{p:<10} too few samples")
            failures.append(f"{p}: too few samples")
            continue
        start, first, end = rows[0], rows[1], rows[-1]
        steady = end[3] <= first[3] and end[2] <= first[2] + args.rss_slack
        if not steady:
            failures.append(f"{p} not steady")
        print(f"{p:<10} {start[2]:10.1f} {first[2]:10.1f} {max(r[2] for r in rows):8.1f} {end[2]:8.1f}   "
              f"{start[3]:9d} {first[3]:9d} {max(r[3] for r in rows):5d} {end[3]:5d}  "
              f"{'steady' if steady else 'GROWS'}")
    for p, times in reconnect_times.items():
        if times:
            print(f"{p:<10} back after a restart in {min(times):.1f} .. {max(times):.1f} s "
                  f"({len(times)} of {args.reconnects})")
    for f in failures:
        print(f, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
