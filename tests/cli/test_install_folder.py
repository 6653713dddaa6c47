"""Where the launcher keeps its library: beside itself when it may write there
(a portable install), in the user's own folder when its folder is read-only
(a system-wide install such as C:\\Program Files)."""
import contextlib
import os
import shutil
import subprocess
import tempfile
import unittest

from tests.cli.launcher_run import LAUNCHER, WINE, FakeEngine, as_launcher_sees_it, run_launcher


def wine_output(*command):
    return subprocess.run([WINE] + list(command), capture_output=True, text=True, check=True).stdout.strip()


@contextlib.contextmanager
def read_only(folder):
    """The folder made unwritable for this user; for root, whom permissions do
    not stop, through the immutable attribute."""
    os.chmod(folder, 0o555)
    immutable = os.geteuid() == 0
    try:
        if immutable and subprocess.run(["chattr", "+i", folder], capture_output=True).returncode != 0:
            raise unittest.SkipTest("this file system cannot make a folder read-only for root")
        yield
    finally:
        if immutable:
            subprocess.run(["chattr", "-i", folder], capture_output=True)
        os.chmod(folder, 0o755)


class InstallFolder(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.install = os.path.join(self.folder, "Program Files", "Korvane")
        os.makedirs(self.install)
        self.program = os.path.join(self.install, os.path.basename(LAUNCHER))
        shutil.copy(LAUNCHER, self.program)
        self.user = os.path.join(self.folder, "user")
        os.makedirs(self.user)
        # Where the user's own application data lives: on Linux given here;
        # wine sets its own from the prefix's profile.
        self.env = {} if WINE else {"XDG_DATA_HOME": self.user}

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def library_given_to_the_engine(self):
        engine = FakeEngine(self.folder, stdout=b"GAME_RESULT game=ember kind=exit code=0\n")
        code, _, stderr = run_launcher(["--play", "ember", "--engine", engine.command()],
                                       env=dict(self.env, **engine.env), launcher=self.program)
        self.assertEqual((code, stderr), (0, ""))
        argv = engine.received()
        return argv[argv.index("--library") + 1]

    def test_a_writable_folder_keeps_the_library_beside_the_program_and_nothing_else(self):
        separator = "\\" if WINE else "/"
        self.assertEqual(self.library_given_to_the_engine(),
                         as_launcher_sees_it(self.install) + separator + "library.json")
        self.assertEqual(os.listdir(self.install), [os.path.basename(self.program)])
        self.assertEqual(os.listdir(self.user), [])

    def test_a_read_only_folder_sends_the_library_to_the_users_folder(self):
        with read_only(self.install):
            library = self.library_given_to_the_engine()
        if WINE:
            local = wine_output("cmd.exe", "/c", "echo", "%LOCALAPPDATA%")
            self.assertEqual(library, local + "\\Korvane\\library.json")
            folder = wine_output("winepath.exe", "-u", local + "\\Korvane")
        else:
            folder = os.path.join(self.user, "Korvane")
            self.assertEqual(library, os.path.join(folder, "library.json"))
        # The folder is there for the engine to write into.
        self.assertTrue(os.path.isdir(folder), folder)


if __name__ == "__main__":
    unittest.main()
