#!/usr/bin/env python3
"""Cost of the presenter on a real display, against a bare SDL anchor, in one run.

Starts one Xvfb (1024x768x24, black root) and measures, one after the other:
  - exec -> first visible frame of the anchor (build/bench/desktop/sdl_anchor) and of the
    program (build/release/kryla-artpack), several runs each, min and median;
  - CPU % of one core of the anchor and of Xvfb (default 20 s in all, in rounds: see below);
  - the same for the program in three states: at rest (credits screen, analyser, ticker,
    theme), with a picture in the preview (GFX button), and with the full-screen viewer open
    (a click on the preview); the program's audio thread is reported apart;
  - audio_bench's CPU per second of playback, for comparison with the audio thread;
  - the frame-identity check over all recorded frames (frame_tests).
The pointer rests in a screen corner, off the windows, while CPU is measured (park_pointer).
The CPU figures come in rounds (--rounds, default 3): the anchor, the program in its three
states, the anchor again; each round's ratios are against the mean of its two anchor figures,
and the medians over the rounds are shown.
The machine's own load drifts over seconds, more than the rounds can even out, so the rest
and picture states are measured once more interleaved (--slice, default 1 s): on a second
Xvfb wide enough for both windows side by side, the anchor and the program run at once and
take turns, the other one stopped (SIGSTOP), slice by slice, each resumed a moment before
its slice is measured; the sums over all slices give the ratios. In the picture state the
program then takes half as many turns with the upload floor (build/bench/desktop/upload_floor,
shown on the left), a bare Xlib client that changes and uploads the analyser's area every
10 ms and does nothing else: what it costs, any client showing those frames pays, and the
program's figure over the floor's is what the program adds. The floor's turns come after the
anchor's, so that the program's turns with the anchor are taken exactly as without it.
Ratios are against the anchor measured in the same run. Usage:
  python3 bench/idle_cost.py [--build build] [--seconds 20] [--rounds 3] [--startups 7]
                             [--slice 1] [--slices 24] [--scale 1] [--wayland]
                             [--program FILE] [--baseline FILE]
--baseline measures a second build of the program (an earlier one, to compare a change with)
in the same run: in every round after or before the program, taking turns, and with --wayland
in the interleaved turns as well, so that before and after share one machine's load.
With --scale N every screen, window and click is N times the size, and the program, the anchor
and the floor all run at ARTPACK_SCALE=N: each draws the same device pixels as at scale 1 N
times over.
With --wayland --output-scale N sway's output has scale N (its screen N times as many device
pixels): the program takes that scale itself, the SDL anchor draws as a bare SDL program does
there (its logical size, which sway enlarges) and the Wayland anchor hands sway buffers of scale
N, the same device pixels as the program.
With --wayland both run on a headless sway (tests/wayland/headless_sway.py) instead of Xvfb:
the anchor through SDL's Wayland driver and its window surface, the program on its own Wayland
path; the compositor's CPU stands where Xvfb's does, the pointer is our virtual pointer
(build/tests/wayland/virtual_pointer) and the windows are placed with swaymsg. The start-up
probe and the upload floor read and draw on X and are left out there. The SDL anchor draws
through GL on the software rasteriser there (SDL 2.26 has no other window surface on Wayland),
so a second anchor stands beside it: build/bench/desktop/wayland_anchor, the same work by a
bare libwayland client in wl_shm buffers. It is measured with the SDL anchor in every round
(each round's ratios against the mean of its two figures) and takes its own turns in the
interleaved measurement (shown left of the program, where the floor is on X); the program's
ratios against it are the ones that compare with X's against the SDL anchor.
"""
import argparse
import re
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "wayland"))
import headless_sway  # noqa: E402
SCALE = 1  # --scale: device pixels per logical pixel; the sizes below are multiplied in set_scale
OUTPUT_SCALE = 1  # --output-scale: sway's output's scale; the sizes below stay logical
SCREEN = (1024, 768)
MAIN = (800, 599)
# The interleaved measurement's screen: the program centred, the anchor right of it, the
# upload floor left of it.
WIDE = (2400, 768)
WIDE_ANCHOR_AT = (1600, (WIDE[1] - MAIN[1]) // 2)
WIDE_FLOOR_AT = (0, (WIDE[1] - MAIN[1]) // 2)
# Places on the main window (see src/main/control_table.h): the GFX hot-spot, the preview.
GFX_BUTTON = (648 + 14, 324 + 12)
PREVIEW = (157 + 233, 200 + 136)


def set_scale(n):
    """Every size and place above in device pixels at scale n."""
    global SCALE, SCREEN, MAIN, WIDE, WIDE_ANCHOR_AT, WIDE_FLOOR_AT, GFX_BUTTON, PREVIEW
    times = lambda p: (p[0] * n, p[1] * n)  # noqa: E731
    SCALE = n
    SCREEN, MAIN, WIDE = times(SCREEN), times(MAIN), times(WIDE)
    WIDE_ANCHOR_AT, WIDE_FLOOR_AT = times(WIDE_ANCHOR_AT), times(WIDE_FLOOR_AT)
    GFX_BUTTON, PREVIEW = times(GFX_BUTTON), times(PREVIEW)


def task_times(pid):
    """{tid: (name, ns on CPU)} for every thread of pid."""
    out = {}
    base = f"/proc/{pid}/task"
    try:
        tids = os.listdir(base)
    except FileNotFoundError:
        return out
    for tid in tids:
        try:
            with open(f"{base}/{tid}/comm") as f:
                name = f.read().strip()
            with open(f"{base}/{tid}/schedstat") as f:
                ns = int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            continue
        out[tid] = (name, ns)
    return out


def cpu_over(pids, seconds):
    """CPU % of one core per pid over `seconds`, split into {thread name: %}."""
    before = {p: task_times(p) for p in pids}
    t0 = time.monotonic()
    time.sleep(seconds)
    after = {p: task_times(p) for p in pids}
    wall = time.monotonic() - t0
    result = {}
    for p in pids:
        per_name = {}
        for tid, (name, ns) in after[p].items():
            start = before[p].get(tid, (name, 0))[1]
            per_name[name] = per_name.get(name, 0.0) + (ns - start) / 1e9 / wall * 100
        result[p] = per_name
    return result


def split_audio(per_name):
    audio = sum(v for k, v in per_name.items() if k.startswith("SDLAudio"))
    return sum(per_name.values()) - audio, audio


class Xvfb:
    """An Xvfb of `screen` (black root); windows are placed by their own arguments, centred
    otherwise, and the pointer comes from xdotool."""
    name = "Xvfb"

    def __init__(self, screen, build):
        self.screen = screen
        read_fd, write_fd = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{screen[0]}x{screen[1]}x24",
             "-br", "-nolisten", "tcp"], pass_fds=(write_fd,), stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            display = ":" + f.readline().strip()
        self.env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy",
                        XDG_RUNTIME_DIR=tempfile.mkdtemp(), ARTPACK_SCALE=str(SCALE))
        self.anchor_env = self.env

    def describe(self):
        return f"Xvfb {self.screen[0]}x{self.screen[1]}x24"

    def main_origin(self, proc, at=None):
        if at:
            return at
        return (self.screen[0] - MAIN[0]) // 2, (self.screen[1] - MAIN[1]) // 2

    def place(self, proc, at):
        pass  # the anchor and the floor take their place as arguments; the program is centred

    def click(self, proc, point, at=None):
        x0, y0 = self.main_origin(proc, at)
        subprocess.run(["xdotool", "mousemove", str(x0 + point[0]), str(y0 + point[1]), "click", "1"],
                       env=self.env, check=True)

    def park_pointer(self):
        """The pointer to a screen corner, off both windows, as a user watching leaves it. Xvfb
        draws the pointer itself: under a pointer that sits over the animation it would take
        the pointer off and put it back on every frame, which measures the pointer's picture
        (ours differs from the anchor's) rather than the drawing, and no display with a
        hardware pointer does that."""
        subprocess.run(["xdotool", "mousemove", "0", str(self.screen[1] - 1)], env=self.env, check=True)

    def stop(self):
        self.server.terminate()
        self.server.wait()


