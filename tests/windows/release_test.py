#!/usr/bin/python3
"""The Windows release made by scripts/windows_release.sh from a cross build.

    release_test.py ROOT FOLDER

Packs FOLDER (build/windows: the .exe in release/, the library prefix its CMakeCache.txt
names) twice and checks that both runs give the same bytes, that the zip holds the program,
the demo artpack as the source tree has it, README.txt and the licences of the program and of
every library the prefix built, and that the source archive holds the tree with its build
scripts and libmpg123's source package, each file with the checksum its .dsc gives.
"""
import hashlib
import os
import re
import subprocess
import sys
import tarfile
import zipfile

ROOT, FOLDER = sys.argv[1:3]
failures = []


def check(cond, message):
    if not cond:
        failures.append(message)
    return cond


def pack():
    out = subprocess.run(["bash", os.path.join(ROOT, "scripts/windows_release.sh"), "--no-build", FOLDER],
                         capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit(f"FAIL windows_release.sh ended with {out.returncode}: {out.stderr[-800:]}")
    print(out.stdout.strip())


def digest(path):
    return hashlib.sha256(open(path, "rb").read()).hexdigest()


def cache_value(name):
    for line in open(os.path.join(FOLDER, "CMakeCache.txt")):
        if line.startswith(name + ":"):
            return line.split("=", 1)[1].strip()
    return None


version = cache_value("CMAKE_PROJECT_VERSION")
deps = cache_value("ARTPACK_WINDOWS_DEPS")
debian_version = re.match(r"kryla-artpack \(([^)-]+)", open(os.path.join(ROOT, "debian/changelog")).readline()).group(1)
check(version == debian_version, f"the cross build's version {version} is not the Debian package's {debian_version}")
top = f"kryla-artpack-{version}-win64"
zip_path = os.path.join(FOLDER, f"{top}.zip")
source_path = os.path.join(FOLDER, f"{top}-source.tar.gz")

pack()
first = (digest(zip_path), digest(source_path))
pack()
check((digest(zip_path), digest(source_path)) == first, "two runs over the same build gave different archives")

with zipfile.ZipFile(zip_path) as z:
    files = {i.filename: i for i in z.infolist() if not i.is_dir()}
    check(all(n.startswith(top + "/") for n in z.namelist()), f"not everything is below {top}/")
    read = lambda name: z.read(f"{top}/{name}")
    names = {n[len(top) + 1:] for n in files}

    exe = read("kryla-artpack.exe")
    check(exe[:2] == b"MZ", "kryla-artpack.exe is no Windows program")
    # The demo artpack, byte for byte as in the source tree.
    content = os.path.join(ROOT, "content")
    want = {os.path.relpath(os.path.join(d, f), content) for d, _, fs in os.walk(os.path.join(content, "Artpack"))
            for f in fs}
    got = {n for n in names if n.startswith("Artpack/")}
    check(got == want, f"Artpack/ differs: missing {sorted(want - got)}, extra {sorted(got - want)}")
    for n in sorted(want & got):
        check(read(n) == open(os.path.join(content, n), "rb").read(), f"{n} differs from the source tree's")
    # The licences: the program's, and every library's as scripts/windows_deps.sh collected them.
    check(read("LICENSE.txt").replace(b"\r\n", b"\n") == open(os.path.join(ROOT, "LICENSE"), "rb").read(),
          "LICENSE.txt is not the program's licence")
    check(b"Bitstream Vera" in read("licenses/kryla-artpack/copyright"), "no licence of the embedded fonts")
    collected = os.path.join(deps, "share/licenses")
    # GoogleTest is in the prefix for the Windows tests only, not in the program.
    libraries = sorted(set(os.listdir(collected)) - {"googletest"})
    check(len(libraries) >= 11, f"the prefix has licences of only {libraries}")
    shipped = {n.split("/")[1] for n in names if n.startswith("licenses/")}
    check(shipped == set(libraries) | {"kryla-artpack"},
          f"licences in the zip {sorted(shipped)}, of the program's libraries {libraries}")
    for lib in libraries:
        for f in sorted(os.listdir(os.path.join(collected, lib))):
            name = f"licenses/{lib}/{f}"
            check(name in names and read(name) == open(os.path.join(collected, lib, f), "rb").read(),
                  f"{name} is missing or differs from the prefix's")
    check(b"LESSER GENERAL PUBLIC LICENSE" in read("licenses/mpg123/COPYING"), "mpg123's LGPL text is missing")
    readme = read("README.txt")
    check(b"\r\n" in readme and b"\n" not in readme.replace(b"\r\n", b""), "README.txt has no CRLF line ends")
    for words in (b"kryla-artpack.exe", b"Artpack", f"{top}-source.tar.gz".encode(), b"Lesser General Public"):
        check(words in readme, f"README.txt does not mention {words.decode()}")
    check(b"@VERSION@" not in readme, "README.txt still holds @VERSION@")
    times = {i.date_time for i in z.infolist()}
    check(len(times) == 1, f"the zip's entries carry {len(times)} different times")

exe_copy = os.path.join(FOLDER, "zipped-kryla-artpack.exe")
open(exe_copy, "wb").write(exe)
imports = subprocess.run(["bash", os.path.join(ROOT, "tests/windows/check_imports.sh"), exe_copy],
                         capture_output=True, text=True)
check(imports.returncode == 0, f"the zipped program: {imports.stderr.strip()}")

with tarfile.open(source_path) as t:
    members = {m.name: m for m in t.getmembers()}
    src = f"kryla-artpack-{version}/"
    for need in ("CMakeLists.txt", "scripts/windows_deps.sh", "scripts/windows_release.sh",
                 "cmake/mingw-w64-x86_64.cmake", "src/app/main.cpp", "packaging/windows/README.txt"):
        check(src + need in members, f"the source archive lacks {need}")
    stamp = open(os.path.join(deps, "stamps/mpg123")).read().strip()
    dsc_name = f"{src}windows-sources/mpg123_{stamp.split(':')[-1]}.dsc"
    if check(dsc_name in members, f"the source archive lacks {dsc_name} (the version built in)"):
        dsc = t.extractfile(dsc_name).read().decode()
        listed = re.findall(r"^ ([0-9a-f]{64}) \d+ (\S+)$", dsc.split("Checksums-Sha256:")[1], re.M)
        listed = [(h, f) for h, f in listed if not f.endswith(".asc")]
        check(any(f.endswith(".orig.tar.bz2") or ".orig.tar." in f for _, f in listed), "no upstream tarball listed")
        for h, f in listed:
            name = f"{src}windows-sources/{f}"
            check(name in members and hashlib.sha256(t.extractfile(name).read()).hexdigest() == h,
                  f"{f} is missing from the source archive or has another checksum than the .dsc's")

for f in failures:
    print("FAIL", f)
if failures:
    sys.exit(1)
print(f"PASS {os.path.basename(zip_path)} ({len(files)} files) and its source archive")
