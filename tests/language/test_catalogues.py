"""The catalogues of po/ against the code and against each other, and the checks that keep them so."""

import math
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "scripts"))
import languages  # noqa: E402
import po_file  # noqa: E402
import pseudo_language  # noqa: E402

HEADER = ('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n'
          '"Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\\n"\n\n')
TEMPLATE = ('msgid "Licence"\nmsgstr ""\n\n'
            'msgid "In {folder}."\nmsgstr ""\n\n'
            'msgctxt "menu"\nmsgid "Open"\nmsgstr ""\n\n'
            'msgid "{count} game"\nmsgid_plural "{count} games"\nmsgstr[0] ""\nmsgstr[1] ""\n')
WHOLE = ('msgid "Licence"\nmsgstr "Licencja"\n\n'
         'msgid "In {folder}."\nmsgstr "W folderze {folder}."\n\n'
         'msgctxt "menu"\nmsgid "Open"\nmsgstr "Otwórz"\n\n'
         'msgid "{count} game"\nmsgid_plural "{count} games"\n'
         'msgstr[0] "{count} gra"\nmsgstr[1] "{count} gry"\nmsgstr[2] "{count} gier"\n')


def problems(text, header=HEADER):
    return languages.catalogue_problems("pl", po_file.parse(TEMPLATE), po_file.parse(header + text))


class TheShippedCatalogues(unittest.TestCase):
    def test_the_template_is_the_one_the_code_makes(self):
        self.assertEqual(languages.template_problems(languages.extract_template(),
                                                     languages.TEMPLATE.read_text(encoding="utf-8")), [])

    def test_every_language_and_glossary_is_whole(self):
        self.assertEqual(languages.all_problems(), [])

    def test_every_language_of_the_list_has_its_plural_rule(self):
        self.assertEqual(sorted(languages.languages()), sorted(languages.PLURAL_FORMS))


class TheTemplateCheck(unittest.TestCase):
    def tree(self, files):
        root = Path(tempfile.mkdtemp())
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text, encoding="utf-8")
        return root

    def test_finds_a_text_the_template_lacks_or_no_longer_needs(self):
        old = languages.extract_template(self.tree({"src/a.cpp": 'f() { tr(state, "Licence"); }\n'}))
        new = languages.extract_template(self.tree({"src/a.cpp": 'f() { tr(state, "Credits"); }\n'}))
        self.assertEqual(languages.template_problems(new, old),
                         ["The code has a text the template lacks: 'Credits'.",
                          "The template has a text the code no longer has: 'Licence'."])
        self.assertEqual(languages.template_problems(old, old), [])

    def test_reads_each_text_function_and_nothing_else(self):
        code = ('void f(const LauncherState& s, int n) {\n'
                '  tr(s, "plain");\n  trc(s, "menu", "with context");\n'
                '  trn(s, "{count} game", "{count} games", n);\n'
                '  const char* kept = markText("in a table");\n'
                '  drawButton(s, "Not marked", 0);\n  gettext("nor this");\n}\n')
        entries = po_file.messages(po_file.parse(languages.extract_template(self.tree({"src/a.cpp": code}))))
        self.assertEqual([(e.msgctxt, e.msgid, e.msgid_plural) for e in entries],
                         [(None, "plain", None), ("menu", "with context", None),
                          (None, "{count} game", "{count} games"), (None, "in a table", None)])

    def test_finds_texts_that_cannot_be_translated_well(self):
        entries = po_file.parse('msgid "Build##go"\nmsgstr ""\n\n'
                                'msgid "{count} game"\nmsgid_plural "games"\nmsgstr[0] ""\nmsgstr[1] ""\n\n'
                                'msgid "Fine {name}"\nmsgstr ""\n')
        self.assertEqual(languages.source_problems(entries),
                         ["'Build##go' carries a GUI id: translate the text alone and add the id after it.",
                          "'{count} game' and its plural have different placeholders."])


