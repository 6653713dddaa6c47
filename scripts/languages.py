#!/usr/bin/env python3
"""The message catalogues of po/: the template extracted from the code, each language kept in step
with it, and the checks that keep them whole.

usage: languages.py template    write po/korvane.pot from the code
       languages.py update      the template, then every language merged with it (new texts untranslated)
       languages.py check       every check; each problem on a line, exit status 1 when there is one"""

import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import po_file  # noqa: E402

REPO = Path(__file__).resolve().parent.parent
PO = REPO / "po"
TEMPLATE = PO / "korvane.pot"
GLOSSARY = PO / "glossary"
# The text functions of src/language/texts.h, with where their texts sit.
KEYWORDS = ("tr:2", "trc:2c,3", "trn:2,3", "markText:1")
# The words the launcher repeats, which each glossary fixes.
GLOSSARY_TERMS = ("build", "to build", "build kit", "engine", "game files", "library", "Settings")
# Each language's plural rule, as its catalogue's header must give it.
PLURAL_FORMS = {
    "de": "nplurals=2; plural=(n != 1);",
    "fr": "nplurals=2; plural=(n > 1);",
    "es": "nplurals=2; plural=(n != 1);",
    "pt_BR": "nplurals=2; plural=(n > 1);",
    "ru": "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
    "pl": "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
    "ja": "nplurals=1; plural=0;",
    "zh_CN": "nplurals=1; plural=0;",
    "ko": "nplurals=1; plural=0;",
}


def languages():
    """The codes po/LINGUAS lists, in its order."""
    return [w for line in (PO / "LINGUAS").read_text().splitlines() for w in line.split("#")[0].split()]


def sources(root=REPO):
    """The C++ files whose texts the template holds, in a fixed order."""
    return sorted(p.relative_to(root).as_posix() for p in (root / "src").rglob("*") if p.suffix in (".cpp", ".h"))


def run(args, what):
    done = subprocess.run(args, capture_output=True, text=True, encoding="utf-8")
    if done.returncode != 0:
        raise RuntimeError("%s failed: %s" % (what, (done.stderr or done.stdout).strip()))
    return done.stdout


def extract_template(root=REPO):
    """The template xgettext makes from the code under root, as text."""
    keywords = ["--keyword="] + ["--keyword=" + k for k in KEYWORDS]
    args = ["xgettext", "--language=C++", "--from-code=UTF-8", "--add-comments=TRANSLATORS:", "--no-wrap",
            "--add-location=file", "--package-name=Korvane", "--msgid-bugs-address=",
            "--copyright-holder=the Korvane contributors", "--output=-"] + keywords
    with tempfile.TemporaryDirectory() as scratch:
        listing = Path(scratch) / "files"
        listing.write_text("\n".join(sources(root)) + "\n")
        return run_in(root, args + ["--files-from=" + str(listing)], "xgettext")


def run_in(folder, args, what):
    done = subprocess.run(args, capture_output=True, text=True, encoding="utf-8", cwd=folder)
    if done.returncode != 0:
        raise RuntimeError("%s failed: %s" % (what, (done.stderr or done.stdout).strip()))
    return done.stdout


def without_date(template_text):
    return re.sub(r'^"POT-Creation-Date: [^"]*"\n', "", template_text, flags=re.MULTILINE)


def template_problems(code_template, stored_template):
    """What differs between the template made from the code and po/korvane.pot, as sentences."""
    if without_date(code_template) == without_date(stored_template):
        return []
    made = {e.key for e in po_file.messages(po_file.parse(code_template))}
    kept = {e.key for e in po_file.messages(po_file.parse(stored_template))}
    problems = ["The code has a text the template lacks: %r." % k[1] for k in sorted(made - kept, key=str)]
    problems += ["The template has a text the code no longer has: %r." % k[1] for k in sorted(kept - made, key=str)]
    return problems or ["The template is not the one the code makes (comments or order differ): run "
                        "scripts/languages.py template."]


def source_problems(template_entries):
    """Texts of the code that cannot be translated well."""
    problems = []
    for e in po_file.messages(template_entries):
        if "##" in e.msgid:
            problems.append("%r carries a GUI id: translate the text alone and add the id after it." % e.msgid)
        if e.msgid_plural is not None and po_file.placeholders(e.msgid) != po_file.placeholders(e.msgid_plural):
            problems.append("%r and its plural have different placeholders." % e.msgid)
    return problems