class Sway:
    """A headless sway with one output of `screen` (as the Wayland window tests start it). The
    anchor gets SDL's Wayland driver; the program finds WAYLAND_DISPLAY alone and takes its own
    path. Windows are placed with swaymsg and found in sway's tree; the pointer is our virtual
    pointer, which sway draws into the output like Xvfb does."""
    name = "sway"

    def __init__(self, screen, build):
        self.screen = screen
        k = OUTPUT_SCALE
        # The anchor's window would be tiled over the whole output: it floats at its own size,
        # as the program's windows do.
        self.sway = headless_sway.Sway(screen=(screen[0] * k, screen[1] * k), back=0,
                                       config=['for_window [title="^anchor$"] floating enable',
                                               f"output HEADLESS-1 scale {k}"])
        self.server = self.sway.p
        self.env = dict(self.sway.env, SDL_AUDIODRIVER="dummy", ARTPACK_SCALE=str(SCALE))
        if k > 1:
            self.env.pop("ARTPACK_SCALE")  # the program takes the output's
        # SDL 2.26's Wayland driver has no framebuffer of its own: the window surface is only
        # had through a renderer, which the anchor's hint (no acceleration) refuses; the
        # environment's word overrides it.
        self.anchor_env = dict(self.env, SDL_VIDEODRIVER="wayland", SDL_FRAMEBUFFER_ACCELERATION="1")
        self.wl_anchor_env = dict(self.env, ARTPACK_SCALE=str(SCALE * k),
                                  WAYLAND_ANCHOR_BUFFER_SCALE=str(k))
        self.pointer = headless_sway.Pointer(self.sway, os.path.join(build, "tests/wayland/virtual_pointer"))

    def describe(self):
        return f"sway headless {self.screen[0]}x{self.screen[1]}, pixman"

    def window_rect(self, proc):
        """The process's window of the main window's size, once sway shows it."""
        def found():
            for _, rect, _, _ in self.sway.windows(proc.pid):
                if tuple(rect[2:]) == MAIN:
                    return rect
            return None
        return headless_sway.wait_until(found, f"a {MAIN[0]}x{MAIN[1]} window of {proc.args[0]}", timeout=20)

    def main_origin(self, proc, at=None):
        return tuple(self.window_rect(proc)[:2])

    def place(self, proc, at):
        self.window_rect(proc)
        self.sway.command(f"[pid={proc.pid}] move absolute position {at[0]} {at[1]}")
        headless_sway.wait_until(lambda: tuple(self.window_rect(proc)[:2]) == tuple(at),
                                 f"{proc.args[0]} at {at}")

    def click(self, proc, point, at=None):
        # sway's tree is in logical pixels, our pointer in device ones.
        x0, y0 = self.main_origin(proc)
        k = OUTPUT_SCALE
        self.pointer.click((x0 + point[0]) * k, (y0 + point[1]) * k)

    def park_pointer(self):
        """As on Xvfb: the pointer in a screen corner, off both windows."""
        self.pointer.to(0, self.screen[1] * OUTPUT_SCALE - 1)

    def stop(self):
        try:
            self.pointer.stop()
        finally:
            self.sway.stop()


