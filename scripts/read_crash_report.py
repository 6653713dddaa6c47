"""Turns a launcher crash report into function names and source lines, with the
debug information of the release that crashed.

    read_crash_report.py REPORT SYMBOLS     SYMBOLS: a release's symbols archive
                                            (Korvane-RELEASE-launcher-symbols.zip),
                                            a folder, or one debug file
    read_crash_report.py --identify FOLDER FILE...
                                            the identity of each debug file, as JSON

The report names the program's build id (Linux) or its CodeView identity
(Windows); only a debug file of that same build is used, so a report is never
read with another build's lines. Addresses become names with binutils'
addr2line (the mingw-w64 one for a Windows program).
"""
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile


class Unreadable(Exception):
    pass


# --- identities ---------------------------------------------------------------------

def elf_build_id(data):
    """The hex build id in an ELF file's notes, or None."""
    if data[:4] != b"\x7fELF" or data[4] != 2:
        return None
    shoff, = struct.unpack_from("<Q", data, 0x28)
    shentsize, shnum = struct.unpack_from("<HH", data, 0x3A)
    for i in range(shnum):
        base = shoff + i * shentsize
        sh_type, = struct.unpack_from("<I", data, base + 4)
        offset, size = struct.unpack_from("<QQ", data, base + 0x18)
        if sh_type != 7:  # SHT_NOTE
            continue
        pos, end = offset, offset + size
        while pos + 12 <= end:
            namesz, descsz, kind = struct.unpack_from("<III", data, pos)
            name = data[pos + 12:pos + 12 + namesz]
            desc_at = pos + 12 + ((namesz + 3) & ~3)
            if kind == 3 and name == b"GNU\0":
                return data[desc_at:desc_at + descsz].hex()
            pos = desc_at + ((descsz + 3) & ~3)
    return None


def pe_headers(data):
    """(image base, sections as (rva, size, file offset)) of a PE32+ file, or None."""
    if data[:2] != b"MZ":
        return None
    pe, = struct.unpack_from("<I", data, 0x3C)
    if data[pe:pe + 4] != b"PE\0\0":
        return None
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    opt = pe + 24
    if struct.unpack_from("<H", data, opt)[0] != 0x20B:
        return None
    image_base, = struct.unpack_from("<Q", data, opt + 24)
    table = []
    for i in range(sections):
        s = opt + optional_size + 40 * i
        vsize, rva, raw_size, raw_at = struct.unpack_from("<IIII", data, s + 8)
        table.append((rva, max(vsize, raw_size), raw_at))
    return image_base, table, opt


