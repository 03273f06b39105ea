#!/usr/bin/python3
"""The Debian package, built twice with dpkg-buildpackage from copies of the source.

    debian_tests.py SOURCE_DIR OUT_DIR

The two copies lie in folders of different names and build at the same time (the first as a
source and binary build, the second binary only). Checked: Build-Depends against the build
packages of scripts/setup.sh, both builds give byte-identical .debs with a -dbgsym package,
no build folder shows in any installed file, the program file is stripped and its debug file
is where gdb looks for it by build id, gdb names our functions with that debug file (and not
without it), the menu entry, AppStream metadata and control agree on the category, the docs
are compressed as Debian does, and lintian --pedantic reports nothing above info. The first
build's .debs are left in OUT_DIR for the install tests.
"""
import concurrent.futures
import glob
import gzip
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from x_support import Failure, check  # noqa: E402

SOURCE, OUT = sys.argv[1:3]
TMP = tempfile.mkdtemp(prefix="debian-tests-")
PACKAGE = "kryla-artpack"
# What build-essential brings; Build-Depends must not name them.
BUILD_ESSENTIAL = {"g++", "gcc", "make", "libc6-dev", "dpkg-dev"}


def run(*args, **kw):
    return subprocess.run(list(map(str, args)), capture_output=True, text=True, **kw)


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


# --- the source -------------------------------------------------------------------------------
def source_files():
    """The files of the source as they stand in the working tree (tracked and new, not ignored)."""
    r = run("git", "-C", SOURCE, "ls-files", "-z", "--cached", "--others", "--exclude-standard")
    check(r.returncode == 0, f"git ls-files: {r.stderr}")
    return [p for p in r.stdout.split("\0") if p and os.path.lexists(os.path.join(SOURCE, p))]


def copy_source(dest):
    for rel in source_files():
        target = os.path.join(dest, rel)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(os.path.join(SOURCE, rel), target, follow_symlinks=False)
    return dest


def setup_build_packages():
    text = open(os.path.join(SOURCE, "scripts", "setup.sh")).read()
    block = re.search(r"^PACKAGES=\(\n(.*?)^\)", text, re.S | re.M)
    check(block, "scripts/setup.sh has no PACKAGES list")
    return {w for line in block.group(1).splitlines() for w in line.split("#")[0].split()}


def control_paragraphs(path):
    text = "\n".join(l for l in open(path).read().splitlines() if not l.startswith("#"))
    paragraphs = []
    for chunk in re.split(r"\n\s*\n", text.strip()):
        fields, key = {}, None
        for line in chunk.splitlines():
            if line[:1] in (" ", "\t") and key:
                fields[key] += "\n" + line.strip()
            else:
                key, _, value = line.partition(":")
                fields[key] = value.strip()
        paragraphs.append(fields)
    return paragraphs


def check_build_depends():
    source = control_paragraphs(os.path.join(SOURCE, "debian", "control"))[0]
    names = {re.split(r"[\s(\[:]", d.strip())[0]
             for d in source["Build-Depends"].replace("\n", " ").split(",") if d.strip()}
    names.discard("debhelper-compat")
    wanted = setup_build_packages() - BUILD_ESSENTIAL
    check(names == wanted, f"Build-Depends and scripts/setup.sh differ: only in debian/control "
          f"{sorted(names - wanted)}, only in setup.sh {sorted(wanted - names)}")
    check(source["Section"] == "games", f"the source's Section is {source['Section']}")
    print(f"  Build-Depends: the {len(names)} build packages of scripts/setup.sh")