class TheLanguageCheck(unittest.TestCase):
    def test_a_whole_catalogue_has_no_problem(self):
        self.assertEqual(problems(WHOLE), [])

    def test_each_fault_is_named(self):
        cases = [
            ("a message missing", WHOLE.replace('msgid "Licence"\nmsgstr "Licencja"\n\n', ""),
             ["pl: 'Licence' is missing."]),
            ("a context dropped", WHOLE.replace('msgctxt "menu"\n', ""),
             ["pl: 'Open' is missing.", "pl: 'Open' is not in the template (run scripts/languages.py update)."]),
            ("fuzzy", WHOLE.replace('msgid "Licence"', '#, fuzzy\nmsgid "Licence"'), ["pl: 'Licence' is marked fuzzy."]),
            ("untranslated", WHOLE.replace('"Licencja"', '""'), ["pl: 'Licence' is not translated."]),
            ("a placeholder renamed", WHOLE.replace("W folderze {folder}", "W folderze {folde}"),
             ["pl: 'In {folder}.' has the placeholders ['folde'], not ['folder']."]),
            ("a placeholder dropped", WHOLE.replace("{count} gier", "wiele gier"),
             ["pl: '{count} game [2]' has the placeholders [], not ['count']."]),
            ("a plural form short", WHOLE.replace('msgstr[2] "{count} gier"\n', ""),
             ["pl: '{count} game' has 2 plural forms, not 3."]),
            ("a plural made singular",
             WHOLE[:WHOLE.index('msgid "{count} game"')] + 'msgid "{count} game"\nmsgstr "{count} gra"\n',
             ["pl: '{count} game' is not plural as the template's is, or is where it is not."]),
            ("an extra message", WHOLE + '\nmsgid "Gone"\nmsgstr "Nie ma"\n',
             ["pl: 'Gone' is not in the template (run scripts/languages.py update)."]),
        ]
        for what, text, expected in cases:
            with self.subTest(what):
                self.assertEqual(problems(text), expected)

    def test_the_plural_rule_is_the_languages_own(self):
        wrong = HEADER.replace("nplurals=3; plural=(n==1 ? 0", "nplurals=3; plural=(n!=1 ? 0")
        self.assertEqual(problems(WHOLE, wrong)[0][:30], "pl: the plural rule is 'nplura")
        self.assertEqual(len(problems(WHOLE, wrong)), 1)

    def test_msgfmt_check_is_heard(self):
        folder = Path(tempfile.mkdtemp())
        bad = folder / "bad.po"
        bad.write_text(HEADER + 'msgid "Two lines\\n"\nmsgstr "Eine Zeile"\n', encoding="utf-8")
        said = languages.compile_problems(bad)
        self.assertTrue(any("\\n" in line or "newline" in line for line in said), said)
        good = folder / "good.po"
        good.write_text(HEADER.replace('"Content-Type', '"Language: pl\\n"\n"PO-Revision-Date: 2025-01-01 00:00+0000\\n"\n'
                                       '"Last-Translator: x\\n"\n"Language-Team: x\\n"\n"MIME-Version: 1.0\\n"\n'
                                       '"Content-Transfer-Encoding: 8bit\\n"\n"Project-Id-Version: x\\n"\n'
                                       '"Content-Type') + WHOLE, encoding="utf-8")
        self.assertEqual(languages.compile_problems(good), [])

    def test_a_glossary_names_every_word(self):
        entries = po_file.parse('msgid "build"\nmsgstr "kompilacja"\n\nmsgid "engine"\nmsgstr ""\n')
        missing = languages.glossary_problems("pl", entries)
        self.assertIn("pl: the glossary does not say how to write 'engine'.", missing)
        self.assertIn("pl: the glossary does not say how to write 'library'.", missing)
        self.assertNotIn("pl: the glossary does not say how to write 'build'.", missing)


class ThePoReader(unittest.TestCase):
    def test_reads_and_writes_the_shipped_files_unchanged(self):
        for path in sorted((REPO / "po").glob("*.po")) + sorted((REPO / "po" / "glossary").glob("*.po")):
            with self.subTest(path.name):
                entries = po_file.parse(path.read_text(encoding="utf-8"))
                self.assertEqual(po_file.parse(po_file.write(entries)), entries)

    def test_reads_escapes_continuations_and_plurals(self):
        e = po_file.messages(po_file.parse('#. note\n#, fuzzy\nmsgid ""\n"a \\"b\\"\\n"\n"c\\\\d"\n'
                                           'msgid_plural "many"\nmsgstr[0] "x"\nmsgstr[1] ""\n"y"\n'))[0]
        self.assertEqual((e.msgid, e.msgid_plural, e.msgstr, e.flags), ('a "b"\nc\\d', "many", ["x", "y"], {"fuzzy"}))

    def test_says_which_line_it_cannot_read(self):
        cases = [('msgid "a\nmsgstr ""\n', "line 1"), ('msgid "a"\nmsgstr "\\q"\n', "line 2"),
                 ('msgid "a"\nmsgstr[1] "b"\n', "line 2"), ('msgid "a"\n\nmsgid "b"\nmsgstr ""\n', "line 1"),
                 ('msgid "a"\nmsgstr "b"\nnonsense\n', "line 3")]
        for text, where in cases:
            with self.subTest(text):
                with self.assertRaises(po_file.PoError) as caught:
                    po_file.parse(text)
                self.assertIn(where, str(caught.exception))


class ThePseudoLanguage(unittest.TestCase):
    def test_each_text_is_bracketed_accented_and_longer(self):
        for text in ["Licence", "A", "Follow the system",
                     "Game titles and art belong to their owners. This project is not affiliated with them."]:
            with self.subTest(text):
                p = pseudo_language.pseudo_text(text)
                self.assertTrue(p.startswith("[") and p.endswith("]"), p)
                self.assertGreaterEqual(len(p), math.ceil(len(text) * 1.4))
                self.assertFalse(set(p) & set("aceginorsuyz"), "every letter that has an accented form takes it")

    def test_placeholders_stay_as_they_are(self):
        p = pseudo_language.pseudo_text("In {folder}, because {launcher_folder} cannot be written to.")
        self.assertEqual(po_file.placeholders(p), ["folder", "launcher_folder"])

    def test_the_catalogue_has_every_message_of_the_template(self):
        entries = po_file.parse(pseudo_language.pseudo_catalogue(TEMPLATE))
        self.assertEqual([e.key for e in po_file.messages(entries)], [e.key for e in po_file.messages(po_file.parse(TEMPLATE))])
        plural = po_file.messages(entries)[-1]
        self.assertEqual(plural.msgstr, [pseudo_language.pseudo_text("{count} game"),
                                         pseudo_language.pseudo_text("{count} games")])
        with tempfile.TemporaryDirectory() as scratch:
            path = Path(scratch) / "pseudo.po"
            path.write_text(pseudo_language.pseudo_catalogue(languages.TEMPLATE.read_text(encoding="utf-8")),
                            encoding="utf-8")
            self.assertEqual(languages.compile_problems(path), [])
            done = subprocess.run(["msgfmt", "--statistics", "-o", "/dev/null", str(path)], capture_output=True,
                                  text=True)
            self.assertNotIn("untranslated", done.stderr)


if __name__ == "__main__":
    unittest.main()
