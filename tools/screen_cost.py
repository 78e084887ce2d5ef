#!/usr/bin/env python3
"""What the screen costs: starts ViretoGAS, Sorvik and Zendar side by side, each under its own Xvfb display and
against its own controller emulator, lets them connect, shows a chosen page or window and prints each program's
CPU share (user + system time over the interval), CPU time per reply, wake-ups per second and resident memory.

Beside each program run its two floors, each a tools/screen_floor on a display of its own:
- the pass floor, a bare Qt window that repaints a small rectangle as many times a second as the program repainted
  its windows in a probe before the interval (translucent when most of the program's passes were of translucent
  windows). Both count their window passes (backing-store synchronisations, VIRETO_PAINT_COUNTER), so the table
  gives the program's passes per reply, the floor's CPU time per pass, the floor's time for the program's passes of
  one reply and the ratio of the two ("ratio");
- the label floor, a bare window of the program's size holding as many framed labels as the program changed widgets
  per reply in the probe (its paint events per reply), all changed as many times a second as the program got
  replies. Its CPU time per change is what Qt needs to show one reply's changes; the program's time per reply over
  it is the second ratio ("lbl ratio"), on which the budget (at most twice the floor) is judged.

    tools/screen_cost.py [--size 1366x768] [--pace full|9600|<ms>] [--seconds 30] [--page Calibration]
                         [--sorvik-keys KEYS] [--zendar-keys KEYS] [--sorvik-setting LINE ...]
                         [--build build/release] [--threads] [--probe 5] [--no-floor]

Build the programs and the emulator first, preferably as Release:
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
    cmake --build build/release -j4 --target ViretoGAS Sorvik Zendar controller_emulator_cli screen_floor
Needs Xvfb and xdotool (and xwd for --shot). Every program gets its own temporary base folder, XDG_RUNTIME_DIR, XDG_CONFIG_HOME and
display (:164, :165, :166 unless --display is given, the pass floors the next three, the label floors the three
after); all of them are removed afterwards.
The CPU figures are the programs' own (the scheduler's run time of all their threads); on a machine that is busy
with other work the share per second still holds, but the reply rate the emulator reaches may be lower, so compare
the time per reply and the ratio to the floor too.
"""

import argparse
import os
import struct
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import zlib

PROGRAMS = ("ViretoGAS", "Sorvik", "Zendar")
# ViretoGAS shows its pages with F1 .. F8 in this order.
PAGES = ("General", "Configuration", "Calibration", "Oscilloscope", "AutoCalibration", "Errors", "Settings", "About")
nan = float("nan")


def cpu_seconds(pid):
    """The run time of the process's threads in seconds. The scheduler's own count (nanoseconds) is used, not the
    clock ticks of /proc/<pid>/stat: at 100 ticks a second a floor that uses 0.2 % of a core would be counted in
    steps of a sixth of its time over 30 s."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total / 1e9


# The counts the programs keep in the file named by VIRETO_PAINT_COUNTER (src/platform/forms/paint_pass_counter.h).
COUNTER_VARIABLE = "VIRETO_PAINT_COUNTER"
COUNTS = ("passes", "translucent", "paint_events")


def paint_counts(path):
    """The window passes, those of translucent windows and the paint events counted so far; zeros when the
    program has not written its counter yet."""
    try:
        with open(path, "rb") as f:
            data = f.read(8 * len(COUNTS))
    except FileNotFoundError:
        data = b""
    if len(data) < 8 * len(COUNTS):
        return dict.fromkeys(COUNTS, 0)
    return dict(zip(COUNTS, struct.unpack(f"={len(COUNTS)}Q", data)))


def counts_since(now, before):
    return {k: now[k] - before[k] for k in COUNTS}


def rss_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def wake_ups(pid):
    """How often each of the program's threads went to sleep and was woken (voluntary context switches): the
    thread's name and count, by thread."""
    counts = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as f:
                name = ""
                for line in f:
                    if line.startswith("Name:"):
                        name = line.split(None, 1)[1].strip()
                    elif line.startswith("voluntary_ctxt_switches:"):
                        counts[task] = (name, int(line.split()[1]))
        except FileNotFoundError:
            pass
    return counts


