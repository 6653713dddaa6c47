"""What Windows reads from the built programs themselves: the icon Explorer and
the taskbar show, the version Explorer's details show, the manifest the loader
applies, and the subsystem that decides whether a console is attached."""
import os
import re
import tempfile
import unittest
import xml.etree.ElementTree as ET

from tests.cli.launcher_run import LAUNCHER, read_png

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
GUI, CONSOLE = 2, 3
WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
ACCENT = (0x5B, 0x3F, 0xB5, 255)


def u16(data, at):
    return int.from_bytes(data[at:at + 2], "little")


def u32(data, at):
    return int.from_bytes(data[at:at + 4], "little")


class Program:
    """A PE file's subsystem and its resources, by (type, id)."""

    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = data = f.read()
        pe = u32(data, 0x3C)
        assert data[pe:pe + 4] == b"PE\0\0", "not a PE file"
        sections, optional_size = u16(data, pe + 6), u16(data, pe + 20)
        optional = pe + 24
        assert u16(data, optional) == 0x20B, "not a 64-bit program"
        self.subsystem = u16(data, optional + 68)
        resource_rva = u32(data, optional + 112 + 2 * 8)
        self.sections = []
        for i in range(sections):
            at = optional + optional_size + 40 * i
            self.sections.append((u32(data, at + 12), u32(data, at + 8), u32(data, at + 20)))
        self.resources = {}
        if resource_rva:
            self.root = self.offset(resource_rva)
            for kind, kind_dir in self.entries(0):
                for ident, ident_dir in self.entries(kind_dir):
                    for _, leaf in self.entries(ident_dir):
                        rva, size = u32(data, self.root + leaf), u32(data, self.root + leaf + 4)
                        self.resources[(kind, ident)] = data[self.offset(rva):self.offset(rva) + size]

    def offset(self, rva):
        for address, size, raw in self.sections:
            if address <= rva < address + size:
                return rva - address + raw
        raise AssertionError("address %#x is in no section" % rva)

    def entries(self, directory):
        """(id, offset of what it points to) of a resource directory's entries."""
        at = self.root + (directory & 0x7FFFFFFF)
        count = u16(self.data, at + 12) + u16(self.data, at + 14)
        for i in range(count):
            entry = at + 16 + 8 * i
            yield u32(self.data, entry), u32(self.data, entry + 4) & 0x7FFFFFFF


def version_block(data, at=0):
    """(key, value, children) of one block of a version resource."""
    length, value_length, kind = u16(data, at), u16(data, at + 2), u16(data, at + 4)
    end = data.index(b"\0\0", at + 6)
    while (end - at - 6) % 2:
        end = data.index(b"\0\0", end + 1)
    key = data[at + 6:end].decode("utf-16-le")
    pos = (end + 2 + 3) & ~3
    size = value_length * 2 if kind == 1 else value_length
    value = data[pos:pos + size]
    pos = (pos + size + 3) & ~3
    children = []
    while pos < at + length:
        child = version_block(data, pos)
        children.append(child[:3])
        pos = (pos + child[3] + 3) & ~3
    return key, value, children, length


def version_strings(data):
    key, fixed, children, _ = version_block(data)
    assert key == "VS_VERSION_INFO"
    assert u32(fixed, 0) == 0xFEEF04BD, "no fixed file information"
    numbers = (u32(fixed, 8) >> 16, u32(fixed, 8) & 0xFFFF, u32(fixed, 12) >> 16, u32(fixed, 12) & 0xFFFF)
    strings = {}
    for name, _, tables in children:
        if name == "StringFileInfo":
            for _, _, entries in tables:
                for entry, value, _ in entries:
                    strings[entry] = value.decode("utf-16-le").rstrip("\0")
    return numbers, strings


def configured_release():
    with open(os.path.join(os.environ["KV_BUILD"], "CMakeCache.txt")) as f:
        return re.search(r"^KV_RELEASE:STRING=(.*)$", f.read(), re.M).group(1)


class Resources(unittest.TestCase):
    PROGRAMS = {"launcher.exe": GUI, "launcher.com": CONSOLE}

    def programs(self):
        return [(name, Program(os.path.join(os.path.dirname(LAUNCHER), name)), subsystem)
                for name, subsystem in self.PROGRAMS.items()]

    def test_windowed_program_and_console_companion(self):
        for name, program, subsystem in self.programs():
            self.assertEqual(program.subsystem, subsystem, name)

    def test_manifest_declares_long_paths_dpi_awareness_windows_10_and_utf_8(self):
        for name, program, _ in self.programs():
            with self.subTest(program=name):
                manifest = ET.fromstring(program.resources[(RT_MANIFEST, 1)])
                found = {element.tag.split("}")[1]: (element.text or "").strip() for element in manifest.iter()}
                self.assertEqual(found.get("longPathAware"), "true")
                self.assertEqual(found.get("dpiAwareness"), "PerMonitorV2")
                self.assertEqual(found.get("activeCodePage"), "UTF-8")
                systems = [e.get("Id") for e in manifest.iter() if e.tag.endswith("}supportedOS")]
                self.assertIn(WINDOWS_10, systems)
                levels = [e.get("level") for e in manifest.iter() if e.tag.endswith("}requestedExecutionLevel")]
                self.assertEqual(levels, ["asInvoker"])

    def test_version_information_is_the_configured_release(self):
        release = configured_release()
        expected = tuple(int(n) for n in (re.findall(r"\d+", release) + ["0"] * 4)[:4])
        for name, program, _ in self.programs():
            with self.subTest(program=name):
                numbers, strings = version_strings(program.resources[(RT_VERSION, 1)])
                self.assertEqual(numbers, expected)
                self.assertEqual((strings["FileVersion"], strings["ProductVersion"]), (release, release))
                self.assertEqual(strings["ProductName"], "Korvane")

    def test_icon_is_the_mark_in_every_size_explorer_asks_for(self):
        folder = tempfile.mkdtemp()
        for name, program, _ in self.programs():
            with self.subTest(program=name):
                group = program.resources[(RT_GROUP_ICON, 1)]
                self.assertEqual((u16(group, 0), u16(group, 2)), (0, 1))
                sizes = []
                for i in range(u16(group, 4)):
                    entry = group[6 + 14 * i:20 + 14 * i]
                    side = entry[0] or 256
                    image = program.resources[(RT_ICON, u16(entry, 12))]
                    path = os.path.join(folder, "%d.png" % side)
                    with open(path, "wb") as f:
                        f.write(image)
                    width, height, rows = read_png(path)
                    self.assertEqual((width, height), (side, side))
                    # Transparent corners, the accent colour around a white K.
                    self.assertEqual(rows[0][0][3], 0)
                    self.assertEqual(rows[side // 8][side // 2], ACCENT)
                    self.assertEqual(rows[side // 2][int(side * 0.345)], (255, 255, 255, 255))
                    sizes.append(side)
                for side in (16, 24, 32, 48, 256):
                    self.assertIn(side, sizes)


if __name__ == "__main__":
    unittest.main()
