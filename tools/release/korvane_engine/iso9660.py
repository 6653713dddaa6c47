"""A small ISO 9660 reader (enough to find PS3_GAME/PARAM.SFO in a disc image) and a writer of tiny images."""

import struct

from .regular_file import open_regular

SECTOR = 2048
MAX_READ = 64 * 1024 * 1024


class IsoError(ValueError):
    pass


class TooLarge(IsoError):
    pass


def _both16(v):
    return struct.pack("<H", v) + struct.pack(">H", v)


def _both32(v):
    return struct.pack("<I", v) + struct.pack(">I", v)


class IsoImage:
    """Read-only view of an image file; names compare without case and without the ;1 version."""

    def __init__(self, path):
        self._f = open_regular(path)
        try:
            self._root = self._find_root()
        except Exception:
            self._f.close()
            raise

    def close(self):
        self._f.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _read(self, offset, size):
        self._f.seek(offset)
        data = self._f.read(size)
        if len(data) != size:
            raise IsoError("the image is cut short")
        return data

    def _find_root(self):
        for sector in range(16, 64):
            vd = self._read(sector * SECTOR, SECTOR)
            if vd[1:6] != b"CD001":
                raise IsoError("no ISO 9660 volume descriptor")
            if vd[0] == 1:
                block = struct.unpack_from("<H", vd, 128)[0]
                if block != SECTOR:
                    raise IsoError("unsupported block size %d" % block)
                return self._record(vd, 156)
            if vd[0] == 255:
                break
        raise IsoError("no primary volume descriptor")

    @staticmethod
    def _record(buf, pos):
        extent = struct.unpack_from("<I", buf, pos + 2)[0]
        size = struct.unpack_from("<I", buf, pos + 10)[0]
        flags = buf[pos + 25]
        name_len = buf[pos + 32]
        raw = buf[pos + 33:pos + 33 + name_len]
        if raw in (b"\x00", b"\x01"):
            name = raw.decode("latin-1")
        else:
            name = raw.decode("latin-1").split(";", 1)[0].rstrip(".")
        return {"name": name, "extent": extent, "size": size, "dir": bool(flags & 2)}

    def listdir(self, record):
        if record["size"] > MAX_READ:
            raise IsoError("a directory is too large")
        data = self._read(record["extent"] * SECTOR, record["size"])
        out = []
        pos = 0
        while pos < len(data):
            length = data[pos]
            if length == 0:
                pos = (pos // SECTOR + 1) * SECTOR
                continue
            if pos + 33 > len(data) or length < 34:
                raise IsoError("a directory record is damaged")
            rec = self._record(data, pos)
            if rec["name"] not in ("\x00", "\x01"):
                out.append(rec)
            pos += length
        return out

    def lookup(self, path):
        rec = self._root
        for part in [p for p in path.replace("\\", "/").split("/") if p]:
            if not rec["dir"]:
                return None
            for child in self.listdir(rec):
                if child["name"].upper() == part.upper():
                    rec = child
                    break
            else:
                return None
        return rec

    def read_file(self, path, limit=MAX_READ):
        rec = self.lookup(path)
        if rec is None or rec["dir"]:
            return None
        if rec["size"] > limit:
            raise TooLarge("%s is larger than %d KB" % (path, limit // 1024))
        return self._read(rec["extent"] * SECTOR, rec["size"])


def _dir_record(name_bytes, extent, size, is_dir):
    length = 33 + len(name_bytes)
    length += length % 2
    rec = bytearray(length)
    rec[0] = length
    rec[2:10] = _both32(extent)
    rec[10:18] = _both32(size)
    rec[18:25] = bytes([100, 1, 1, 0, 0, 0, 0])  # 2000-01-01, fixed so images are reproducible
    rec[25] = 2 if is_dir else 0
    rec[28:32] = _both16(1)
    rec[32] = len(name_bytes)
    rec[33:33 + len(name_bytes)] = name_bytes
    return bytes(rec)


def write_image(path, files, volume="DISC"):
    """Write an image holding files ({"A/B.TXT": bytes}); every directory must fit one sector."""
    dirs = {"": []}
    for name in sorted(files):
        parts = name.upper().split("/")
        for i in range(1, len(parts)):
            parent, here = "/".join(parts[:i - 1]), "/".join(parts[:i])
            if here not in dirs:
                dirs[here] = []
                dirs[parent].append(("d", parts[i - 1], here))
        dirs["/".join(parts[:-1])].append(("f", parts[-1], name))
    order = sorted(dirs, key=lambda d: (d.count("/") + (d != ""), d))
    dir_sector = {d: 20 + i for i, d in enumerate(order)}
    next_sector = 20 + len(order)
    file_sector = {}
    for name in sorted(files):
        file_sector[name] = next_sector
        next_sector += max(1, -(-len(files[name]) // SECTOR))
    total = next_sector

    def dir_bytes(d):
        parent = "/".join(d.split("/")[:-1]) if d else ""
        out = _dir_record(b"\x00", dir_sector[d], SECTOR, True)
        out += _dir_record(b"\x01", dir_sector[parent], SECTOR, True)
        for kind, short, full in sorted(dirs[d], key=lambda e: e[1]):
            if kind == "d":
                out += _dir_record(short.encode("ascii"), dir_sector[full], SECTOR, True)
            else:
                out += _dir_record((short + ";1").encode("ascii"), file_sector[full], len(files[full]), False)
        if len(out) > SECTOR:
            raise IsoError("directory %s does not fit one sector" % d)
        return out.ljust(SECTOR, b"\x00")

    number = {d: i + 1 for i, d in enumerate(order)}
    ptable_l = b""
    ptable_m = b""
    for d in order:
        name = d.split("/")[-1].encode("ascii") if d else b"\x00"
        parent = number["/".join(d.split("/")[:-1]) if d else ""]
        pad = b"\x00" * (len(name) % 2)
        ptable_l += bytes([len(name), 0]) + struct.pack("<IH", dir_sector[d], parent) + name + pad
        ptable_m += bytes([len(name), 0]) + struct.pack(">IH", dir_sector[d], parent) + name + pad

    pvd = bytearray(SECTOR)
    pvd[0] = 1
    pvd[1:6] = b"CD001"
    pvd[6] = 1
    pvd[8:40] = b" " * 32
    pvd[40:72] = volume.upper().encode("ascii")[:32].ljust(32)
    pvd[80:88] = _both32(total)
    pvd[120:124] = _both16(1)
    pvd[124:128] = _both16(1)
    pvd[128:132] = _both16(SECTOR)
    pvd[132:140] = _both32(len(ptable_l))
    pvd[140:144] = struct.pack("<I", 18)
    pvd[148:152] = struct.pack(">I", 19)
    pvd[156:190] = _dir_record(b"\x00", dir_sector[""], SECTOR, True)
    pvd[190:813] = b" " * (813 - 190)
    for off in (813, 830, 847, 864):
        pvd[off:off + 17] = b"0" * 16 + b"\x00"
    pvd[881] = 1
    term = bytearray(SECTOR)
    term[0] = 255
    term[1:6] = b"CD001"
    term[6] = 1

    with open(path, "wb") as f:
        f.write(b"\x00" * (16 * SECTOR))
        f.write(bytes(pvd))
        f.write(bytes(term))
        f.write(ptable_l.ljust(SECTOR, b"\x00"))
        f.write(ptable_m.ljust(SECTOR, b"\x00"))
        for d in order:
            f.write(dir_bytes(d))
        for name in sorted(files):
            data = files[name]
            f.write(data + b"\x00" * (-len(data) % SECTOR if data else SECTOR))
