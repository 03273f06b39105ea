#!/usr/bin/python3
"""The real program's music through a real PulseAudio server (CTest runs each case under
xvfb-run).

    sound_server_tests.py CASE PROGRAM RUNNER

The test starts its own server with a null sink on sockets in a private folder and records
the sink's monitor with parec. CASE:
  theme    what the sink plays is the theme as the engine renders it (the scripted runner's
           capture of the same start), aligned by cross-correlation;
  restart  the server is killed and started again under the playing program: the music is
           heard again within 2 s of the server's return, going on from where it stopped;
  late     no server when the program starts; once one runs, Play is heard (the theme from
           its start).
Exits 77 (skipped) only when pulseaudio or parec is not installed.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import wave

import numpy as np

CASE, PROGRAM, RUNNER = sys.argv[1:4]
RATE = 44100
TITLE = r"^\[KRYLA Artpack #2\]$"
PLAY = (692, 243)  # the play button, in the main window


class Failure(Exception):
    pass


def check(cond, message):
    if not cond:
        raise Failure(message)


def wait_until(fn, what, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = fn()
        if value:
            return value
        time.sleep(0.02)
    raise Failure(f"timed out after {timeout} s waiting for {what}")


class SoundServer:
    """pulseaudio with a null sink. The test's own tools talk to it on a socket of their own;
    the program's socket can be opened later (open_to_program), so that the program finds
    the server only once its sink runs: a fresh null sink plays nothing for its first 2 s."""

    def __init__(self, folder):
        self.folder = folder
        self.control = os.path.join(folder, "control")
        self.socket = os.path.join(folder, "native")
        client = os.path.join(folder, "client.conf")
        with open(client, "w") as f:
            f.write("autospawn = no\n")
        runtime = os.path.join(folder, "runtime")
        os.makedirs(runtime, mode=0o700)
        # Every client and the server see only this folder.
        base = dict(os.environ, XDG_RUNTIME_DIR=runtime, HOME=folder, PULSE_CLIENTCONFIG=client,
                    PULSE_RUNTIME_PATH=runtime, PULSE_STATE_PATH=folder)
        self.env = dict(base, PULSE_SERVER="unix:" + self.control)
        self.program_env = dict(base, PULSE_SERVER="unix:" + self.socket)
        self.proc = None

    def start(self, open_to_program=True):
        config = os.path.join(self.folder, "server.pa")
        with open(config, "w") as f:
            f.write("load-module module-null-sink sink_name=nullsink\n"
                    f"load-module {self._protocol(self.control)}\n"
                    "set-default-sink nullsink\n")
            if open_to_program:
                f.write(f"load-module {self._protocol(self.socket)}\n")
        # As root pulseaudio warns that it is not meant to run so, and runs.
        self.proc = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes",
             "-F", config], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        wait_until(lambda: self.proc.poll() is not None or subprocess.run(
            ["pactl", "info"], env=self.env, capture_output=True).returncode == 0,
            "the sound server", 15)
        if self.proc.poll() is not None:
            raise Failure("pulseaudio ended: " + self.proc.stderr.read().decode(errors="replace"))

    def open_to_program(self):
        """The program's socket appears: for the program, the server is there from now."""
        subprocess.run(["pactl", "load-module", *self._protocol(self.socket).split()],
                       env=self.env, check=True, capture_output=True)
        return time.monotonic()

    @staticmethod
    def _protocol(socket):
        return f"module-native-protocol-unix auth-anonymous=1 socket={socket}"

    def kill(self):
        """Dies as a crashed server does: no goodbye to its clients."""
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()


