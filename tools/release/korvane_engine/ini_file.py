"""Small INI files shared with other programs: read as {section: {key: value}}, and edited
one value at a time so that every other line, comment and section stays byte for byte."""

from pathlib import Path

from . import atomic
from .output import Refusal
from .regular_file import read_regular

BOM = "\ufeff"
MAX_SIZE = 4 * 1024 * 1024
COMMENT = ("#", ";")


def _delimiter(line):
    """Index of the first "=" or ":" of a key line, or -1."""
    found = [i for i in (line.find("="), line.find(":")) if i >= 0]
    return min(found) if found else -1


class IniText:
    """The file's lines as they are, with the spans of its sections and keys."""

    def __init__(self, text, name="the file"):
        self.name = name
        self.bom = text.startswith(BOM)
        if self.bom:
            text = text[1:]
        self.lines = text.splitlines(keepends=True)
        self.newline = "\r\n" if self.lines and self.lines[0].endswith("\r\n") else "\n"
        self._parse()

    def _fail(self, number, what):
        raise Refusal("%s could not be read (line %d %s)." % (self.name, number + 1, what))

    def _parse(self):
        # sections: name -> {"head": line index, "end": index after its last key line, "keys": {key: [first, end, value]}}
        self.sections = {}
        current = None
        last_key = None
        for i, raw in enumerate(self.lines):
            line = raw.rstrip("\r\n")
            stripped = line.strip()
            if not stripped or stripped.startswith(COMMENT):
                last_key = None
                continue
            if line[0] in " \t" and last_key is not None:
                last_key[1] = i + 1
                last_key[2] += "\n" + stripped
                current["end"] = i + 1
                continue
            if stripped.startswith("["):
                close = stripped.rfind("]")
                if close < 0:
                    self._fail(i, "opens a section without closing it")
                name = stripped[1:close].strip()
                if name in self.sections:
                    self._fail(i, "repeats the section [%s]" % name)
                current = {"head": i, "end": i + 1, "keys": {}}
                self.sections[name] = current
                last_key = None
                continue
            if current is None:
                self._fail(i, "is outside any section")
            cut = _delimiter(line)
            if cut <= 0 or not line[:cut].strip():
                self._fail(i, "is not key = value")
            key = line[:cut].strip()
            if key in current["keys"]:
                self._fail(i, "repeats the key %s" % key)
            last_key = [i, i + 1, line[cut + 1:].strip()]
            current["keys"][key] = last_key
            current["end"] = i + 1

    def values(self):
        return {name: {k: v[2] for k, v in s["keys"].items()} for name, s in self.sections.items()}

    def text(self):
        return (BOM if self.bom else "") + "".join(self.lines)

    def _splice(self, start, end, new_lines):
        self.lines[start:end] = new_lines
        self._parse()

    def _ending(self):
        if self.lines and not self.lines[-1].endswith("\n"):
            self.lines[-1] += self.newline

    def set(self, section, key, value):
        s = self.sections.get(section)
        if s is None:
            self._ending()
            gap = [self.newline] if self.lines and self.lines[-1].strip() else []
            self._splice(len(self.lines), len(self.lines),
                         gap + ["[%s]%s" % (section, self.newline), "%s = %s%s" % (key, value, self.newline)])
            return
        entry = s["keys"].get(key)
        if entry is None:
            at = s["end"]
            if at == len(self.lines):
                self._ending()
            self._splice(at, at, ["%s = %s%s" % (key, value, self.newline)])
            return
        first, end, old = entry
        if old == value and end == first + 1:
            return
        raw = self.lines[first]
        body = raw.rstrip("\r\n")
        ending = raw[len(body):] or (self.newline if end < len(self.lines) else "")
        cut = _delimiter(body) + 1
        while cut < len(body) and body[cut] in " \t":
            cut += 1
        self._splice(first, end, [body[:cut] + value + ending])

    def remove(self, section, key):
        entry = self.sections.get(section, {}).get("keys", {}).get(key)
        if entry is not None:
            self._splice(entry[0], entry[1], [])

    def remove_section(self, section):
        s = self.sections.get(section)
        if s is None:
            return
        end = s["end"]
        # One blank line after it goes too, so the sections around it keep their spacing.
        if end < len(self.lines) and not self.lines[end].strip():
            end += 1
        self._splice(s["head"], end, [])


def load(path):
    """The file as an IniText; a missing file is an empty one."""
    path = Path(path)
    try:
        data = read_regular(path, MAX_SIZE)
    except FileNotFoundError:
        return IniText("", path.name)
    except OSError as e:
        raise Refusal("%s could not be read (%s)." % (path.name, e.strerror or e))
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        raise Refusal("%s could not be read (it is not UTF-8 text)." % path.name)
    return IniText(text, path.name)


def read(path):
    """{section: {key: value}}; a missing file is empty."""
    return load(path).values()


def save(path, ini):
    """Write the edited file in one step; the caller holds the lock that covers it."""
    atomic.write_bytes(path, ini.text().encode("utf-8"), locked=True)