def first_frame(probe, cmd, cwd, env):
    out = subprocess.run([probe, str(MAIN[0]), str(MAIN[1])] + cmd, cwd=cwd, env=env,
                         capture_output=True, text=True, timeout=60)
    for line in out.stdout.splitlines():
        if line.startswith("first_frame_ms"):
            return float(line.split()[1])
    raise RuntimeError(f"no first frame for {cmd}: {out.stderr.strip()}")


def take_turns(procs, who_takes_turns, server, slice_s, slices):
    """({name: (mean main-thread CPU, mean server CPU)}, {name: [CPU of each turn]}): the named
    processes take `slices` turns each, every other one stopped meanwhile."""
    sums = {k: [0.0, 0.0] for k in who_takes_turns}
    turns = {k: [] for k in who_takes_turns}
    for n in range(slices):
        order = who_takes_turns if n % 2 == 0 else tuple(reversed(who_takes_turns))
        for who in order:
            for other, p in procs.items():
                if other != who:
                    os.kill(p.pid, signal.SIGSTOP)
            os.kill(procs[who].pid, signal.SIGCONT)
            time.sleep(0.25)  # the first frames after the stop are not measured
            m = cpu_over([procs[who].pid, server.pid], slice_s)
            main_cpu, _ = split_audio(m[procs[who].pid])
            sums[who][0] += main_cpu / slices
            sums[who][1] += sum(m[server.pid].values()) / slices
            turns[who].append(main_cpu)
    return sums, turns


