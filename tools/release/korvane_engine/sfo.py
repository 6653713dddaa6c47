"""PARAM.SFO, the console's small key/value file, read and written in its binary form."""

import struct

MAGIC = b"\x00PSF"
FMT_UTF8 = 0x0204
FMT_INT32 = 0x0404


class SfoError(ValueError):
    pass


def parse(data):
    """Return a dict of the entries; strings lose their padding, numbers stay ints."""
    if len(data) < 20 or data[:4] != MAGIC:
        raise SfoError("not a PARAM.SFO file")
    _version, key_start, data_start, count = struct.unpack_from("<IIII", data, 4)
    if 20 + 16 * count > len(data) or key_start > len(data) or data_start > len(data):
        raise SfoError("PARAM.SFO is cut short")
    entries = {}
    for i in range(count):
        key_off, fmt, length, _max_len, data_off = struct.unpack_from("<HHIII", data, 20 + 16 * i)
        k0 = key_start + key_off
        k1 = data.find(b"\x00", k0)
        if k1 < 0:
            raise SfoError("PARAM.SFO key table is cut short")
        key = data[k0:k1].decode("utf-8", "replace")
        v0 = data_start + data_off
        if v0 + length > len(data):
            raise SfoError("PARAM.SFO value of %s is cut short" % key)
        raw = data[v0:v0 + length]
        if fmt == FMT_INT32:
            if length < 4:
                raise SfoError("PARAM.SFO number %s is cut short" % key)
            entries[key] = struct.unpack_from("<I", raw)[0]
        else:
            entries[key] = raw.split(b"\x00", 1)[0].decode("utf-8", "replace")
    return entries


def build(entries):
    """Bytes of a PARAM.SFO holding entries (str or int values), keys in sorted order."""
    keys = sorted(entries)
    key_table = b""
    key_offsets = []
    for k in keys:
        key_offsets.append(len(key_table))
        key_table += k.encode("utf-8") + b"\x00"
    key_table += b"\x00" * (-len(key_table) % 4)
    values = b""
    index = b""
    for k, key_off in zip(keys, key_offsets):
        v = entries[k]
        if isinstance(v, int):
            raw, fmt, length = struct.pack("<I", v), FMT_INT32, 4
        else:
            text = str(v).encode("utf-8") + b"\x00"
            length = len(text)
            raw = text + b"\x00" * (-len(text) % 4)
            fmt = FMT_UTF8
        index += struct.pack("<HHIII", key_off, fmt, length, len(raw), len(values))
        values += raw
    key_start = 20 + len(index)
    data_start = key_start + len(key_table)
    header = MAGIC + struct.pack("<IIII", 0x0101, key_start, data_start, len(keys))
    return header + index + key_table + values
