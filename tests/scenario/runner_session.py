"""Drives the scripted runner: writes commands, returns the state lines it printed."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

RUNNER = os.environ.get("ARTPACK_RUNNER", "")
ROOT = os.environ.get("ARTPACK_ROOT", os.path.join(os.path.dirname(__file__), "..", ".."))


def run(commands, program_folder, workdir=None, extra=(), cwd=None):
    args = [RUNNER, "--program-folder", program_folder, "--workdir", workdir or program_folder,
            "--seed", "7", *extra]
    out = subprocess.run(args, input="\n".join(commands) + "\n", capture_output=True, text=True,
                         timeout=120, cwd=cwd)
    if out.returncode != 0:
        raise AssertionError(f"runner failed ({out.returncode}): {out.stderr}")
    return [json.loads(line) for line in out.stdout.splitlines() if line.startswith("{")]


class LiveRunner:
    """A runner kept running between commands, so that its memory or files can be looked at
    (and changed) while it runs. `as_user`: a uid to run it as (permissions bind it then)."""

    def __init__(self, folder, as_user=None):
        extra = {"user": as_user, "group": as_user} if as_user is not None else {}
        runner, self.runner_copy = RUNNER, None
        if as_user is not None:
            # The build may lie where that user cannot go (a clone in a home folder of mode
            # 700): it runs a copy of the runner from a folder it may enter.
            self.runner_copy = tempfile.mkdtemp(prefix="artpack-runner-")
            os.chmod(self.runner_copy, 0o755)
            runner = shutil.copy(RUNNER, self.runner_copy)
            os.chmod(runner, 0o755)
        self.proc = subprocess.Popen(
            [runner, "--program-folder", folder, "--workdir", folder, "--seed", "7"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
            **extra)

    def state(self, *commands):
        """Runs the commands, then returns the state they led to."""
        for c in commands + ("state",):
            self.proc.stdin.write(c + "\n")
        self.proc.stdin.flush()
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise AssertionError("runner ended early: " + self.proc.stderr.read())
            if line.startswith("{"):
                return json.loads(line)

    def memory(self):
        """(resident, peak resident) in bytes."""
        fields = {}
        with open(f"/proc/{self.proc.pid}/status") as f:
            for line in f:
                key, _, value = line.partition(":")
                if key in ("VmRSS", "VmHWM"):
                    fields[key] = int(value.split()[0]) * 1024
        return fields["VmRSS"], fields["VmHWM"]

    def close(self):
        self.proc.stdin.write("quit\n")
        self.proc.stdin.close()
        status = self.proc.wait(timeout=60)
        if self.runner_copy:
            shutil.rmtree(self.runner_copy, ignore_errors=True)
        return status


class ContentTree:
    """A program folder with Artpack/Music, GFX and ASCII made in a temporary folder."""

    def __init__(self, music=(), gfx=(), ascii=(), theme=False):
        self.path = tempfile.mkdtemp(prefix="artpack-scenario-")
        for sub in ("Music", "GFX", "ASCII"):
            os.makedirs(os.path.join(self.path, "Artpack", sub))
        for folder, names in (("Music", music), ("GFX", gfx), ("ASCII", ascii)):
            for name in names:
                with open(os.path.join(self.path, "Artpack", folder, name), "wb") as f:
                    f.write(b"not really content")
        if theme:
            shutil.copy(os.path.join(ROOT, "content", "Artpack", "Music", "zq_main.xm"),
                        os.path.join(self.path, "Artpack", "Music", "zq_main.xm"))

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.path, ignore_errors=True)


class Checks:
    """Collects failed expectations and reports them all at the end."""

    def __init__(self):
        self.failures = []

    def eq(self, what, actual, expected):
        if actual != expected:
            self.failures.append(f"{what}: expected {expected!r}, got {actual!r}")

    def true(self, what, value):
        if not value:
            self.failures.append(f"{what}: not true")

    def done(self):
        for f in self.failures:
            print("FAIL", f)
        if self.failures:
            sys.exit(1)
        print("ok")