def catalogue_problems(language, template_entries, entries):
    """What keeps a language's catalogue from being whole, as sentences."""
    problems = []
    want = PLURAL_FORMS.get(language)
    got = po_file.header(entries).get("Plural-Forms", "").strip()
    if want and got != want:
        problems.append("%s: the plural rule is %r, not %r." % (language, got, want))
    forms = int(re.search(r"nplurals=(\d+)", want or got or "nplurals=2").group(1))
    have = {e.key: e for e in po_file.messages(entries)}
    needed = {e.key: e for e in po_file.messages(template_entries)}
    for key, source in needed.items():
        e = have.get(key)
        if e is None:
            problems.append("%s: %r is missing." % (language, key[1]))
            continue
        if "fuzzy" in e.flags:
            problems.append("%s: %r is marked fuzzy." % (language, key[1]))
        if (e.msgid_plural is None) != (source.msgid_plural is None):
            problems.append("%s: %r is not plural as the template's is, or is where it is not." % (language, key[1]))
            continue
        if source.msgid_plural is not None and len(e.msgstr) != forms:
            problems.append("%s: %r has %d plural forms, not %d." % (language, key[1], len(e.msgstr), forms))
        wanted = po_file.placeholders(source.msgid_plural if source.msgid_plural is not None else source.msgid)
        for i, text in enumerate(e.msgstr):
            if not text:
                problems.append("%s: %r is not translated." % (language, key[1]))
            elif po_file.placeholders(text) != wanted:
                problems.append("%s: %r has the placeholders %s, not %s." % (
                    language, key[1] + ("" if len(e.msgstr) == 1 else " [%d]" % i),
                    po_file.placeholders(text), wanted))
    for key in have.keys() - needed.keys():
        problems.append("%s: %r is not in the template (run scripts/languages.py update)." % (language, key[1]))
    return problems


def glossary_problems(language, entries):
    problems = []
    have = {e.msgid: e for e in po_file.messages(entries)}
    for term in GLOSSARY_TERMS:
        e = have.get(term)
        if e is None or not e.msgstr or not e.msgstr[0].strip():
            problems.append("%s: the glossary does not say how to write %r." % (language, term))
    return problems


def compile_problems(path):
    """What msgfmt --check says of a PO file, its warnings included."""
    done = subprocess.run(["msgfmt", "--check", "--output-file=" + os.devnull, str(path)],
                          capture_output=True, text=True)
    said = [line for line in done.stderr.splitlines() if line.strip()]
    return said or ([] if done.returncode == 0 else ["msgfmt could not compile %s." % path])


def all_problems():
    problems = template_problems(extract_template(), TEMPLATE.read_text(encoding="utf-8"))
    template = po_file.parse(TEMPLATE.read_text(encoding="utf-8"))
    problems += source_problems(template)
    for language in languages():
        path = PO / (language + ".po")
        if not path.is_file():
            problems.append("%s: po/LINGUAS names it, but there is no %s." % (language, path.name))
            continue
        problems += compile_problems(path)
        problems += catalogue_problems(language, template, po_file.parse(path.read_text(encoding="utf-8")))
        glossary = GLOSSARY / (language + ".po")
        if not glossary.is_file():
            problems.append("%s: there is no glossary %s." % (language, glossary.relative_to(REPO)))
        else:
            problems += compile_problems(glossary)
            problems += glossary_problems(language, po_file.parse(glossary.read_text(encoding="utf-8")))
    return problems


def main(argv):
    command = argv[1] if len(argv) == 2 else ""
    if command in ("template", "update"):
        TEMPLATE.write_text(extract_template(), encoding="utf-8")
    if command == "update":
        for language in languages():
            run(["msgmerge", "--quiet", "--update", "--backup=none", "--no-wrap", str(PO / (language + ".po")),
                 str(TEMPLATE)], "msgmerge")
    elif command == "check":
        problems = all_problems()
        for p in problems:
            print(p)
        sys.exit(1 if problems else 0)
    elif command != "template":
        sys.exit(__doc__.strip().split("\n\n")[-1])


if __name__ == "__main__":
    main(sys.argv)
