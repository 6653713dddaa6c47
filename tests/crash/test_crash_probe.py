"""A program that crashes with the launcher's crash handler installed writes a
report naming its build, the fault and a backtrace of addresses, which
scripts/read_crash_report.py turns into the crashing function and its callers."""
import os
import subprocess
import sys
import tempfile
import unittest

from tests.cli.launcher_run import SOURCE, WINE, as_launcher_sees_it

PROBE = os.environ.get("KV_CRASH_PROBE", "")
sys.path.insert(0, os.path.join(SOURCE, "scripts"))
import read_crash_report  # noqa: E402

# How the probe crashes, what the report calls it, and the first function of the
# program it names (an abort faults inside the C library, which called it).
CASES = [("write", "SIGSEGV", "exception 0xc0000005", "writeThroughNull"),
         ("abort", "SIGABRT", None, "crashBy")]


@unittest.skipUnless(PROBE, "needs the crash probe (KV_CRASH_PROBE)")
class CrashProbeTest(unittest.TestCase):
    def crash(self, how):
        folder = tempfile.mkdtemp()
        logs = os.path.join(folder, "logs")
        command = ([WINE] if WINE else []) + [PROBE, as_launcher_sees_it(logs) + ("\\" if WINE else "/"), how]
        done = subprocess.run(command, capture_output=True, timeout=120, stdin=subprocess.DEVNULL)
        if done.returncode == 77:
            self.skipTest("this build reports no crash (a sanitizer's own report is kept)")
        self.assertNotEqual(done.returncode, 0)
        names = os.listdir(logs) if os.path.isdir(logs) else []
        self.assertEqual(len(names), 1, names)
        self.assertRegex(names[0], r"\Alauncher-crash-\d{12}\.txt\Z")
        with open(os.path.join(logs, names[0]), encoding="utf-8") as f:
            return f.read()

    def test_a_crash_is_reported_and_read_back_to_its_function(self):
        for how, linux_cause, windows_cause, function in CASES:
            cause = windows_cause if WINE else linux_cause
            if cause is None:
                continue
            with self.subTest(how):
                text = self.crash(how)
                facts, fault, frames = read_crash_report.read_report(text)
                self.assertEqual(facts["program"], os.path.basename(PROBE))
                self.assertEqual(facts["platform"], "windows-x64" if WINE else "linux-x64")
                self.assertEqual(facts["cause"], cause)
                self.assertEqual(facts["build id"], read_crash_report.identify(PROBE)["id"])
                # The backtrace starts at the fault.
                self.assertEqual(frames[0][0], fault[0])
                if how == "write":
                    self.assertEqual(facts["accessed address"], "0x" + "0" * 16)
                    self.assertIsNotNone(fault[1], "the fault is not inside the program")
                named = read_crash_report.symbolize(text, PROBE)
                first = next(l for l in named.splitlines()[1:] if l.startswith("#") and "outside the program" not in l)
                self.assertIn(function, first, named)
                self.assertIn("crash_probe.cpp:", named)
                self.assertIn(" main ", named.replace("main(", "main ("))

    def test_another_build_is_refused(self):
        text = self.crash("write").replace("build id: ", "build id: 00")
        with self.assertRaises(read_crash_report.Unreadable) as refused:
            read_crash_report.symbolize(text, PROBE)
        self.assertIn("another release", str(refused.exception))


if __name__ == "__main__":
    unittest.main()
