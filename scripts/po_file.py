"""Reading and writing gettext PO files: the entries of a template or a language, enough for our checks
and the pseudo-language (obsolete entries are skipped; the header is the entry whose msgid is empty)."""

import re
from dataclasses import dataclass, field

ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "r": "\r", "a": "\a", "b": "\b", "f": "\f", "v": "\v"}
PLACEHOLDER = re.compile(r"\{([a-z_][a-z0-9_]*)\}")


@dataclass
class Entry:
    msgid: str = ""
    msgctxt: str | None = None
    msgid_plural: str | None = None
    msgstr: list = field(default_factory=list)
    flags: set = field(default_factory=set)
    comments: list = field(default_factory=list)  # every "#" line, as written
    line: int = 0

    @property
    def key(self):
        return (self.msgctxt, self.msgid)


class PoError(ValueError):
    pass


def unquote(text, line):
    if len(text) < 2 or text[0] != '"' or text[-1] != '"':
        raise PoError("line %d: a string is not in double quotes" % line)
    out, i, body = [], 0, text[1:-1]
    while i < len(body):
        c = body[i]
        if c == "\\":
            if i + 1 >= len(body) or body[i + 1] not in ESCAPES:
                raise PoError("line %d: an unknown escape in a string" % line)
            out.append(ESCAPES[body[i + 1]])
            i += 2
        elif c == '"':
            raise PoError("line %d: a bare double quote in a string" % line)
        else:
            out.append(c)
            i += 1
    return "".join(out)


def parse(text):
    """The entries of a PO file's text, in order; a PoError names the line of what cannot be read."""
    entries, entry, target = [], None, None

    def finish():
        nonlocal entry, target
        if entry is not None:
            if not entry.msgstr and entry.msgid_plural is None:
                raise PoError("line %d: an entry without msgstr" % entry.line)
            entries.append(entry)
        entry, target = None, None

    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.strip()
        if not line:
            finish()
            continue
        if line.startswith("#~"):
            continue
        if line.startswith("#"):
            if entry is not None and target is not None and target[0] != "comment":
                finish()
            if entry is None:
                entry = Entry(line=number)
            target = ("comment",)
            if line.startswith("#,"):
                entry.flags.update(f.strip() for f in line[2:].split(",") if f.strip())
            entry.comments.append(line)
            continue
        match = re.match(r"(msgctxt|msgid_plural|msgid|msgstr(?:\[(\d+)\])?)\s+(\".*\")$", line)
        if match:
            keyword, index, value = match.group(1), match.group(2), unquote(match.group(3), number)
            if keyword in ("msgctxt", "msgid") and entry is not None and target is not None and target[0] == "msgstr":
                finish()
            if entry is None:
                entry = Entry(line=number)
            if keyword == "msgctxt":
                entry.msgctxt = value
            elif keyword == "msgid":
                entry.msgid = value
            elif keyword == "msgid_plural":
                entry.msgid_plural = value
            else:
                slot = int(index) if index is not None else 0
                if slot != len(entry.msgstr):
                    raise PoError("line %d: msgstr[%d] out of order" % (number, slot))
                entry.msgstr.append(value)
                target = ("msgstr", slot)
                continue
            target = (keyword,)
            continue
        if line.startswith('"') and target is not None and target[0] != "comment":
            value = unquote(line, number)
            if target[0] == "msgstr":
                entry.msgstr[target[1]] += value
            elif target[0] == "msgctxt":
                entry.msgctxt += value
            elif target[0] == "msgid":
                entry.msgid += value
            else:
                entry.msgid_plural += value
            continue
        raise PoError("line %d: cannot read %r" % (number, raw[:40]))
    finish()
    return entries


def messages(entries):
    """The entries without the header."""
    return [e for e in entries if not (e.msgid == "" and e.msgctxt is None)]


def header(entries):
    for e in entries:
        if e.msgid == "" and e.msgctxt is None:
            return dict(line.split(":", 1) for line in e.msgstr[0].splitlines() if ":" in line)
    return {}


def placeholders(text):
    """The names of a text's placeholders, as a sorted list with repeats."""
    return sorted(PLACEHOLDER.findall(text))


def quote(text):
    out = text.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t").replace("\r", "\\r")
    lines = out.split("\n")
    if len(lines) == 1:
        return '"%s"' % out
    parts = [p + "\\n" for p in lines[:-1]] + ([lines[-1]] if lines[-1] else [])
    return '""\n' + "\n".join('"%s"' % p for p in parts)


def write(entries):
    """PO text for entries (comments kept as given)."""
    blocks = []
    for e in entries:
        lines = list(e.comments)
        if e.msgctxt is not None:
            lines.append("msgctxt " + quote(e.msgctxt))
        lines.append("msgid " + quote(e.msgid))
        if e.msgid_plural is not None:
            lines.append("msgid_plural " + quote(e.msgid_plural))
            lines += ["msgstr[%d] %s" % (i, quote(s)) for i, s in enumerate(e.msgstr)]
        else:
            lines.append("msgstr " + quote(e.msgstr[0] if e.msgstr else ""))
        blocks.append("\n".join(lines))
    return "\n\n".join(blocks) + "\n"