# --- the builds -------------------------------------------------------------------------------
def build(folder, binary_only):
    args = ["dpkg-buildpackage", "-us", "-uc"] + (["-b"] if binary_only else [])
    jobs = max(1, (os.cpu_count() or 2) // 2)
    env = dict(os.environ, DEB_BUILD_OPTIONS=f"parallel={jobs}")
    env.pop("SOURCE_DATE_EPOCH", None)  # dpkg-buildpackage takes it from debian/changelog
    started = time.monotonic()
    r = run(*args, cwd=folder, env=env)
    with open(folder + ".log", "w") as f:
        f.write(r.stdout + r.stderr)
    check(r.returncode == 0, f"{' '.join(args)} in {folder} failed:\n{(r.stdout + r.stderr)[-4000:]}")
    return time.monotonic() - started


def version_and_arch(folder):
    version = run("dpkg-parsechangelog", "-S", "Version", cwd=folder).stdout.strip()
    arch = run("dpkg-architecture", "-q", "DEB_HOST_ARCH").stdout.strip()
    check(version and arch, f"version {version!r}, architecture {arch!r}")
    return version, arch


def debs_of(parent, version, arch):
    found = sorted(os.path.basename(p) for p in glob.glob(os.path.join(parent, "*.deb")))
    expected = sorted([f"{PACKAGE}_{version}_{arch}.deb", f"{PACKAGE}-dbgsym_{version}_{arch}.deb"])
    check(found == expected, f"{parent} holds {found}, not {expected}")
    return {name: os.path.join(parent, name) for name in found}


def explain_difference(a, b):
    """What differs between two .debs that should be the same, as far as quick tools tell."""
    if shutil.which("diffoscope"):
        return run("diffoscope", "--text", "-", a, b).stdout[:6000]
    lines = []
    for member in ("control", "fsys"):
        flag = "--ctrl-tarfile" if member == "control" else "--fsys-tarfile"
        listings = []
        for deb in (a, b):
            tar = subprocess.run(["dpkg-deb", flag, deb], capture_output=True).stdout
            listings.append(subprocess.run(["tar", "tvf", "-"], input=tar, capture_output=True)
                            .stdout.decode(errors="replace").splitlines())
        lines += [f"{member}: - {x}" for x in listings[0] if x not in listings[1]]
        lines += [f"{member}: + {x}" for x in listings[1] if x not in listings[0]]
    return "\n".join(lines[:80]) or "(the file lists match; the contents differ)"


def check_identical(first, second):
    for name in first:
        a, b = sha256(first[name]), sha256(second[name])
        print(f"  {name}: {a}" + ("" if a == b else f" / {b}"))
        check(a == b, f"the two builds' {name} differ:\n{explain_difference(first[name], second[name])}")


# --- the installed files ----------------------------------------------------------------------
def unpack(debs, root):
    for deb in debs.values():
        r = run("dpkg", "-x", deb, root)
        check(r.returncode == 0, f"dpkg -x {deb}: {r.stderr}")
    return root


def check_no_build_paths(root, build_folders):
    """No file of either package names the folder it was built in."""
    needles = [os.path.realpath(f).encode() for f in build_folders]
    for dirpath, dirs, files in os.walk(root):
        for name in files:
            path = os.path.join(dirpath, name)
            if os.path.islink(path):
                continue
            data = open(path, "rb").read()
            if path.endswith(".gz"):
                data = gzip.decompress(data)
            for needle in needles:
                check(needle not in data, f"{os.path.relpath(path, root)} holds the build folder {needle.decode()}")


def sections(path):
    out = run("readelf", "-S", "-W", path).stdout
    return set(re.findall(r"\]\s+(\.\S+)", out))


def build_id(path):
    m = re.search(r"Build ID: ([0-9a-f]+)", run("readelf", "-n", path).stdout)
    check(m, f"{path} has no build id")
    return m.group(1)


def check_debug_file(root):
    program = f"{root}/usr/lib/games/{PACKAGE}/{PACKAGE}"
    secs = sections(program)
    check(".symtab" not in secs and ".debug_info" not in secs,
          f"the installed program file is not stripped: {sorted(secs)}")
    bid = build_id(program)
    debug = f"{root}/usr/lib/debug/.build-id/{bid[:2]}/{bid[2:]}.debug"
    check(os.path.isfile(debug), f"the -dbgsym package has no {os.path.relpath(debug, root)}")
    dsecs = sections(debug)
    check({".debug_info", ".debug_line", ".symtab"} <= dsecs, f"the debug file lacks debug data: {sorted(dsecs)}")
    return program, debug


def gdb(program, debug_dir, *commands, args=()):
    cmd = ["gdb", "-batch", "-nx", "-iex", f"set debug-file-directory {debug_dir}"]
    for c in commands:
        cmd += ["-ex", c]
    cmd += ["--args", program, *args]
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    return run(*cmd, cwd=os.path.dirname(program), env=env, timeout=120)


def check_gdb(root, program, debug):
    """With the -dbgsym package's files gdb stops in our function by name, and the backtrace,
    that of the program made to abort, and an address name our functions with their source
    lines; without them it knows none of it."""
    m = re.search(r"^([0-9a-f]+) \w (_ZN7artpack18MissingContentNote\S*)$",
                  run("nm", debug).stdout, re.M)
    check(m, "the debug file's symbols lack artpack::MissingContentNote")
    address = int(m.group(1), 16)
    # The address is the file's own (before run relocates the program).
    commands = (f"info symbol {address + 4:#x}", "break artpack::AnswerCommandLine", "run", "bt")
    with_debug = gdb(program, f"{root}/usr/lib/debug", *commands, args=("--version",))
    out = with_debug.stdout + with_debug.stderr
    print("  gdb with the -dbgsym files:\n" + "\n".join(
        "    " + l for l in out.splitlines() if re.match(r"(#\d|Breakpoint 1,|artpack::)", l)))
    check(re.search(r"^#0\s+artpack::AnswerCommandLine \(argc=2, .*\) at \./src/app/command_line\.cpp:\d+$",
                    out, re.M), f"the backtrace's first frame is not our AnswerCommandLine:\n{out}")
    check(re.search(r"^#1\s+0x[0-9a-f]+ in main \(.*\) at \./src/app/main\.cpp:\d+$", out, re.M),
          f"the backtrace's second frame is not main in src/app/main.cpp:\n{out}")
    check(re.search(r"^artpack::MissingContentNote\(.*\) \+ 4 in section \.text", out, re.M),
          f"info symbol does not name artpack::MissingContentNote:\n{out}")
    # A crash: the program made to abort where it stands; its backtrace names our frames.
    crashed = gdb(program, f"{root}/usr/lib/debug", "break artpack::AnswerCommandLine", "run",
                  "call (void)abort()", "bt", args=("--version",))
    out = crashed.stdout + crashed.stderr
    check(re.search(r"^#\d+\s+0x[0-9a-f]+ in abort \(\)", out, re.M)
          and re.search(r"^#\d+\s+artpack::AnswerCommandLine \(.*\) at \./src/app/command_line\.cpp:\d+$",
                        out, re.M)
          and re.search(r"^#\d+\s+0x[0-9a-f]+ in main \(.*\) at \./src/app/main\.cpp:\d+$", out, re.M),
          f"the backtrace of the aborted program does not name abort, AnswerCommandLine and main:\n{out}")
    empty = os.path.join(TMP, "no-debug")
    os.makedirs(empty, exist_ok=True)
    without = gdb(program, empty, *commands, args=("--version",))
    out = without.stdout + without.stderr
    named = [l for l in out.splitlines() if l.startswith(("#0", "#1", "Breakpoint 1,", "artpack::"))]
    check('Function "artpack::AnswerCommandLine" not defined' in out and not named,
          f"without the debug file gdb still names our functions, so the check above proves "
          f"nothing:\n{out}")


def desktop_entry(path):
    return dict(l.split("=", 1) for l in open(path).read().splitlines()[1:] if "=" in l)


def check_metadata(root, control):
    usr = f"{root}/usr"
    desktops = glob.glob(f"{usr}/share/applications/*.desktop")
    metainfos = glob.glob(f"{usr}/share/metainfo/*.metainfo.xml")
    check(len(desktops) == 1 and len(metainfos) == 1, f"menu entry {desktops}, metadata {metainfos}")
    r = run("desktop-file-validate", desktops[0])
    check(r.returncode == 0 and not r.stdout.strip(), f"desktop-file-validate: {r.stdout}{r.stderr}")
    r = run("appstreamcli", "validate", "--pedantic", "--no-net", metainfos[0])
    check(r.returncode == 0, f"appstreamcli validate --pedantic: {r.stdout}{r.stderr}")
    check(not re.search(r"^[WEI]:", r.stdout, re.M), f"appstreamcli validate --pedantic:\n{r.stdout}")
    categories = [c for c in desktop_entry(desktops[0])["Categories"].split(";") if c]
    meta = re.findall(r"<category>([^<]+)</category>", open(metainfos[0]).read())
    check(categories[0] == "Game" and control["Section"] == "games",
          f"Section {control['Section']} with the menu's categories {categories}")
    check(meta == categories, f"AppStream categories {meta} are not the menu entry's {categories}")
    releases = re.findall(r"<release [^>]*>(.*?)</release>", open(metainfos[0]).read(), re.S)
    check(releases and all("<description>" in r for r in releases), "an AppStream release lacks a description")
    print(f"  Section {control['Section']}, categories {';'.join(categories)} in the menu entry and AppStream")


def check_docs(root):
    doc = f"{root}/usr/share/doc/{PACKAGE}"
    names = sorted(os.listdir(doc))
    check(names == ["BEHAVIOUR.md.gz", "README", "changelog.gz", "copyright"], f"{doc} holds {names}")
    check(open(f"{doc}/README").read() == open(os.path.join(SOURCE, "packaging", "README.user")).read(),
          "the installed README is not packaging/README.user")
    check(open(f"{doc}/copyright").read() == open(os.path.join(SOURCE, "debian", "copyright")).read(),
          "the installed copyright is not debian/copyright")
    with gzip.open(f"{doc}/changelog.gz", "rt") as f:
        check(f.read() == open(os.path.join(SOURCE, "debian", "changelog")).read(),
              "changelog.gz is not debian/changelog")
    for path in glob.glob(f"{root}/usr/share/**/*.gz", recursive=True):
        header = open(path, "rb").read(10)
        check(header[4:8] == b"\0\0\0\0" and not header[3] & 0x08,
              f"{os.path.relpath(path, root)} carries a time stamp or file name")
    for path in glob.glob(f"{root}/usr/share/doc/**/*", recursive=True):
        if os.path.isfile(path) and not path.endswith((".gz", "/copyright")):
            check(os.path.getsize(path) <= 4096, f"{path} is over 4 KiB and not compressed")
    check(not glob.glob(f"{root}/**/README.md*", recursive=True), "the developer README is installed")
    print(f"  docs: {' '.join(names)}")


def check_lintian(changes):
    r = run("lintian", "--pedantic", "--display-info", "--tag-display-limit", "0",
            "--fail-on", "error,warning", changes)
    tags = [l for l in r.stdout.splitlines() if re.match(r"^[A-Z]: ", l)]
    print("  lintian --pedantic: " + ("nothing" if not tags else "\n" + "\n".join("    " + t for t in tags)))
    bad = [t for t in tags if t[0] in "EW"]
    check(r.returncode == 0 and not bad, f"lintian:\n{r.stdout}{r.stderr}")


def main():
    check_build_depends()
    one = copy_source(os.path.join(TMP, "one", PACKAGE))
    two = copy_source(os.path.join(TMP, "second-build", "in-another-folder", f"{PACKAGE}-copy"))
    version, arch = version_and_arch(one)
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        builds = [pool.submit(build, one, False), pool.submit(build, two, True)]
        seconds = [b.result() for b in builds]
    print(f"  built in {seconds[0]:.0f} s (source and binary) and {seconds[1]:.0f} s (binary)")
    first = debs_of(os.path.dirname(one), version, arch)
    second = debs_of(os.path.dirname(two), version, arch)
    check_identical(first, second)
    root = unpack(first, os.path.join(TMP, "root"))
    check_no_build_paths(root, [one, two])
    program, debug = check_debug_file(root)
    check_gdb(root, program, debug)
    control = dict(l.split(": ", 1) for l in run("dpkg-deb", "-f", first[f"{PACKAGE}_{version}_{arch}.deb"])
                   .stdout.splitlines() if ": " in l)
    check_metadata(root, control)
    check_docs(root)
    check_lintian(os.path.join(os.path.dirname(one), f"{PACKAGE}_{version}_{arch}.changes"))
    shutil.rmtree(OUT, ignore_errors=True)
    os.makedirs(OUT)
    for path in first.values():
        shutil.copy2(path, OUT)


if __name__ == "__main__":
    started = time.monotonic()
    try:
        main()
    except Failure as e:
        print(f"FAIL: {e}")
        sys.exit(1)
    finally:
        shutil.rmtree(TMP, ignore_errors=True)
    print(f"PASS ({time.monotonic() - started:.1f} s)")
