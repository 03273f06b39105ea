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
                             [--slice 1] [--slices 24] [--scale 1]
With --scale N every screen, window and click is N times the size, and the program, the anchor
and the floor all run at ARTPACK_SCALE=N: each draws the same device pixels as at scale 1 N
times over.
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
SCALE = 1  # --scale: device pixels per logical pixel; the sizes below are multiplied in set_scale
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


def start_xvfb(screen=None):
    screen = screen or SCREEN
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{screen[0]}x{screen[1]}x24",
         "-br", "-nolisten", "tcp"], pass_fds=(write_fd,), stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as f:
        display = ":" + f.readline().strip()
    return xvfb, display


def first_frame(probe, cmd, cwd, env):
    out = subprocess.run([probe, str(MAIN[0]), str(MAIN[1])] + cmd, cwd=cwd, env=env,
                         capture_output=True, text=True, timeout=60)
    for line in out.stdout.splitlines():
        if line.startswith("first_frame_ms"):
            return float(line.split()[1])
    raise RuntimeError(f"no first frame for {cmd}: {out.stderr.strip()}")


def click(env, point, screen=None):
    screen = screen or SCREEN
    x = (screen[0] - MAIN[0]) // 2 + point[0]
    y = (screen[1] - MAIN[1]) // 2 + point[1]
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=env, check=True)


def park_pointer(env, screen=None):
    """The pointer to a screen corner, off both windows, as a user watching leaves it. Xvfb
    draws the pointer itself: under a pointer that sits over the animation it would take the
    pointer off and put it back on every frame, which measures the pointer's picture (ours
    differs from the anchor's) rather than the drawing, and no display with a hardware pointer
    does that."""
    screen = screen or SCREEN
    subprocess.run(["xdotool", "mousemove", "0", str(screen[1] - 1)], env=env, check=True)


