#!/usr/bin/python3
"""Packs the Windows release: the zip users unpack and the source archive published beside it.

    make_release.py --version V --exe EXE --artpack DIR --licenses DIR --root SRC_TREE
                    --source-tar TAR --lgpl-source FILE... --out DIR [--leave-out NAME...]

The zip, kryla-artpack-V-win64.zip, holds one folder kryla-artpack-V-win64/ with the .exe (EXE,
stripped, with SOURCE_DATE_EPOCH as its link time), Artpack/, README.txt and LICENSE.txt (CRLF
line ends, for Notepad) and licenses/NAME/ for the program and each library of the prefix
(--licenses) but those left out (test-only ones). The source archive,
kryla-artpack-V-win64-source.tar.gz, is
SOURCE_TAR (the program's tree, as `git archive` gives it) with windows-sources/ added: the
source package of each LGPL library linked into the .exe.

Both come out the same byte for byte from the same inputs: entries in name order, every time
stamp SOURCE_DATE_EPOCH (the caller passes debian/changelog's), fixed owners and modes, gzip's own
time stamp zero.
"""
import argparse
import gzip
import io
import os
import struct
import tarfile
import time
import zipfile

p = argparse.ArgumentParser()
p.add_argument("--version", required=True)
p.add_argument("--exe", required=True)
p.add_argument("--artpack", required=True)
p.add_argument("--licenses", required=True)
p.add_argument("--root", required=True)
p.add_argument("--source-tar", required=True)
p.add_argument("--lgpl-source", nargs="+", required=True)
p.add_argument("--out", required=True)
p.add_argument("--leave-out", nargs="*", default=[], help="licence folders of libraries not in the program")
args = p.parse_args()

EPOCH = int(os.environ.get("SOURCE_DATE_EPOCH", "0")) or 315532800  # 1980: zip's first day
# Zip stores local time without a zone; UTC makes it the same on every build machine.
ZIP_TIME = time.gmtime(max(EPOCH, 315532800))[:6]
TOP = f"kryla-artpack-{args.version}-win64"


def crlf(path, replace=None):
    text = open(path, encoding="utf-8").read()
    for key, value in (replace or {}).items():
        text = text.replace(key, value)
    return text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")


def pe_with_time(data, stamp):
    """The PE file `data` with the link time in its header set to `stamp` and its checksum
    made again: strip writes the time of stripping there."""
    data = bytearray(data)
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise SystemExit("make_release: the program is no PE file")
    struct.pack_into("<I", data, pe + 8, stamp & 0xFFFFFFFF)
    checksum_at = pe + 24 + 64  # in the optional header, after the COFF header
    struct.pack_into("<I", data, checksum_at, 0)
    padded = bytes(data) + b"\0" * (len(data) % 2)
    total = 0
    for (word,) in struct.iter_unpack("<H", padded):
        total += word
        total = (total & 0xFFFF) + (total >> 16)
    struct.pack_into("<I", data, checksum_at, ((total & 0xFFFF) + len(data)) & 0xFFFFFFFF)
    return bytes(data)


def tree(folder, under):
    """(name in the zip, file path) for every file below `folder`, in name order."""
    out = []
    for dirpath, dirnames, filenames in os.walk(folder):
        dirnames.sort()
        rel = os.path.relpath(dirpath, folder)
        for f in sorted(filenames):
            name = f if rel == "." else f"{rel}/{f}"
            out.append((f"{under}/{name}", os.path.join(dirpath, f)))
    return out


def zip_entries():
    """(name, bytes, executable) for everything in the zip."""
    entries = [
        ("kryla-artpack.exe", pe_with_time(open(args.exe, "rb").read(), EPOCH), True),
        ("README.txt", crlf(os.path.join(args.root, "packaging/windows/README.txt"),
                            {"@VERSION@": args.version}), False),
        ("LICENSE.txt", crlf(os.path.join(args.root, "LICENSE")), False),
        # The program's copyright file names the fonts embedded in it and carries their licence.
        ("licenses/kryla-artpack/copyright", crlf(os.path.join(args.root, "debian/copyright")), False),
    ]
    for name, path in tree(args.artpack, "Artpack") + tree(args.licenses, "licenses"):
        if name.split("/")[0] == "licenses" and name.split("/")[1] in args.leave_out:
            continue
        entries.append((name, open(path, "rb").read(), False))
    names = [n for n, _, _ in entries]
    dupes = {n for n in names if names.count(n) > 1}
    if dupes:
        raise SystemExit(f"make_release: twice in the zip: {sorted(dupes)}")
    return sorted(entries)


def folders(names):
    """Every folder above the names, each once."""
    out = set()
    for n in names:
        parts = n.split("/")[:-1]
        for i in range(1, len(parts) + 1):
            out.add("/".join(parts[:i]) + "/")
    return out


def write_zip(path):
    entries = zip_entries()
    with zipfile.ZipFile(path, "w") as z:
        items = [(f"{TOP}/{d}", None, False) for d in folders(n for n, _, _ in entries)]
        items += [(f"{TOP}/{n}", data, x) for n, data, x in entries]
        for name, data, executable in [(f"{TOP}/", None, False)] + sorted(items):
            info = zipfile.ZipInfo(name, ZIP_TIME)
            info.create_system = 3  # Unix modes, which unzip applies; Windows reads the DOS bit
            if data is None:
                info.external_attr = (0o40755 << 16) | 0x10
                z.writestr(info, b"")
            else:
                info.external_attr = (0o100755 if executable else 0o100644) << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                z.writestr(info, data, compresslevel=9)
    return len(entries)


def write_source(path):
    """The program's tree with windows-sources/ added, as one gzip-compressed tar."""
    prefix = f"kryla-artpack-{args.version}/"
    buf = io.BytesIO()
    with tarfile.open(args.source_tar) as src, tarfile.open(fileobj=buf, mode="w", format=tarfile.PAX_FORMAT) as out:
        members = [m for m in src.getmembers() if m.type != tarfile.XGLTYPE]
        extra = [(prefix + "windows-sources/" + os.path.basename(f), f) for f in sorted(args.lgpl_source)]
        for m in sorted(members, key=lambda m: m.name):
            m.name = prefix + m.name
            m.mtime, m.uid, m.gid, m.uname, m.gname = EPOCH, 0, 0, "", ""
            m.pax_headers = {}
            out.addfile(m, src.extractfile(m) if m.isfile() else None)
        dirinfo = tarfile.TarInfo(prefix + "windows-sources")
        dirinfo.type, dirinfo.mode, dirinfo.mtime = tarfile.DIRTYPE, 0o755, EPOCH
        out.addfile(dirinfo)
        for name, f in extra:
            info = tarfile.TarInfo(name)
            info.size, info.mode, info.mtime = os.path.getsize(f), 0o644, EPOCH
            with open(f, "rb") as data:
                out.addfile(info, data)
    with open(path, "wb") as raw, gzip.GzipFile(fileobj=raw, mode="wb", mtime=0, filename="") as gz:
        gz.write(buf.getvalue())


os.makedirs(args.out, exist_ok=True)
zip_path = os.path.join(args.out, f"{TOP}.zip")
source_path = os.path.join(args.out, f"{TOP}-source.tar.gz")
count = write_zip(zip_path)
write_source(source_path)
print(f"{zip_path}: {count} files, {os.path.getsize(zip_path)} bytes")
print(f"{source_path}: {os.path.getsize(source_path)} bytes")
