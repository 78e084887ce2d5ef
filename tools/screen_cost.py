#!/usr/bin/env python3
"""What the screen costs: starts ViretoGAS, Sorvik and Zendar side by side, each under its own Xvfb display and
against its own controller emulator, lets them connect, shows a chosen page or window and prints each program's
CPU share (user + system time over the interval), CPU time per reply, wake-ups per second and resident memory.

    tools/screen_cost.py [--size 1366x768] [--pace full|9600|<ms>] [--seconds 30] [--page Calibration]
                         [--sorvik-keys KEYS] [--zendar-keys KEYS] [--sorvik-setting LINE ...]
                         [--build build/release] [--threads]

Build the programs and the emulator first, preferably as Release:
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
    cmake --build build/release -j4 --target ViretoGAS Sorvik Zendar controller_emulator_cli
Needs Xvfb and xdotool (and xwd for --shot). Every program gets its own temporary base folder, XDG_RUNTIME_DIR, XDG_CONFIG_HOME and
display (:164, :165, :166 unless --display is given); all of them are removed afterwards. The CPU figures are the
programs' own; on a machine that is busy with other work the share per second still holds, but the reply rate the
emulator reaches may be lower, so compare the time per reply too.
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
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are the 14th and 15th fields; the split starts at the 3rd.
    return int(fields[11]) + int(fields[12])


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
        self.xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", args.size + "x24", "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        socket = "/tmp/.X11-unix/X" + display.lstrip(":")
        for _ in range(100):
            if os.path.exists(socket):
                break
            time.sleep(0.05)
        else:
            raise RuntimeError(f"Xvfb did not start on {display}")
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

    def stop(self):
        stop_process(self.proc)
        self.emulator.stop()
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
    parser.add_argument("--display", type=int, default=164, help="first display number (default 164)")
    parser.add_argument("--shot", default="", help="folder for a screenshot of each display after the interval")
    parser.add_argument("--threads", action="store_true", help="also print each program's wake-ups by thread name")
    parser.add_argument("--build", default="build/release", help="build folder (default build/release)")
    args = parser.parse_args()
    if args.page not in PAGES:
        parser.error(f"unknown page {args.page}")
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing (apt-get install xvfb xdotool)")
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
        start = {r.program: (cpu_ticks(r.proc.pid), r.emulator.replies, wake_ups(r.proc.pid)) for r in runs}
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
            ticks0, replies0, wakes0 = start[r.program]
            cpu = (cpu_ticks(r.proc.pid) - ticks0) / TICKS
            replies = r.emulator.replies - replies0
            by_thread[r.program] = wake_ups_by_thread(r.proc.pid, wakes0)
            wakes = sum(n for _, n in by_thread[r.program])
            rows.append((r.program, keys[r.program] or "-", 100.0 * cpu / elapsed, replies / elapsed,
                1000.0 * cpu / replies if replies else float("nan"), wakes / elapsed, rss_mib(r.proc.pid)))
    finally:
        for r in runs:
            r.stop()
    print(f"size {args.size}, pace {args.pace}, {elapsed:.0f} s, ViretoGAS page {args.page}")
    print(f"{'program':<10} {'keys':<12} {'CPU %':>7} {'replies/s':>10} {'CPU ms/reply':>13} {'wake-ups/s':>11} {'RSS MiB':>8}")
    for program, k, share, rate, per_reply, wakes, rss in rows:
        print(f"{program:<10} {k:<12} {share:7.1f} {rate:10.1f} {per_reply:13.2f} {wakes:11.1f} {rss:8.1f}")
    if args.threads:
        for program, threads in by_thread.items():
            print(f"{program} wake-ups/s by thread: "
                + ", ".join(f"{name} {n / elapsed:.1f}" for name, n in threads if n > 0))


if __name__ == "__main__":
    main()