class Recorder:
    """Records the null sink's monitor; frame n of the recording is n / 44100 s after the
    recording began."""

    def __init__(self, server):
        self.proc = subprocess.Popen(
            ["parec", "-d", "nullsink.monitor", "--format=s16le", f"--rate={RATE}", "--channels=2",
             "--latency-msec=20"], env=server.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.data = bytearray()
        # When the recording's first frame was made: frames come at most in real time, so no
        # later than any chunk's arrival minus all the frames up to it (close once they flow).
        self.began = None
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        while True:
            chunk = self.proc.stdout.read1(65536)
            if not chunk:
                return
            with self.lock:
                self.data.extend(chunk)
                bound = time.monotonic() - len(self.data) / 4 / RATE
                self.began = bound if self.began is None else min(self.began, bound)

    def seconds(self):
        with self.lock:
            return len(self.data) / 4 / RATE

    def mono(self):
        with self.lock:
            raw = bytes(self.data[: len(self.data) // 4 * 4])
        return np.frombuffer(raw, np.int16).reshape(-1, 2).astype(np.float64).mean(axis=1) / 32768

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
        self.proc.wait(10)
        self.thread.join(5)
        return self.mono()

    def flowing(self):
        """Waits until the monitor delivers frames (a fresh sink's first 2 s give none)."""
        wait_until(lambda: self.seconds() > 0.3, "frames from the monitor", 15)

    def frame_at(self, moment):
        """The recording's frame made at monotonic time `moment`."""
        return int((moment - self.began) * RATE)

    def record(self, seconds):
        wait_until(lambda: self.seconds() >= seconds, f"{seconds} s from the monitor", seconds + 20)
        return self.stop()


class Presenter:
    def __init__(self, env):
        env = dict(env, SDL_AUDIODRIVER="pulseaudio")  # the server's program_env
        self.p = subprocess.Popen([PROGRAM], cwd=os.path.dirname(PROGRAM), env=env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.window = wait_until(self._window, "the main window", 20)

    def _window(self):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", TITLE],
                             capture_output=True, text=True).stdout.split()
        return int(out[0]) if out else None

    def click(self, x, y):
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(self.window)],
                                  capture_output=True, text=True, check=True).stdout
        at = dict(line.split("=") for line in geometry.split())
        subprocess.run(["xdotool", "mousemove", "--sync", str(int(at["X"]) + x),
                        str(int(at["Y"]) + y)], check=True)
        subprocess.run(["xdotool", "click", "1"], check=True)

    def stop(self):
        if self.p.poll() is None:
            self.p.terminate()
        try:
            self.p.wait(10)
        except subprocess.TimeoutExpired:
            self.p.kill()
            raise Failure("the program did not end within 10 s of SIGTERM")
        return self.p.stderr.read()


def window_rms(mono, ms=50):
    n = RATE * ms // 1000
    frames = len(mono) // n
    return np.sqrt((mono[: frames * n].reshape(frames, n) ** 2).mean(axis=1))


def onset(mono, ms=50, level=0.005):
    """Seconds into the recording where the first 50 ms window of music lies, or None."""
    loud = np.nonzero(window_rms(mono, ms) > level)[0]
    return None if len(loud) == 0 else loud[0] * ms / 1000


def reference_theme(seconds):
    """The engine's own render of the program's first `seconds`, headless."""
    folder = os.path.dirname(PROGRAM)
    wav = os.path.join(tempfile.mkdtemp(prefix="sound-server-ref-"), "theme.wav")
    subprocess.run([RUNNER, "--program-folder", folder, "--workdir", folder, "--capture-wav", wav],
                   input=f"advance {int(seconds * 1000)}\nquit\n", text=True, check=True,
                   capture_output=True, timeout=120)
    with wave.open(wav, "rb") as w:
        raw = w.readframes(w.getnframes())
    return np.frombuffer(raw, np.int16).reshape(-1, 2).astype(np.float64).mean(axis=1) / 32768


def best_match(piece, reference):
    """(normalised correlation, offset in s) of `piece` at its best place in `reference`."""
    n = len(piece)
    size = 1 << int(np.ceil(np.log2(len(reference) + n)))
    corr = np.fft.irfft(np.fft.rfft(reference, size) * np.conj(np.fft.rfft(piece, size)), size)
    corr = corr[: len(reference) - n + 1]
    power = np.concatenate(([0.0], np.cumsum(reference ** 2)))
    energy = np.sqrt(np.maximum(power[n:] - power[:-n], 1e-12) * (piece ** 2).sum())
    score = corr / energy
    at = int(np.argmax(score))
    return float(score[at]), at / RATE


def audible_piece(mono, start_s, seconds=1.0):
    a = int(start_s * RATE)
    return mono[a: a + int(seconds * RATE)]


def case_theme(folder):
    server = SoundServer(folder)
    server.start()
    rec = Recorder(server)
    app = Presenter(server.program_env)
    mono = rec.record(6.0)
    err = app.stop()
    heard = onset(mono)
    check(heard is not None, f"nothing reached the sink in 6 s (program said: {err!r})")
    reference = reference_theme(12)
    # The monitor misses the first part of a stream's start: match a second from after it.
    score, at = best_match(audible_piece(mono, heard + 0.5), reference)
    print(f"theme: heard {heard:.2f} s into the recording; best match {score:.3f} at {at:.2f} s")
    check(score > 0.9, f"what the sink played is not the theme (best correlation {score:.3f})")
    level = np.sqrt((audible_piece(mono, heard + 0.5) ** 2).mean())
    ref_level = np.sqrt((reference[int(at * RATE): int((at + 1) * RATE)] ** 2).mean())
    check(0.8 < level / ref_level < 1.25, f"level {level:.4f} against the engine's {ref_level:.4f}")


def case_restart(folder):
    server = SoundServer(folder)
    server.start()
    rec = Recorder(server)
    app = Presenter(server.program_env)
    before = rec.record(4.0)
    killed = time.monotonic()
    server.kill()
    check(onset(before) is not None, "the theme was never heard before the server went away")
    reference = reference_theme(30)
    score, at = best_match(before[-RATE:], reference)
    check(score > 0.9, f"what played before is not the theme (best correlation {score:.3f})")
    # Where the theme was when the server died (it played on after the last frame recorded).
    at_kill = at + 1.0 + (killed - (rec.began + len(before) / RATE))
    time.sleep(1.5)
    server.start(open_to_program=False)
    rec = Recorder(server)
    rec.flowing()
    returned = server.open_to_program()
    after = rec.record(rec.seconds() + 4.0)
    err = app.stop()
    since_return = after[rec.frame_at(returned):]
    back = onset(since_return)
    print(f"restart: the music came back {back} s after the server (program said: {err.strip()!r})")
    check(back is not None, "no music within 4 s of the server's return")
    check(back <= 2.0, f"the music came back {back:.2f} s after the server, not within 2 s")
    # It is the theme, going on from where it stopped: 0.3 s after it came back it is 0.3 s
    # past the place where the server died, neither started again nor moved on meanwhile.
    score, at = best_match(audible_piece(since_return, back + 0.3), reference)
    print(f"restart: died {at_kill:.2f} s into the theme; 0.3 s after its return {at:.2f} s "
          f"into it (correlation {score:.3f})")
    check(score > 0.9, f"what came back is not the theme (best correlation {score:.3f})")
    check(abs(at - at_kill - 0.3) < 0.35,
          f"the theme went on {at - at_kill:.2f} s past where it stopped, not 0.3 s")


def case_late(folder):
    server = SoundServer(folder)
    app = Presenter(server.program_env)  # no server runs yet
    time.sleep(2.0)
    server.start(open_to_program=False)
    rec = Recorder(server)
    rec.flowing()
    server.open_to_program()
    time.sleep(2.0)  # the program finds it meanwhile
    clicked = rec.seconds()
    app.click(*PLAY)
    mono = rec.record(clicked + 4.0)
    err = app.stop()
    heard = onset(mono[int(clicked * RATE):])
    print(f"late: Play at {clicked:.2f} s of the recording, music {heard} s after it "
          f"(program said: {err.strip()!r})")
    check(heard is not None, "Play is not heard after the server appeared")
    # Play opens the theme again from its start: a second from half a second after the click
    # is the theme's beginning.
    reference = reference_theme(12)
    score, at = best_match(audible_piece(mono, clicked + 0.5), reference)
    print(f"late: best match {score:.3f} at {at:.2f} s of the theme")
    check(score > 0.9, f"what plays is not the theme (best correlation {score:.3f})")
    check(at < 1.5, f"what plays after Play is {at:.2f} s into the theme, not its start")


def main():
    if not shutil.which("pulseaudio") or not shutil.which("parec"):
        print("pulseaudio or parec is not installed: skipped")
        sys.exit(77)
    folder = tempfile.mkdtemp(prefix="sound-server-")
    servers = []
    real_start = SoundServer.start

    def tracked_start(self, **kw):
        servers.append(self)
        real_start(self, **kw)

    SoundServer.start = tracked_start
    try:
        {"theme": case_theme, "restart": case_restart, "late": case_late}[CASE](folder)
    except Failure as e:
        print("FAIL:", e)
        sys.exit(1)
    finally:
        for s in servers:
            if s.proc and s.proc.poll() is None:
                s.proc.kill()
                s.proc.wait()
        shutil.rmtree(folder, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
