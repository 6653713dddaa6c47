#!/usr/bin/env python3
"""Makes a demo world for the Korvane launcher: game folders with PARAM.SFO files, a disc
image, an RPCS3 install with updates and saves, decrypted and still-encrypted programs, some
files missing or of the wrong version so that several states show. With --library it also
points a library at the world, builds two games, writes the demo kit archive and prints the
launcher's arguments (quote them when OUT holds spaces)."""

import argparse
import os
import struct
import subprocess
import sys
import zlib
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(REPO / "tools" / "release"))
sys.path.insert(0, str(REPO / "scripts"))

from korvane_engine import iso9660, sfo  # noqa: E402
from korvane_engine.program_check import make_ppu_elf, make_self  # noqa: E402


def png(width, height, rgb_top, rgb_bottom):
    """A small vertical-gradient PNG, byte for byte the same on every run."""
    rows = b""
    for y in range(height):
        t = y / max(1, height - 1)
        px = bytes(int(a + (b - a) * t) for a, b in zip(rgb_top, rgb_bottom))
        rows += b"\x00" + px * width

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def disc_sfo(title_id, title, version):
    return sfo.build({"TITLE_ID": title_id, "TITLE": title, "APP_VER": version, "VERSION": version,
                      "CATEGORY": "DG", "PS3_SYSTEM_VER": "03.4100"})


def write_disc_folder(folder, title_id, title, version, usrdir=None, icon=None):
    """A disc copy: folder/PS3_GAME/PARAM.SFO and the given USRDIR files."""
    game = Path(folder) / "PS3_GAME"
    (game / "USRDIR").mkdir(parents=True, exist_ok=True)
    (game / "PARAM.SFO").write_bytes(disc_sfo(title_id, title, version))
    (Path(folder) / "PS3_DISC.SFB").write_bytes(b".SFB" + b"\x00" * 28)
    for name, data in (usrdir or {}).items():
        (game / "USRDIR" / name).write_bytes(data)
    if icon:
        (game / "ICON0.PNG").write_bytes(icon)
    return Path(folder)


def write_disc_image(path, title_id, title, version, icon=None):
    files = {"PS3_GAME/PARAM.SFO": disc_sfo(title_id, title, version),
             "PS3_GAME/USRDIR/EBOOT.BIN": make_self(b"\x00" * 256), "PS3_DISC.SFB": b".SFB" + b"\x00" * 28}
    if icon:
        files["PS3_GAME/ICON0.PNG"] = icon
    Path(path).parent.mkdir(parents=True, exist_ok=True)
    iso9660.write_image(str(path), files, volume=title_id)
    return Path(path)


def write_installed(rpcs3, title_id, title, version, category="GD", usrdir=None):
    """An installed folder in an RPCS3 install: an update (GD) or a digital game (HG)."""
    folder = Path(rpcs3) / "dev_hdd0" / "game" / title_id
    (folder / "USRDIR").mkdir(parents=True, exist_ok=True)
    (folder / "PARAM.SFO").write_bytes(sfo.build({"TITLE_ID": title_id, "TITLE": title, "APP_VER": version,
                                                  "CATEGORY": category}))
    for name, data in (usrdir or {}).items():
        (folder / "USRDIR" / name).write_bytes(data)
    return folder


def write_save(rpcs3, name, title):
    folder = Path(rpcs3) / "dev_hdd0" / "home" / "00000001" / "savedata" / name
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "PARAM.SFO").write_bytes(sfo.build({"TITLE": title, "SAVEDATA_DIRECTORY": name, "CATEGORY": "SD"}))
    (folder / "DATA.BIN").write_bytes(b"\x00" * 64)
    return folder


def elf(tag):
    return make_ppu_elf(("decrypted program of %s\n" % tag).encode() * 8)


