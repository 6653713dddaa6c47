#!/usr/bin/env python3
"""The pseudo-language: every text of the template in brackets, its letters accented and its length
grown by 40 %, with its placeholders kept, so layouts meet longer texts and a text drawn without the
catalogue shows at once (no brackets).

usage: pseudo_language.py TEMPLATE.pot OUT.po"""

import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import po_file  # noqa: E402

# Accented forms from Latin-1 and Latin Extended-A, which every main face draws.
ACCENTED = dict(zip(
    "aceginorsuyzACEGINORSUYZdhjkltwDHJKLTW",
    "áçéĝîñöŕšûýžÅÇÉĜÎÑÖŔŠÛÝŽďĥĵķļţŵĎĤĴĶĻŢŴ"))
OPEN, CLOSE = "[", "]"
GROWTH = 0.4
FILLER = "~"


def pseudo_text(text):
    """The text in brackets, accented, at least 40 % longer (brackets counted); placeholders stay."""
    out, at = [], 0
    for match in po_file.PLACEHOLDER.finditer(text):
        out.append("".join(ACCENTED.get(c, c) for c in text[at:match.start()]))
        out.append(match.group(0))
        at = match.end()
    out.append("".join(ACCENTED.get(c, c) for c in text[at:]))
    body = "".join(out)
    # The filler is words of its own, so long texts still wrap.
    missing = math.ceil(len(text) * (1 + GROWTH)) - len(text) - len(OPEN) - len(CLOSE)
    pad = ""
    while len(pad) < missing:
        pad += " " + FILLER * min(5, max(missing - len(pad) - 1, 1))
    return OPEN + body + pad + CLOSE


def pseudo_catalogue(template_text):
    entries = po_file.parse(template_text)
    head = po_file.Entry(msgid="", msgstr=[
        "Project-Id-Version: Korvane\nPO-Revision-Date: 2025-12-30 12:00+0000\n"
        "Last-Translator: scripts/pseudo_language.py\nLanguage-Team: none\nLanguage: pseudo\nMIME-Version: 1.0\n"
        "Content-Type: text/plain; charset=UTF-8\nContent-Transfer-Encoding: 8bit\n"
        "Plural-Forms: nplurals=2; plural=(n != 1);\n"])
    out = [head]
    for e in po_file.messages(entries):
        forms = [e.msgid] if e.msgid_plural is None else [e.msgid, e.msgid_plural]
        out.append(po_file.Entry(msgid=e.msgid, msgctxt=e.msgctxt, msgid_plural=e.msgid_plural,
                                 msgstr=[pseudo_text(f) for f in forms]))
    return po_file.write(out)


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    Path(argv[2]).write_text(pseudo_catalogue(Path(argv[1]).read_text(encoding="utf-8")), encoding="utf-8")


if __name__ == "__main__":
    main(sys.argv)