def take_turns(procs, who_takes_turns, xvfb, slice_s, slices):
    """({name: (mean main-thread CPU, mean Xvfb CPU)}, {name: [CPU of each turn]}): the named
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
            m = cpu_over([procs[who].pid, xvfb.pid], slice_s)
            main_cpu, _ = split_audio(m[procs[who].pid])
            sums[who][0] += main_cpu / slices
            sums[who][1] += sum(m[xvfb.pid].values()) / slices
            turns[who].append(main_cpu)
    return sums, turns


def interleaved(anchor, program, floor, prog_dir, slice_s, slices):
    """{state: (program CPU / anchor CPU, program's Xvfb / anchor's Xvfb, program, anchor,
    lowest and highest ratio of the four quarters of the turns, program / floor or None)} for
    the rest and picture states, the program and the anchor taking turns slice by slice (see
    the top); in the picture state the program then takes half as many turns with the upload
    floor."""
    xvfb, display = start_xvfb(WIDE)
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy",
               XDG_RUNTIME_DIR=tempfile.mkdtemp(), ARTPACK_SCALE=str(SCALE))
    procs = {"anchor": subprocess.Popen([anchor, *map(str, WIDE_ANCHOR_AT)], cwd=prog_dir, env=env),
             "program": subprocess.Popen([program], cwd=prog_dir, env=env, stderr=subprocess.DEVNULL),
             "floor": subprocess.Popen([floor, *map(str, WIDE_FLOOR_AT)], cwd=prog_dir, env=env)}
    out = {}
    try:
        time.sleep(3)
        for state, action in (("rest", None), ("picture in preview", GFX_BUTTON)):
            for p in procs.values():
                os.kill(p.pid, signal.SIGCONT)
            if action:
                click(env, action, WIDE)
                time.sleep(2)
            park_pointer(env, WIDE)
            sums, turns = take_turns(procs, ("anchor", "program"), xvfb, slice_s, slices)
            # The ratio in each quarter of the turns: how far one run's figure can be trusted.
            q = max(1, slices // 4)
            quarters = [sum(turns["program"][i:i + q]) / sum(turns["anchor"][i:i + q])
                        for i in range(0, slices - q + 1, q)]
            over_floor = None
            if action:
                with_floor, _ = take_turns(procs, ("program", "floor"), xvfb, slice_s, max(1, slices // 2))
                over_floor = with_floor["program"][0] / with_floor["floor"][0]
            out[state] = (sums["program"][0] / sums["anchor"][0], sums["program"][1] / sums["anchor"][1],
                          sums["program"][0], sums["anchor"][0], min(quarters), max(quarters), over_floor)
    finally:
        for p in procs.values():
            os.kill(p.pid, signal.SIGCONT)
            p.terminate()
            p.wait()
        xvfb.terminate()
        xvfb.wait()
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
    ap.add_argument("--scale", type=int, default=1, help="device pixels per pixel (ARTPACK_SCALE)")
    a = ap.parse_args()
    set_scale(a.scale)
    build = os.path.abspath(a.build)
    program = os.path.abspath(a.program or os.path.join(build, "release/kryla-artpack"))
    anchor = os.path.join(build, "bench/desktop/sdl_anchor")
    probe = os.path.join(build, "bench/desktop/first_frame_probe")
    floor = os.path.join(build, "bench/desktop/upload_floor")
    prog_dir = os.path.dirname(program)

    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy",
               XDG_RUNTIME_DIR=tempfile.mkdtemp(), ARTPACK_SCALE=str(SCALE))
    rows = []
    try:
        # exec -> first visible frame, alternating so that both see the same machine.
        starts = {"anchor": [], "program": []}
        for _ in range(a.startups):
            starts["anchor"].append(first_frame(probe, [anchor], prog_dir, env))
            starts["program"].append(first_frame(probe, [program], prog_dir, env))
            time.sleep(0.3)

        # Rounds of: the anchor, the program in its three states, the anchor again. Each
        # round's ratios are taken against the mean of its two anchor figures, so that a
        # machine that gets busier or quieter meanwhile moves both sides alike; the medians
        # over the rounds are reported.
        share = a.seconds / a.rounds

        def measure_anchor():
            proc = subprocess.Popen([anchor], cwd=prog_dir, env=env)
            time.sleep(2)
            park_pointer(env)
            m = cpu_over([proc.pid, xvfb.pid], share / 2)
            proc.terminate(); proc.wait()
            return sum(m[proc.pid].values()), sum(m[xvfb.pid].values())

        states = ("rest", "picture in preview", "full-screen viewer")
        actions = (None, GFX_BUTTON, PREVIEW)
        per_round = []  # [(anchor_cpu, anchor_x, {state: (main, audio, x)})]
        for _ in range(a.rounds):
            before = measure_anchor()
            proc = subprocess.Popen([program], cwd=prog_dir, env=env, stderr=subprocess.DEVNULL)
            time.sleep(3)
            measured = {}
            for state, action in zip(states, actions):
                if action:
                    click(env, action)
                    time.sleep(2)
                park_pointer(env)
                m = cpu_over([proc.pid, xvfb.pid], share)
                main_cpu, audio_cpu = split_audio(m[proc.pid])
                measured[state] = (main_cpu, audio_cpu, sum(m[xvfb.pid].values()))
            proc.terminate(); proc.wait()
            after = measure_anchor()
            per_round.append(((before[0] + after[0]) / 2, (before[1] + after[1]) / 2, measured))
        med = statistics.median
        anchor_cpu = med(r[0] for r in per_round)
        anchor_x = med(r[1] for r in per_round)
        for state in states:
            rows.append((state,
                         med(r[2][state][0] for r in per_round),
                         med(r[2][state][0] / r[0] for r in per_round),
                         med(r[2][state][1] for r in per_round),
                         med(r[2][state][2] for r in per_round),
                         med(r[2][state][2] / r[1] for r in per_round)))
    finally:
        xvfb.terminate()
        xvfb.wait()

    turns = interleaved(anchor, program, floor, prog_dir, a.slice, a.slices)
    audio_bench = audio_bench_percent(build)
    identical, identity_line = frame_identity(build, env)

    print(f"CPU % of one core over {a.seconds:.0f} s per state in {a.rounds} rounds, medians "
          f"(Xvfb {SCREEN[0]}x{SCREEN[1]}x24, dummy audio, scale {SCALE})")
    print(f"{'':22}{'program':>9}{'/anchor':>9}{'audio thr':>11}{'Xvfb':>8}{'/anchor':>9}")
    print(f"{'anchor':22}{anchor_cpu:9.2f}{1.0:9.2f}{'':>11}{anchor_x:8.2f}{1.0:9.2f}")
    for state, main_cpu, ratio, audio_cpu, x, x_ratio in rows:
        print(f"{state:22}{main_cpu:9.2f}{ratio:9.2f}{audio_cpu:11.2f}{x:8.2f}{x_ratio:9.2f}")
    print(f"interleaved, {a.slices} turns of {a.slice:g} s each side (Xvfb {WIDE[0]}x{WIDE[1]}x24, both windows shown):")
    print(f"{'':22}{'program':>9}{'anchor':>9}{'/anchor':>9}{'quarters':>13}{'Xvfb /anchor':>14}")
    for state, (ratio, x_ratio, prog_cpu, anchor_cpu, low, high, over_floor) in turns.items():
        print(f"{state:22}{prog_cpu:9.2f}{anchor_cpu:9.2f}{ratio:9.2f}{low:7.2f}-{high:<5.2f}{x_ratio:14.2f}")
        if over_floor is not None:
            print(f"  program / upload floor, {max(1, a.slices // 2)} turns each: {over_floor:.2f}"
                  f" (the floor at about {ratio / over_floor:.2f} of the anchor)")
    print(f"audio_bench (engine, CPU per second of music): {audio_bench:.2f} %")
    print("exec -> first visible frame, ms (min / median over "
          f"{a.startups} runs)")
    a_min, a_med = min(starts["anchor"]), statistics.median(starts["anchor"])
    p_min, p_med = min(starts["program"]), statistics.median(starts["program"])
    print(f"  anchor  {a_min:7.1f} / {a_med:7.1f}")
    print(f"  program {p_min:7.1f} / {p_med:7.1f}   ratio {p_min / a_min:.2f} / {p_med / a_med:.2f}")
    print(f"frame identity over 1500 frames: {'identical' if identical else 'DIFFERENT'}"
          f" ({identity_line})")
    return 0 if identical else 1


if __name__ == "__main__":
    sys.exit(main())
