"""Windows programs under wine with a display (Xvfb), where wine shows what
only a desktop shows: console windows, real windows.

The machine's shared wine prefix may have a headless session running at any
time (the other Windows tests), and wine gives every program of a session the
desktop of the session's first one; so these runs get a session of their own,
in a copy of the prefix, and wait for it to end by itself."""
import contextlib
import os
import shutil
import subprocess
import tempfile

WINE_LOADER = os.environ.get("KV_WINE_LOADER", "")
WINESERVER = os.environ.get("KV_WINESERVER", "")
WINE_PREFIX = os.environ.get("KV_WINE_PREFIX", "")


def start_xvfb(size="1280x720"):
    """(the Xvfb process, its display name), on a display no one else uses."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", size + "x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        return xvfb, ":" + f.readline().strip()


@contextlib.contextmanager
def display_session(size="1280x720"):
    """The environment that runs a program under wine on a fresh display."""
    folder = tempfile.mkdtemp()
    prefix = os.path.join(folder, "prefix")
    # Wine's files are shared through hard links; the registry, which the
    # session writes, is copied.
    subprocess.run(["cp", "-al", WINE_PREFIX, prefix], check=True)
    for name in os.listdir(prefix):
        if name.endswith(".reg"):
            path = os.path.join(prefix, name)
            os.remove(path)
            shutil.copy(os.path.join(WINE_PREFIX, name), path)
    xvfb, display = start_xvfb(size)
    env = dict(os.environ, DISPLAY=display, WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
               SDL_XINPUT_ENABLED="0")
    env.pop("WAYLAND_DISPLAY", None)
    try:
        yield env
    finally:
        subprocess.run([WINESERVER, "-w"], env=env, timeout=120)
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(folder, ignore_errors=True)


def wine_command(program, *args):
    return ["setarch", "x86_64", "-R", WINE_LOADER, program] + list(args)