def wake_ups_by_thread(pid, before):
    """The wake-ups since `before`, summed by thread name, most first: a thread that ended in between is left out,
    one that started counts whole."""
    totals = {}
    for task, (name, n) in wake_ups(pid).items():
        totals[name] = totals.get(name, 0) + n - before.get(task, ("", 0))[1]
    return sorted(totals.items(), key=lambda item: -item[1])


def fd_count(pid):
    return len(os.listdir(f"/proc/{pid}/fd"))


def xwd_to_png(xwd, png):
    """Writes the 24/32-bit ZPixmap screen dump of xwd as a PNG (no image library needed)."""
    header = struct.unpack(">25I", xwd[:100])
    header_size, width, height, bits_per_pixel, bytes_per_line = header[0], header[4], header[5], header[11], header[12]
    ncolors = header[19]
    if bits_per_pixel not in (24, 32):
        raise RuntimeError(f"xwd dump of {bits_per_pixel} bits per pixel")
    step = bits_per_pixel // 8
    data = xwd[header_size + 12 * ncolors:]
    little = header[7] == 0  # byte order LSBFirst
    rows = bytearray()
    for y in range(height):
        line = data[y * bytes_per_line:y * bytes_per_line + step * width]
        rows.append(0)
        first = 0 if little or step == 3 else 1
        for x in range(0, step * width, step):
            b, g, r = (line[x], line[x + 1], line[x + 2]) if little else (
                line[x + first + 2], line[x + first + 1], line[x + first])
            rows += bytes((r, g, b))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(png, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))


class Emulator:
    """One emulator on its own pseudo-terminal; counts the replies it sends."""

    def __init__(self, exe, base, program, pace):
        args = [exe, "--temperature-table", os.path.join(base, program + ".dat"), "--log"]
        if pace == "9600":
            args.append("--line-time")
        elif pace != "full":
            args += ["--reply-delay", pace]
        self.proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.device = self.proc.stdout.readline().strip()
        if not self.device.startswith("/dev/"):
            raise RuntimeError(f"the emulator for {program} printed no device: {self.device!r}")
        self.replies = 0
        self.reader = threading.Thread(target=self._count, daemon=True)
        self.reader.start()

    def _count(self):
        for line in self.proc.stdout:
            if line.startswith("->"):
                self.replies += 1

    def stop(self):
        stop_process(self.proc)


def start_xvfb(display, size):
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", size + "x24", "-nolisten", "tcp"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    socket = "/tmp/.X11-unix/X" + display.lstrip(":")
    for _ in range(100):
        if os.path.exists(socket):
            return xvfb
        time.sleep(0.05)
    stop_process(xvfb)
    raise RuntimeError(f"Xvfb did not start on {display}")


