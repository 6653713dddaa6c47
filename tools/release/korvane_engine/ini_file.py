"""Small INI files shared with other programs: read as {section: {key: value}}, and edited
one value at a time so that every other line, comment and section stays byte for byte."""

import contextlib
import re
from pathlib import Path

from . import atomic
from .locking import FileLock
from .output import Refusal
from .regular_file import read_regular

BOM = "\ufeff"
MAX_SIZE = 4 * 1024 * 1024
COMMENT = ("#", ";")
BLANKS = " \t"
# Only these end a line; form feeds, U+2028 and the like are characters of a value or comment.
_LINE = re.compile(r"[^\r\n]*(?:\r\n|\r|\n)|[^\r\n]+\Z")


def split_lines(text):
    return _LINE.findall(text)


def fold(name):
    """Section and key names compare without ASCII case, as the Windows INI functions do."""
    return name.encode("utf-8", "surrogatepass").lower().decode("utf-8", "surrogatepass")


def _delimiter(line):
    """Index of the first "=" or ":" of a key line, or -1."""
    found = [i for i in (line.find("="), line.find(":")) if i >= 0]
    return min(found) if found else -1


class IniText:
    """The file's lines as they are, with the spans of its sections and keys."""

    def __init__(self, text, name="the file", original=None):
        self.name = name
        self.original = original  # the file's bytes as read; None when there was no file
        self.bom = text.startswith(BOM)
        if self.bom:
            text = text[1:]
        self.lines = split_lines(text)
        first = self.lines[0] if self.lines else ""
        self.newline = first[len(first.rstrip("\r\n")):] or "\n"
        self._parse()

    def _fail(self, number, what):
        raise Refusal("%s could not be read (line %d %s)." % (self.name, number + 1, what))

    def _parse(self):
        # sections: folded name -> {"head": line index, "end": index after its last key line,
        # "keys": {folded key: [first, end, value, indent of the key line]}}
        self.sections = {}
        current = None
        last_key = None
        for i, raw in enumerate(self.lines):
            line = raw.rstrip("\r\n")
            body = line.lstrip(BLANKS)
            indent = len(line) - len(body)
            if not line.strip() or body.startswith(COMMENT):
                last_key = None
                continue
            # A line indented deeper than its key continues that key's value; one at the same
            # depth is a key of its own.
            if last_key is not None and indent > last_key[3]:
                last_key[1] = i + 1
                last_key[2] += "\n" + body.rstrip(BLANKS)
                current["end"] = i + 1
                continue
            if body.startswith("["):
                close = body.rfind("]")
                if close < 0:
                    self._fail(i, "opens a section without closing it")
                name = fold(body[1:close].strip(BLANKS))
                if name in self.sections:
                    self._fail(i, "repeats the section [%s]" % body[1:close].strip(BLANKS))
                current = {"head": i, "end": i + 1, "keys": {}}
                self.sections[name] = current
                last_key = None
                continue
            if current is None:
                self._fail(i, "is outside any section")
            cut = _delimiter(line)
            key = line[:cut].strip(BLANKS) if cut > 0 else ""
            if not key:
                self._fail(i, "is not key = value")
            if fold(key) in current["keys"]:
                self._fail(i, "repeats the key %s" % key)
            last_key = [i, i + 1, line[cut + 1:].strip(BLANKS), indent]
            current["keys"][fold(key)] = last_key
            current["end"] = i + 1

    def values(self):
        """{section: {key: value}}, names folded."""
        return {name: {k: v[2] for k, v in s["keys"].items()} for name, s in self.sections.items()}

    def text(self):
        return (BOM if self.bom else "") + "".join(self.lines)

    def data(self):
        return self.text().encode("utf-8")

    def changed(self):
        return self.data() != (self.original or b"")

    def _splice(self, start, end, new_lines):
        self.lines[start:end] = new_lines
        self._parse()

    def _ending(self):
        if self.lines and not self.lines[-1].endswith(("\n", "\r")):
            self.lines[-1] += self.newline

    def set(self, section, key, value):
        s = self.sections.get(fold(section))
        if s is None:
            self._ending()
            gap = [self.newline] if self.lines and self.lines[-1].strip() else []
            self._splice(len(self.lines), len(self.lines),
                         gap + ["[%s]%s" % (section, self.newline), "%s = %s%s" % (key, value, self.newline)])
            return
        entry = s["keys"].get(fold(key))
        if entry is None:
            at = s["end"]
            if at == len(self.lines):
                self._ending()
            self._splice(at, at, ["%s = %s%s" % (key, value, self.newline)])
            return
        first, end, old, _indent = entry
        if old == value and end == first + 1:
            return
        raw = self.lines[first]
        body = raw.rstrip("\r\n")
        ending = raw[len(body):] or (self.newline if end < len(self.lines) else "")
        cut = _delimiter(body) + 1
        while cut < len(body) and body[cut] in BLANKS:
            cut += 1
        self._splice(first, end, [body[:cut] + value + ending])

    def remove(self, section, key):
        entry = self.sections.get(fold(section), {}).get("keys", {}).get(fold(key))
        if entry is not None:
            self._splice(entry[0], entry[1], [])

    def remove_section(self, section):
        s = self.sections.get(fold(section))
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
    return IniText(text, path.name, data)


def read(path):
    """{section: {key: value}}; a missing file is empty."""
    return load(path).values()


@contextlib.contextmanager
def locked(paths, lock_name):
    """Holds the locks that cover writes of paths: one lock_name in each folder where their
    temporary files and renames happen (a link's target folder), taken in one order."""
    folders = sorted({atomic.target_of(p).parent for p in paths}, key=str)
    with contextlib.ExitStack() as stack:
        for folder in folders:
            folder.mkdir(parents=True, exist_ok=True)
            stack.enter_context(FileLock(folder / lock_name))
        yield


def save(changes):
    """Write the changed ones of [(path, IniText)] as one change: all of them or, when one
    cannot be written, none. The caller holds locked() of every path."""
    atomic.write_together([(path, ini.data(), ini.original) for path, ini in changes if ini.changed()])