def make_world(root):
    """The demo world under root; returns the folders a library should point at."""
    root = Path(root)
    games, rpcs3 = root / "Games", root / "RPCS3"
    write_disc_folder(games / "Brakkus Ember Tide [KVUS30101]", "KVUS30101", "BRAKKUS EMBER TIDE", "01.00",
                      {"EBOOT.BIN": make_self(b"\x01" * 64), "EBOOT.elf": elf("ember")},
                      icon=png(64, 64, (173, 75, 16), (12, 16, 26)))
    write_installed(rpcs3, "KVUS30101", "BRAKKUS EMBER TIDE", "01.02")
    write_save(rpcs3, "KVUS30101-SAVE00", "Ember Tide")
    write_disc_folder(games / "Flint Ledger", "KVUS30202", "BRAKKUS FLINT LEDGER", "01.00",
                      {"EBOOT.BIN": make_self(), "EBOOT.elf": elf("flint")})
    write_disc_image(games / "Garnet" / "Brakkus Garnet Crown.iso", "KVES00303", "BRAKKUS GARNET CROWN", "01.00",
                     icon=png(64, 64, (36, 94, 172), (12, 16, 26)))
    (games / "Garnet" / "EBOOT.elf").write_bytes(elf("garnet"))
    write_disc_folder(games / "Jade Verge", "KVUS30404", "BRAKKUS JADE VERGE", "01.01",
                      {"EBOOT.BIN": make_self(b"\x02" * 64)})
    write_installed(rpcs3, "KVNP30505", "BRAKKUS ONYX HARBOUR", "01.04", category="HG")
    write_disc_folder(games / "Brakkus Collection", "KVUS30707", "BRAKKUS COLLECTION", "01.00",
                      {"EBOOT.BIN": make_self(), "SLATE.elf": elf("slate"), "AMBER.elf": elf("amber"),
                       "CORAL.elf": elf("coral")})
    write_installed(rpcs3, "KVUS30707", "BRAKKUS COLLECTION", "01.01")
    write_save(rpcs3, "KVUS30707-SLATE01", "Slate Passage")
    excluded = games / "Old copies"
    write_disc_folder(excluded / "Ember Tide backup", "KVUS30101", "BRAKKUS EMBER TIDE", "01.00")
    return {"library_folders": [str(games)], "excluded": [str(excluded)], "rpcs3_folders": [str(rpcs3)]}


def run_engine(args, env=None):
    cmd = [sys.executable, str(REPO / "tools" / "release" / "catalog.py")] + args
    done = subprocess.run(cmd, env=env, capture_output=True, text=True)
    if done.returncode != 0:
        sys.stderr.write(done.stdout + done.stderr)
        raise SystemExit("demo: %s failed with %d" % (args[0], done.returncode))
    return done.stdout


def set_up_library(library, folders, data, shared):
    library = str(library)
    env = dict(os.environ, KV_ENGINE_PACE="0", KV_ENGINE_USUAL_PLACES="")
    run_engine(["set-location", "--library", library, "rpcs3_auto", "false"], env)
    for name in ("library_folders", "excluded", "rpcs3_folders"):
        for folder in folders[name]:
            run_engine(["set-location", "--library", library, name, folder, "--add"], env)
    run_engine(["build", "--library", library, "--game", "garnet"], env)
    run_engine(["build", "--library", library, "--game", "amber"], dict(env, KV_ENGINE_PORT_VERSION="0.4.2"))
    run_engine(["scan", "--library", library], env)
    run_engine(["set-online", "--shared-dir", str(shared), "--server", "play.example.net:3657", "--name", "Brakkus_fan"], env)
    run_engine(["set-setting", "--data", str(data), "--shared", "mouse.sensitivity", "2.5"], env)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("outdir", help="folder to make the world in (its world/ subfolder is replaced)")
    parser.add_argument("--library", action="store_true", help="also write outdir/library.json for the world")
    args = parser.parse_args()
    out = Path(args.outdir).resolve()
    world = out / "world"
    if world.exists():
        import shutil
        shutil.rmtree(world)
    folders = make_world(world)
    if args.library:
        library = out / "library.json"
        for stale in (library, out / "games", out / "logs"):
            if stale.is_file():
                stale.unlink()
        set_up_library(library, folders, out / "data", out / "shared")
        import make_demo_kit
        kit, _digest = make_demo_kit.make(out / "release")
        (out / "kit-root").mkdir(exist_ok=True)
        print("library: %s" % library)
        print("launcher arguments: --library %s --data %s --shared-dir %s --kit-root %s --kit-url %s "
              "--release-api %s --symbols-url %s --kit-allow-local"
              % (library, out / "data", out / "shared", out / "kit-root", kit.as_uri(),
                 (REPO / "demo" / "releases.json").as_uri(), (out / "release" / make_demo_kit.SYMBOLS_NAME).as_uri()))
    print("world: %s" % world)


if __name__ == "__main__":
    main()