def pe_identity(data):
    """The CodeView signature and age of a PE32+ file, as the launcher reports
    them ("32 hex digits-age"), or None."""
    headers = pe_headers(data)
    if not headers:
        return None
    _base, sections, opt = headers
    debug_rva, debug_size = struct.unpack_from("<II", data, opt + 112 + 6 * 8)

    def at(rva):
        for start, size, raw in sections:
            if start <= rva < start + size:
                return raw + rva - start
        return None

    where = at(debug_rva) if debug_rva else None
    for i in range(debug_size // 28 if where is not None else 0):
        kind, size, rva, raw = struct.unpack_from("<12xIIII", data, where + 28 * i)
        if kind != 2 or size < 24:
            continue
        pos = next((p for p in (at(rva) if rva else None, raw) if p is not None and data[p:p + 4] == b"RSDS"), None)
        if pos is None:
            continue
        age, = struct.unpack_from("<I", data, pos + 20)
        return "%s-%d" % (data[pos + 4:pos + 20].hex(), age)
    return None


def identify(path):
    """{"platform", "id"} of a debug file."""
    with open(path, "rb") as f:
        data = f.read()
    build_id = elf_build_id(data)
    if build_id:
        return {"platform": "linux-x64", "id": build_id}
    identity = pe_identity(data)
    if identity:
        return {"platform": "windows-x64", "id": identity}
    raise Unreadable("%s is neither an ELF file with a build id nor a PE file with a CodeView record"
                     % os.path.basename(path))


# --- reports --------------------------------------------------------------------------

FRAME = re.compile(r"\s*(0x[0-9a-f]+)(?: (\S+)\+(0x[0-9a-f]+))?\s*\Z")


def read_report(text):
    facts, frames, fault = {}, [], None
    in_trace = False
    for line in text.splitlines():
        if line == "backtrace:":
            in_trace = True
            continue
        if in_trace:
            m = FRAME.match(line)
            if m:
                frames.append((int(m.group(1), 16), int(m.group(3), 16) if m.group(3) else None))
            continue
        key, sep, value = line.partition(": ")
        if sep:
            facts[key] = value.strip()
            if key == "faulting address":
                m = FRAME.match(value)
                fault = (int(m.group(1), 16), int(m.group(3), 16) if m and m.group(3) else None) if m else None
    for key in ("release", "program", "platform", "build id"):
        if key not in facts:
            raise Unreadable("the crash report names no %s; is it a launcher crash report?" % key)
    return facts, fault, frames


def debug_candidates(symbols, folder):
    """Paths of the debug files in an archive (unpacked into folder), a folder or one file."""
    if os.path.isdir(symbols):
        return [os.path.join(symbols, n) for n in sorted(os.listdir(symbols)) if n.endswith((".debug", ".dbg"))]
    if zipfile.is_zipfile(symbols):
        found = []
        with zipfile.ZipFile(symbols) as z:
            for info in z.infolist():
                name = info.filename
                if info.is_dir() or "/" in name.strip("/") or name.startswith(("/", "\\")) or ".." in name:
                    continue
                if name.endswith((".debug", ".dbg")):
                    target = os.path.join(folder, os.path.basename(name))
                    with z.open(info) as src, open(target, "wb") as dst:
                        shutil.copyfileobj(src, dst)
                    found.append(target)
        return found
    return [symbols]


def addr2line(platform):
    tool = "x86_64-w64-mingw32-addr2line" if platform == "windows-x64" else "addr2line"
    if not shutil.which(tool):
        raise Unreadable("%s is not installed (binutils%s)" % (tool, "-mingw-w64-x86-64" if "windows" in platform else ""))
    return tool


def names(debug_file, platform, addresses):
    """For each link-time address, the (function, file:line) lines, the inlined ones first."""
    tool = addr2line(platform)
    out = subprocess.run([tool, "-f", "-C", "-i", "-a", "-e", debug_file] + ["0x%x" % a for a in addresses],
                         capture_output=True, text=True, check=True).stdout.splitlines()
    result, current = [], None
    for line in out:
        if line.startswith("0x"):
            current = []
            result.append(current)
        elif current is not None:
            current.append(line)
    return [[(lines[i], lines[i + 1] if i + 1 < len(lines) else "??:0") for i in range(0, len(lines), 2)]
            for lines in result]


def symbolize(report_text, symbols):
    facts, fault, frames = read_report(report_text)
    wanted = facts["build id"]
    work = tempfile.mkdtemp(prefix="crash-report-")
    try:
        match = None
        for path in debug_candidates(symbols, work):
            try:
                ident = identify(path)
            except (Unreadable, OSError, struct.error):
                continue
            if ident["id"] == wanted and ident["platform"] == facts["platform"]:
                match = path
                break
        if match is None:
            raise Unreadable("%s holds no debug information of build %s of %s (%s); it belongs to another release"
                             % (os.path.basename(symbols), wanted, facts["program"], facts["platform"]))
        base = 0
        if facts["platform"] == "windows-x64":
            with open(match, "rb") as f:
                base = pe_headers(f.read())[0]
        # The fault's own address is the instruction; every other frame holds
        # the return address, one past its call.
        lookups = []
        for i, (_address, offset) in enumerate(frames):
            if offset is not None:
                lookups.append(base + offset - (0 if i == 0 and fault and fault[1] == offset else 1))
        resolved = iter(names(match, facts["platform"], lookups) if lookups else [])
        lines = ["Crash of the Korvane launcher %s (%s, %s, build %s): %s" % (
            facts["release"], facts["program"], facts["platform"], wanted, facts.get("cause", "?"))]
        for i, (address, offset) in enumerate(frames):
            if offset is None:
                lines.append("#%-2d 0x%016x (outside the program)" % (i, address))
                continue
            for j, (function, place) in enumerate(next(resolved)):
                # addr2line names the innermost inlined function first, then each one it is inlined in.
                lead = "#%-2d" % i if j == 0 else "    inlined in"
                lines.append("%s %s at %s   [%s+0x%x]" % (lead, function, place, facts["program"], offset))
        return "\n".join(lines) + "\n"
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main(argv):
    try:
        if argv and argv[0] == "--identify":
            folder = argv[1]
            doc = {}
            for name in argv[2:]:
                ident = identify(os.path.join(folder, name))
                program = name[:-len(".debug")] if name.endswith(".debug") else name
                doc[name] = {"program": program, "platform": ident["platform"], "id": ident["id"]}
            json.dump(doc, sys.stdout, indent=2, sort_keys=True)
            sys.stdout.write("\n")
            return 0
        if len(argv) != 2:
            print(__doc__.strip(), file=sys.stderr)
            return 2
        with open(argv[0], encoding="utf-8", errors="replace") as f:
            text = f.read()
        sys.stdout.write(symbolize(text, argv[1]))
        return 0
    except (Unreadable, OSError, zipfile.BadZipFile) as e:
        print("read_crash_report: %s." % str(e).rstrip("."), file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