def quarter_ratios(turns, who, over, slices):
    """The ratio of who's CPU over over's in each quarter of the turns: how far one run's
    figure can be trusted."""
    q = max(1, slices // 4)
    return [sum(turns[who][i:i + q]) / sum(turns[over][i:i + q]) for i in range(0, slices - q + 1, q)]


def interleaved(Display, build, anchor, program, floor, prog_dir, slice_s, slices, wl_anchor=None,
                baseline=None):
    """{state: (program CPU / anchor CPU, program's Xvfb / anchor's Xvfb, program, anchor,
    lowest and highest ratio of the four quarters of the turns, program / floor or None,
    against the Wayland anchor or None)} for the rest and picture states, the program and the
    anchor taking turns slice by slice (see the top); in the picture state the program then
    takes half as many turns with the upload floor (floor None: none, on a display it cannot
    draw on). With wl_anchor (on Wayland, where there is no floor) that anchor takes turns with
    both, in the same rotation, and the last item is (program / it, the compositor's share of
    the program over its share, it, lowest and highest ratio of the quarters). With baseline
    (Wayland only: there each window can be placed) that program takes its turns in the same
    rotation, right of the anchor on a screen one window wider, and its figures come under
    "STATE (baseline)"."""
    wide = (WIDE[0] + MAIN[0], WIDE[1]) if baseline else WIDE
    display = Display(wide, build)
    env = display.env
    procs = {"anchor": subprocess.Popen([anchor, *map(str, WIDE_ANCHOR_AT)], cwd=prog_dir,
                                        env=display.anchor_env),
             "program": subprocess.Popen([program], cwd=prog_dir, env=env, stderr=subprocess.DEVNULL)}
    if floor:
        procs["floor"] = subprocess.Popen([floor, *map(str, WIDE_FLOOR_AT)], cwd=prog_dir, env=env)
    rotation = ("anchor", "program")
    if wl_anchor:
        procs["wl anchor"] = subprocess.Popen([wl_anchor], cwd=prog_dir, env=display.wl_anchor_env)
        rotation = ("anchor", "program", "wl anchor")
    if baseline:
        procs["baseline"] = subprocess.Popen([baseline], cwd=prog_dir, env=env, stderr=subprocess.DEVNULL)
        rotation += ("baseline",)
    programs = ("program", "baseline") if baseline else ("program",)
    out = {}
    try:
        time.sleep(3)
        display.place(procs["anchor"], WIDE_ANCHOR_AT)
        display.place(procs["program"], ((WIDE[0] - MAIN[0]) // 2, (WIDE[1] - MAIN[1]) // 2))
        if wl_anchor:
            display.place(procs["wl anchor"], WIDE_FLOOR_AT)
        if baseline:
            display.place(procs["baseline"], (WIDE[0], (WIDE[1] - MAIN[1]) // 2))
        for state, action in (("rest", None), ("picture in preview", GFX_BUTTON)):
            for p in procs.values():
                os.kill(p.pid, signal.SIGCONT)
            if action:
                for who in programs:
                    display.click(procs[who], action)
                time.sleep(2)
            display.park_pointer()
            sums, turns = take_turns(procs, rotation, display.server, slice_s, slices)
            over_floor = None
            if action and floor:
                with_floor, _ = take_turns(procs, ("program", "floor"), display.server, slice_s,
                                           max(1, slices // 2))
                over_floor = with_floor["program"][0] / with_floor["floor"][0]
            for who in programs:
                quarters = quarter_ratios(turns, who, "anchor", slices)
                over_wl = None
                if wl_anchor:
                    wq = quarter_ratios(turns, who, "wl anchor", slices)
                    over_wl = (sums[who][0] / sums["wl anchor"][0],
                               sums[who][1] / sums["wl anchor"][1], sums["wl anchor"][0],
                               min(wq), max(wq))
                key = state if who == "program" else f"{state} (baseline)"
                out[key] = (sums[who][0] / sums["anchor"][0], sums[who][1] / sums["anchor"][1],
                            sums[who][0], sums["anchor"][0], min(quarters), max(quarters),
                            over_floor if who == "program" else None, over_wl)
    finally:
        for p in procs.values():
            os.kill(p.pid, signal.SIGCONT)
            p.terminate()
            p.wait()
        display.stop()
    return out


def audio_bench_percent(build):
    exe = os.path.join(build, "bench/audio/audio_bench")
    out = subprocess.run([exe, "--benchmark_filter=BM_EngineModuleSecond"],
                         capture_output=True, text=True)
    # "BM_EngineModuleSecond/min_time:2.000   2.31 ms   2.30 ms   866 audio_s=866"
    for line in out.stdout.splitlines():
        line = re.sub(r"\x1b\[[0-9;]*m", "", line)  # the benchmark prints in colour anyway
        m = re.match(r"BM_EngineModuleSecond\S*\s+([\d.]+) ms\s+([\d.]+) ms", line)
        if m:
            return float(m.group(2)) / 10.0  # CPU ms per second of music, as % of a core
    return float("nan")


def frame_identity(build, env):
    exe = os.path.join(build, "tests/frames/frame_tests")
    e = dict(env, ARTPACK_FRAME_COUNT="1500")
    out = subprocess.run([exe, "--gtest_filter=FrameIdentity.*"], env=e, capture_output=True,
                         text=True, cwd=tempfile.gettempdir())
    return out.returncode == 0, out.stdout.strip().splitlines()[-1] if out.stdout else ""


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--seconds", type=float, default=20)
    ap.add_argument("--startups", type=int, default=7)
    ap.add_argument("--rounds", type=int, default=3,
                    help="the CPU measurements are split into this many rounds (medians shown)")
    ap.add_argument("--slice", type=float, default=1.0, help="seconds of one interleaved turn")
    ap.add_argument("--slices", type=int, default=24, help="interleaved turns per side and state")
    ap.add_argument("--program", help="program file (default BUILD/release/kryla-artpack)")
    ap.add_argument("--baseline", help="another program file (an earlier build, its release/ "
                    "folder beside it) measured in the same run: in every round after the "
                    "program, and with --wayland in the interleaved turns too")
    ap.add_argument("--scale", type=int, default=1, help="device pixels per pixel (ARTPACK_SCALE)")
    ap.add_argument("--output-scale", type=int, default=1,
                    help="with --wayland: the scale of sway's output, which the program takes itself")
    ap.add_argument("--wayland", action="store_true",
                    help="on a headless sway instead of Xvfb (no start-up or upload floor figures)")
    a = ap.parse_args()
    Display = Sway if a.wayland else Xvfb
    set_scale(a.scale)
    global OUTPUT_SCALE
    OUTPUT_SCALE = a.output_scale if a.wayland else 1
    build = os.path.abspath(a.build)
    program = os.path.abspath(a.program or os.path.join(build, "release/kryla-artpack"))
    anchor = os.path.join(build, "bench/desktop/sdl_anchor")
    probe = os.path.join(build, "bench/desktop/first_frame_probe")
    floor = os.path.join(build, "bench/desktop/upload_floor")
    wl_anchor = os.path.join(build, "bench/desktop/wayland_anchor") if a.wayland else None
    prog_dir = os.path.dirname(program)
    baseline = os.path.abspath(a.baseline) if a.baseline else None

    display = Display(SCREEN, build)
    env = display.env
    server = display.server
    rows = []
    try:
        # exec -> first visible frame, alternating so that both see the same machine. The
        # probe reads the X screen: not on Wayland.
        starts = {"anchor": [], "program": []}
        for _ in range(0 if a.wayland else a.startups):
            starts["anchor"].append(first_frame(probe, [anchor], prog_dir, env))
            starts["program"].append(first_frame(probe, [program], prog_dir, env))
            time.sleep(0.3)

        # Rounds of: the anchor, the program in its three states, the anchor again. Each
        # round's ratios are taken against the mean of its two anchor figures, so that a
        # machine that gets busier or quieter meanwhile moves both sides alike; the medians
        # over the rounds are reported.
        share = a.seconds / a.rounds

        def measure_anchor(exe=anchor, exe_env=display.anchor_env):
            proc = subprocess.Popen([exe], cwd=prog_dir, env=exe_env)
            time.sleep(2)
            display.park_pointer()
            m = cpu_over([proc.pid, server.pid], share / 2)
            proc.terminate(); proc.wait()
            return sum(m[proc.pid].values()), sum(m[server.pid].values())

        def measure_wl_anchor():
            return measure_anchor(wl_anchor, display.wl_anchor_env) if wl_anchor else (float("nan"), float("nan"))

        states = ("rest", "picture in preview", "full-screen viewer")
        actions = (None, GFX_BUTTON, PREVIEW)
        programs = [("", program)] + ([(" (baseline)", baseline)] if baseline else [])
        per_round = []  # [(anchor_cpu, anchor_x, {state: (main, audio, x)}, wl_cpu, wl_x)]
        for _ in range(a.rounds):
            before = measure_anchor()
            wl_before = measure_wl_anchor()
            measured = {}
            # The program and the baseline each in turn, the first of them in turn too.
            for suffix, exe in (programs if len(per_round) % 2 == 0 else programs[::-1]):
                proc = subprocess.Popen([exe], cwd=os.path.dirname(exe), env=env,
                                        stderr=subprocess.DEVNULL)
                time.sleep(3)
                for state, action in zip(states, actions):
                    if action:
                        display.click(proc, action)
                        time.sleep(2)
                    display.park_pointer()
                    m = cpu_over([proc.pid, server.pid], share)
                    main_cpu, audio_cpu = split_audio(m[proc.pid])
                    measured[state + suffix] = (main_cpu, audio_cpu, sum(m[server.pid].values()))
                proc.terminate(); proc.wait()
            wl_after = measure_wl_anchor()
            after = measure_anchor()
            per_round.append(((before[0] + after[0]) / 2, (before[1] + after[1]) / 2, measured,
                              (wl_before[0] + wl_after[0]) / 2, (wl_before[1] + wl_after[1]) / 2))
        med = statistics.median
        anchor_cpu = med(r[0] for r in per_round)
        anchor_x = med(r[1] for r in per_round)
        wl_cpu = med(r[3] for r in per_round)
        wl_x = med(r[4] for r in per_round)
        for state in (st + suffix for suffix, _ in programs for st in states):
            rows.append((state,
                         med(r[2][state][0] for r in per_round),
                         med(r[2][state][0] / r[0] for r in per_round),
                         med(r[2][state][1] for r in per_round),
                         med(r[2][state][2] for r in per_round),
                         med(r[2][state][2] / r[1] for r in per_round),
                         med(r[2][state][0] / r[3] for r in per_round),
                         med(r[2][state][2] / r[4] for r in per_round)))
    finally:
        display.stop()

    turns = interleaved(Display, build, anchor, program, None if a.wayland else floor, prog_dir,
                        a.slice, a.slices, wl_anchor, baseline if a.wayland else None)
    audio_bench = audio_bench_percent(build)
    identical, identity_line = frame_identity(build, env)

    print(f"CPU % of one core over {a.seconds:.0f} s per state in {a.rounds} rounds, medians "
          f"({display.describe()}, dummy audio, scale {SCALE}, output scale {OUTPUT_SCALE})")
    wl_head = f"{'/wl anchor':>11}{Display.name + ' /wl':>10}" if wl_anchor else ""
    print(f"{'':30}{'program':>9}{'/anchor':>9}{'audio thr':>11}{Display.name:>8}{'/anchor':>9}{wl_head}")
    print(f"{'anchor':30}{anchor_cpu:9.2f}{1.0:9.2f}{'':>11}{anchor_x:8.2f}{1.0:9.2f}")
    if wl_anchor:
        print(f"{'wl anchor':30}{wl_cpu:9.2f}{wl_cpu / anchor_cpu:9.2f}{'':>11}{wl_x:8.2f}"
              f"{wl_x / anchor_x:9.2f}{1.0:11.2f}{1.0:10.2f}")
    for state, main_cpu, ratio, audio_cpu, x, x_ratio, wl_ratio, wl_x_ratio in rows:
        wl_cols = f"{wl_ratio:11.2f}{wl_x_ratio:10.2f}" if wl_anchor else ""
        print(f"{state:30}{main_cpu:9.2f}{ratio:9.2f}{audio_cpu:11.2f}{x:8.2f}{x_ratio:9.2f}{wl_cols}")
    wide_screen = (WIDE[0] + MAIN[0], WIDE[1]) if baseline and a.wayland else WIDE
    wide = Display.describe(argparse.Namespace(screen=wide_screen))
    print(f"interleaved, {a.slices} turns of {a.slice:g} s each side ({wide}, both windows shown):")
    print(f"{'':30}{'program':>9}{'anchor':>9}{'/anchor':>9}{'quarters':>13}{Display.name + ' /anchor':>14}")
    for state, (ratio, x_ratio, prog_cpu, anchor_cpu, low, high, over_floor, over_wl) in turns.items():
        print(f"{state:30}{prog_cpu:9.2f}{anchor_cpu:9.2f}{ratio:9.2f}{low:7.2f}-{high:<5.2f}{x_ratio:14.2f}")
        if over_wl is not None:
            wl_ratio, wl_x_ratio, wl_cpu, wl_low, wl_high = over_wl
            print(f"{'  against wl anchor':30}{prog_cpu:9.2f}{wl_cpu:9.2f}{wl_ratio:9.2f}"
                  f"{wl_low:7.2f}-{wl_high:<5.2f}{wl_x_ratio:14.2f}")
        if over_floor is not None:
            print(f"  program / upload floor, {max(1, a.slices // 2)} turns each: {over_floor:.2f}"
                  f" (the floor at about {ratio / over_floor:.2f} of the anchor)")
    print(f"audio_bench (engine, CPU per second of music): {audio_bench:.2f} %")
    if starts["anchor"]:
        print("exec -> first visible frame, ms (min / median over "
              f"{a.startups} runs)")
        a_min, a_med = min(starts["anchor"]), statistics.median(starts["anchor"])
        p_min, p_med = min(starts["program"]), statistics.median(starts["program"])
        print(f"  anchor  {a_min:7.1f} / {a_med:7.1f}")
        print(f"  program {p_min:7.1f} / {p_med:7.1f}   ratio {p_min / a_min:.2f} / {p_med / a_med:.2f}")
    else:
        print("exec -> first visible frame: not measured (the probe reads the X screen)")
    print(f"frame identity over 1500 frames: {'identical' if identical else 'DIFFERENT'}"
          f" ({identity_line})")
    return 0 if identical else 1


if __name__ == "__main__":
    sys.exit(main())
