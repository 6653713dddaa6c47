"""Where the engine keeps and looks for things when the launcher does not say."""

import os
from pathlib import Path

OUTPUT_DEFAULTS = {"build": "games", "saves": "saves", "logs": "logs", "art_cache": "art-cache"}


def base_folder():
    # The scripts live in <launcher folder>/tools/release.
    return Path(__file__).resolve().parent.parent.parent.parent


def user_config():
    if os.name == "nt":
        return Path(os.environ.get("APPDATA") or Path.home() / "AppData" / "Roaming")
    return Path(os.environ.get("XDG_CONFIG_HOME") or Path.home() / ".config")


def data_folder(given=None):
    """Folder of the game settings files."""
    if given:
        return Path(given)
    env = os.environ.get("KV_ENGINE_DATA")
    return Path(env) if env else user_config() / "Korvane" / "settings"


def shared_folder(given=None):
    """Folder of the online files that other ports read too."""
    if given:
        return Path(given)
    env = os.environ.get("KV_ENGINE_SHARED")
    return Path(env) if env else user_config() / "recomp-shared"


def output_folder(library_path, locations, name):
    stored = locations.get(name) if isinstance(locations, dict) else ""
    if isinstance(stored, str) and stored:
        return Path(stored)
    # Beside library.json as the path names it (not a link's target): where the launcher shows them.
    return Path(os.path.abspath(library_path)).parent / OUTPUT_DEFAULTS[name]


def usual_places(library_path):
    """Folders that may hold an RPCS3 install; KV_ENGINE_USUAL_PLACES replaces the list."""
    env = os.environ.get("KV_ENGINE_USUAL_PLACES")
    if env is not None:
        return [Path(p) for p in env.split(os.pathsep) if p]
    home = Path.home()
    places = [Path(library_path).resolve().parent, base_folder(),
              home / "Downloads", home / "Desktop", home / "Documents", home / "RPCS3"]
    if os.name == "nt":
        appdata = os.environ.get("APPDATA")
        if appdata:
            places.append(Path(appdata) / "rpcs3")
        for var in ("ProgramFiles", "ProgramFiles(x86)"):
            if os.environ.get(var):
                places.append(Path(os.environ[var]) / "RPCS3")
        places.append(Path("C:/RPCS3"))
    else:
        places += [user_config() / "rpcs3", home / ".local" / "share" / "rpcs3",
                   home / ".var" / "app" / "net.rpcs3.RPCS3" / "config" / "rpcs3"]
    seen, out = set(), []
    for p in places:
        if str(p) not in seen:
            seen.add(str(p))
            out.append(p)
    return out


def unsayable(folder):
    """A sentence when folder cannot be named in an output line (a line break in its path), else ""."""
    from .output import short_path, visible
    text = str(folder)
    if "\n" not in text and "\r" not in text:
        return ""
    return ("The logs folder %s has a line break in its path, so the launcher could not be told where the log is; "
            "choose another logs folder in Settings." % short_path(visible(text)))
