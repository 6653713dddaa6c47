"""Online settings in the shared folder: repsn.ini for the re-psn server and community.ini
for the community servers. Each file turns its own method on."""

import ipaddress
import json
import re
from pathlib import Path

from . import ini_file
from .output import Refusal

ONLINE_NAME = re.compile(r"^[A-Za-z0-9_-]{3,16}\Z")
PRESET_NAME = re.compile(r"^[a-z0-9_-]{1,39}\Z")
HOST = re.compile(r"^(?=.{1,253}\Z)[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*\Z")
IPV6 = re.compile(r"^\[[0-9A-Fa-f:.]{2,45}\]\Z")
PORT = re.compile(r"[0-9]{1,5}\Z")


def _ipv6(host):
    if not IPV6.match(host):
        return False
    try:
        ipaddress.IPv6Address(host[1:-1])
    except ValueError:
        return False
    return True


def _host(host):
    if not HOST.match(host):
        return False
    # A name's last label is never all digits, so such a host is an IPv4 address or nothing.
    if host.rsplit(".", 1)[-1].isdigit():
        try:
            ipaddress.IPv4Address(host)
        except ValueError:
            return False
    return True


def check_address(text, what):
    host, port = text, None
    if text.startswith("["):
        end = text.find("]")
        host, rest = text[:end + 1], text[end + 1:]
        if rest:
            if not rest.startswith(":"):
                host = text
            else:
                port = rest[1:]
    elif text.count(":") == 1:
        host, port = text.split(":")
    ok = _ipv6(host) if host.startswith("[") else _host(host)
    if port is not None:
        ok = ok and PORT.match(port) is not None and 1 <= int(port) <= 65535
    if not ok:
        raise Refusal("The %s is a host name or host:port (such as play.example.net:3657), not %s." % (what, text or "nothing"))
    return text


def _on(value):
    return str(value).strip().lower() in ("1", "true", "on", "yes")


class Online:
    def __init__(self, folder):
        self.folder = Path(folder)
        self.repsn_file = self.folder / "repsn.ini"
        self.community_file = self.folder / "community.ini"

    def _load(self):
        return self._values(ini_file.load(self.repsn_file), ini_file.load(self.community_file))

    @staticmethod
    def _values(repsn_ini, community_ini):
        repsn = repsn_ini.values().get("repsn", {})
        comm_ini = community_ini.values()
        community = comm_ini.get("community", {})
        presets = []
        for section, values in comm_ini.items():
            if section.startswith("preset."):
                presets.append({"name": section[len("preset."):], "address": values.get("address", ""),
                                "player_name": values.get("player_name", "")})
        return repsn, community, presets

    def document(self):
        repsn, community, presets = self._load()
        r_on, c_on = _on(repsn.get("enabled", "")), _on(community.get("enabled", ""))
        method = "both" if r_on and c_on else "repsn" if r_on else "community" if c_on else "off"
        return {"folder": str(self.folder), "method": method,
                "repsn": {"server": repsn.get("server", ""), "name": repsn.get("name", "")},
                "community": {"active": community.get("active", ""), "presets": presets}}

    def change(self, method=None, server=None, name=None, preset=None, address=None, active=None, delete=None):
        if method is not None and method not in ("off", "repsn", "community"):
            raise Refusal("The online method is off, repsn or community, not %s." % method)
        if server is not None:
            check_address(server, "re-psn server")
        if name is not None and not ONLINE_NAME.match(name):
            raise Refusal("An online name has 3 to 16 letters, digits, - or _; %s does not fit." % (name or "an empty name"))
        if (preset is None) != (address is None):
            raise Refusal("A new community server needs both --preset and --address.")
        for given in (preset, active, delete):
            if given is not None and not PRESET_NAME.match(given):
                raise Refusal("A server name uses a-z, 0-9, - or _; %s does not fit." % (given or "an empty name"))
        if address is not None:
            check_address(address, "server address")
        self.folder.mkdir(parents=True, exist_ok=True)
        with ini_file.locked([self.repsn_file, self.community_file], ".online.lock"):
            # Other ports read and write these files too: only the lines of what changed move.
            repsn_ini, comm_ini = ini_file.load(self.repsn_file), ini_file.load(self.community_file)
            _repsn, community, presets = self._values(repsn_ini, comm_ini)
            names = [p["name"] for p in presets]
            if preset is not None:
                if preset in names:
                    raise Refusal("A community server called %s is already in the list." % preset)
                comm_ini.set("preset." + preset, "address", address)
                names.append(preset)
            if delete is not None:
                if delete not in names:
                    raise Refusal("There is no community server called %s." % delete)
                comm_ini.remove_section("preset." + delete)
                names.remove(delete)
                if community.get("active") == delete:
                    comm_ini.set("community", "active", "")
            if active is not None:
                if active not in names:
                    raise Refusal("There is no community server called %s." % active)
                comm_ini.set("community", "active", active)
            if server is not None:
                repsn_ini.set("repsn", "server", server)
            if name is not None:
                repsn_ini.set("repsn", "name", name)
            if method is not None:
                repsn_ini.set("repsn", "enabled", "true" if method == "repsn" else "false")
                comm_ini.set("community", "enabled", "true" if method == "community" else "false")
            # One method is on at a time, so a change that cannot write both files writes neither.
            ini_file.save([(self.repsn_file, repsn_ini), (self.community_file, comm_ini)])


def print_document(online, out):
    out.write(json.dumps(online.document(), ensure_ascii=False))