class Floor:
    """A bare window on its own display, counting its passes: without `labels` it repaints a small rectangle at
    the program's pass rate; with `labels` it holds that many framed labels, all changed at the program's reply
    rate, in a window of the program's size."""

    def __init__(self, build, scratch, env, display, size, rate, translucent, labels=0):
        self.display = display
        self.translucent = translucent
        self.labels = labels
        self.xvfb = start_xvfb(display, size)
        self.counter = os.path.join(scratch, "label_floor_counts" if labels else "floor_counts")
        env = dict(env)
        env["DISPLAY"] = display
        env[COUNTER_VARIABLE] = self.counter
        args = [os.path.abspath(os.path.join(build, "tools/screen_floor/screen_floor")), "--rate", f"{rate:.3f}"]
        if labels:
            args += ["--labels", str(labels), "--size", size]
        elif translucent:
            args.append("--translucent")
        self.proc = subprocess.Popen(args, cwd=scratch, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stop(self):
        stop_process(self.proc)
        stop_process(self.xvfb)


def stop_process(proc):
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


class Run:
    """One program under its own Xvfb display against its own emulator. With `port_link` the program's port is a
    link in the scratch folder to the emulator's pseudo-terminal, so that a new emulator can take the same path
    (restart_emulator); `settings` are further lines of the settings file."""

    def __init__(self, program, display, args, port_link=False, settings=()):
        self.program = program
        self.display = display
        self.args = args
        self.scratch = tempfile.mkdtemp(prefix=f"screen_cost_{program}_")
        self.base = os.path.join(self.scratch, "base")
        os.makedirs(self.base)
        self.env = dict(os.environ)
        for name in ("XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"):
            path = os.path.join(self.scratch, name.lower())
            os.makedirs(path, mode=0o700)
            self.env[name] = path
        self.env["DISPLAY"] = display
        self.env["QT_QPA_PLATFORM"] = "xcb"
        self.counter = os.path.join(self.scratch, "paint_counts")
        self.env[COUNTER_VARIABLE] = self.counter
        self.xvfb = start_xvfb(display, args.size)
        self.floor = None
        self.label_floor = None
        self.emulator = self._emulator()
        self.port = self.emulator.device
        if port_link:
            self.port = os.path.join(self.scratch, "ttyEMU")
            os.symlink(self.emulator.device, self.port)
        with open(os.path.join(self.base, program + ".ini"), "w") as f:
            f.write(f"Port_Name {self.port} {{}}\n")
            f.write("Full_Screen True {}\n")
            f.write("UpDate False {}\n")
            # No start panel over the main window.
            f.write("Show_New_Car True {}\n")
            for line in settings:
                f.write(line + "\n")
        self.proc = subprocess.Popen([os.path.abspath(os.path.join(args.build, "apps", program))], cwd=self.base,
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def _emulator(self):
        return Emulator(os.path.join(self.args.build, "tools/controller_emulator/controller_emulator"), self.base,
            self.program, self.args.pace)

    def stop_emulator(self):
        """The controller goes away: its pseudo-terminal vanishes under the program, and so does the port path, as
        the system takes an unplugged adapter's name away. A link left behind would lead to the vanished
        pseudo-terminal's number, which the system hands to the next one opened anywhere (another program's
        emulator): the program would find a foreign controller at its port."""
        self.emulator.stop()
        if self.port != self.emulator.device and os.path.islink(self.port):
            os.remove(self.port)

    def start_emulator(self):
        """A new controller on the same port path (port_link only)."""
        self.emulator = self._emulator()
        link = self.port + ".new"
        os.symlink(self.emulator.device, link)
        os.replace(link, self.port)

    def keys(self, keys):
        if not keys:
            return
        # Without a window manager the focus goes where xdotool puts it: the program's largest window.
        windows = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid)], env=self.env,
            capture_output=True, text=True).stdout.split()
        target = None
        best = -1
        for w in windows:
            geo = subprocess.run(["xdotool", "getwindowgeometry", w], env=self.env, capture_output=True,
                text=True).stdout
            for line in geo.splitlines():
                if "Geometry:" in line:
                    wd, ht = line.split()[-1].split("x")
                    if int(wd) * int(ht) > best:
                        best = int(wd) * int(ht)
                        target = w
        if target is None:
            print(f"{self.program}: no window found for the keys", file=sys.stderr)
            return
        subprocess.run(["xdotool", "windowfocus", "--sync", target], env=self.env, capture_output=True)
        for key in keys.split():
            subprocess.run(["xdotool", "key", "--window", target, key], env=self.env, capture_output=True)
            time.sleep(0.3)

    def shot(self, folder):
        dump = subprocess.run(["xwd", "-root", "-silent", "-display", self.display], capture_output=True).stdout
        if dump:
            xwd_to_png(dump, os.path.join(folder, self.program + ".png"))

    def start_floor(self, display, rate, translucent):
        self.floor = Floor(self.args.build, self.scratch, self.env, display, self.args.size, rate, translucent)

    def start_label_floor(self, display, rate, labels):
        self.label_floor = Floor(self.args.build, self.scratch, self.env, display, self.args.size, rate, False,
            labels)

    def stop(self):
        stop_process(self.proc)
        self.emulator.stop()
        for floor in (self.floor, self.label_floor):
            if floor:
                floor.stop()
        stop_process(self.xvfb)
        shutil.rmtree(self.scratch, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--size", default="1366x768", help="screen size of each Xvfb display (default 1366x768)")
    parser.add_argument("--pace", default="full",
        help="emulator reply pace: full (as fast as the programs ask), 9600 (line time), or a delay in ms")
    parser.add_argument("--seconds", type=float, default=30.0, help="measured interval (default 30)")
    parser.add_argument("--settle", type=float, default=10.0, help="seconds from start to the keys (default 10)")
    parser.add_argument("--after-keys", type=float, default=3.0, help="seconds from the keys to the interval")
    parser.add_argument("--page", default="General", help="ViretoGAS page: " + ", ".join(PAGES))
    parser.add_argument("--sorvik-keys", default="", help="xdotool keys sent to Sorvik's largest window")
    parser.add_argument("--zendar-keys", default="", help="xdotool keys sent to Zendar's largest window")
    parser.add_argument("--sorvik-setting", action="append", default=[],
        help="a further line of Sorvik's settings file, e.g. \"Form_3D_OSC_Flag True {}\" opens the oscilloscope")
    parser.add_argument("--programs", default=",".join(PROGRAMS), help="which programs (default all three)")
    parser.add_argument("--display", type=int, default=164,
        help="first display number (default 164; the floors take the displays after the programs')")
    parser.add_argument("--shot", default="", help="folder for a screenshot of each display after the interval")
    parser.add_argument("--threads", action="store_true", help="also print each program's wake-ups by thread name")
    parser.add_argument("--build", default="build/release", help="build folder (default build/release)")
    parser.add_argument("--probe", type=float, default=5.0,
        help="seconds in which each program's pass rate is taken for its floor (default 5)")
    parser.add_argument("--no-floor", action="store_true", help="no floor programs")
    args = parser.parse_args()
    if args.page not in PAGES:
        parser.error(f"unknown page {args.page}")
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing (apt-get install xvfb xdotool)")
    if not args.no_floor and not os.path.exists(os.path.join(args.build, "tools/screen_floor/screen_floor")):
        sys.exit(f"{args.build}/tools/screen_floor/screen_floor is missing (build the target screen_floor)")
    keys = {
        "ViretoGAS": f"F{PAGES.index(args.page) + 1}",
        "Sorvik": args.sorvik_keys,
        "Zendar": args.zendar_keys,
    }
    programs = [p for p in args.programs.split(",") if p]
    runs = []
    try:
        for i, program in enumerate(programs):
            settings = args.sorvik_setting if program == "Sorvik" else ()
            runs.append(Run(program, f":{args.display + i}", args, settings=settings))
        time.sleep(args.settle)
        for r in runs:
            r.keys(keys[r.program])
        time.sleep(args.after_keys)
        for r in runs:
            if r.proc.poll() is not None:
                sys.exit(f"{r.program} ended early (exit {r.proc.returncode})")
        if not args.no_floor:
            # Each pass floor repaints as often as its program did in the probe, translucent when the program's
            # passes mostly were; each label floor holds as many labels as its program painted widgets per reply
            # and changes them as often as the program got replies.
            probe = {r.program: (paint_counts(r.counter), r.emulator.replies) for r in runs}
            p0 = time.monotonic()
            time.sleep(args.probe)
            probe_time = time.monotonic() - p0
            for i, r in enumerate(runs):
                counts0, replies0 = probe[r.program]
                passes = counts_since(paint_counts(r.counter), counts0)
                replies = r.emulator.replies - replies0
                r.start_floor(f":{args.display + len(programs) + i}", passes["passes"] / probe_time,
                    2 * passes["translucent"] > passes["passes"])
                labels = max(1, round(passes["paint_events"] / replies)) if replies else 0
                if labels:
                    r.start_label_floor(f":{args.display + 2 * len(programs) + i}", replies / probe_time, labels)
            time.sleep(2.0)
        def floor_start(floor):
            return (cpu_seconds(floor.proc.pid), paint_counts(floor.counter)) if floor else None

        start = {r.program: (cpu_seconds(r.proc.pid), r.emulator.replies, wake_ups(r.proc.pid),
            paint_counts(r.counter), floor_start(r.floor), floor_start(r.label_floor)) for r in runs}
        t0 = time.monotonic()
        time.sleep(args.seconds)
        elapsed = time.monotonic() - t0
        if args.shot:
            os.makedirs(args.shot, exist_ok=True)
            for r in runs:
                r.shot(args.shot)
        rows = []
        by_thread = {}
        for r in runs:
            cpu0, replies0, wakes0, counts0, floor0, label_floor0 = start[r.program]
            cpu = cpu_seconds(r.proc.pid) - cpu0
            replies = r.emulator.replies - replies0
            passes = counts_since(paint_counts(r.counter), counts0)["passes"]
            by_thread[r.program] = wake_ups_by_thread(r.proc.pid, wakes0)
            wakes = sum(n for _, n in by_thread[r.program])
            per_reply = 1000.0 * cpu / replies if replies else nan
            passes_per_reply = passes / replies if replies else nan
            floor_per_pass, floor_kind = nan, "-"
            if floor0:
                floor_cpu = cpu_seconds(r.floor.proc.pid) - floor0[0]
                floor_passes = counts_since(paint_counts(r.floor.counter), floor0[1])["passes"]
                floor_per_pass = 1000.0 * floor_cpu / floor_passes if floor_passes else nan
                floor_kind = "transl." if r.floor.translucent else "opaque"
            floor_per_reply = floor_per_pass * passes_per_reply
            ratio = per_reply / floor_per_reply if floor_per_reply > 0 else nan
            # The label floor's time for one change of all its labels (a change is one pass of its window).
            labels, label_per_change = 0, nan
            if label_floor0:
                labels = r.label_floor.labels
                label_cpu = cpu_seconds(r.label_floor.proc.pid) - label_floor0[0]
                changes = counts_since(paint_counts(r.label_floor.counter), label_floor0[1])["passes"]
                label_per_change = 1000.0 * label_cpu / changes if changes else nan
            label_ratio = per_reply / label_per_change if label_per_change > 0 else nan
            rows.append((r.program, keys[r.program] or "-", 100.0 * cpu / elapsed, replies / elapsed, per_reply,
                passes / elapsed, passes_per_reply, floor_kind, floor_per_pass, floor_per_reply, ratio,
                labels, label_per_change, label_ratio, wakes / elapsed, rss_mib(r.proc.pid)))
    finally:
        for r in runs:
            r.stop()
    print(f"size {args.size}, pace {args.pace}, {elapsed:.0f} s, ViretoGAS page {args.page}")
    print(f"{'program':<10} {'keys':<12} {'CPU %':>6} {'replies/s':>9} {'CPU ms/reply':>12} {'passes/s':>8} "
        f"{'passes/reply':>12} {'floor':>7} {'floor ms/pass':>13} {'floor ms/reply':>14} {'ratio':>6} "
        f"{'labels':>6} {'lbl ms/reply':>12} {'lbl ratio':>9} {'budget':>6} {'wake-ups/s':>10} {'RSS MiB':>7}")
    for (program, k, share, rate, per_reply, pass_rate, passes_per_reply, floor_kind, floor_per_pass,
            floor_per_reply, ratio, labels, label_per_change, label_ratio, wakes, rss) in rows:
        # The budget: at most twice the label floor's time for the same changes.
        budget = "-" if label_ratio != label_ratio else ("ok" if label_ratio <= 2.0 else "over")
        print(f"{program:<10} {k:<12} {share:6.2f} {rate:9.1f} {per_reply:12.3f} {pass_rate:8.1f} "
            f"{passes_per_reply:12.2f} {floor_kind:>7} {floor_per_pass:13.3f} {floor_per_reply:14.3f} {ratio:6.2f} "
            f"{labels:6d} {label_per_change:12.3f} {label_ratio:9.2f} {budget:>6} {wakes:10.1f} {rss:7.1f}")
    if args.threads:
        for program, threads in by_thread.items():
            print(f"{program} wake-ups/s by thread: "
                + ", ".join(f"{name} {n / elapsed:.1f}" for name, n in threads if n > 0))


if __name__ == "__main__":
    main()
