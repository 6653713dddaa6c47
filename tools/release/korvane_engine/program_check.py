"""Verdict on a game program file: a decrypted PPU ELF is what a build needs."""

import struct

from .regular_file import read_head

ELF_MAGIC = b"\x7fELF"
SELF_MAGIC = b"SCE\x00"
EM_PPC64 = 21


def check(path):
    """Return {"level", "tag", "message"}; level is ok, warn or error."""
    try:
        head = read_head(path, 64)
    except OSError as e:
        return {"level": "error", "tag": "Unreadable",
                "message": "The program file could not be read (%s)." % (e.strerror or e)}
    if head[:4] == SELF_MAGIC:
        return {"level": "error", "tag": "Encrypted",
                "message": "This program is still encrypted. Decrypt your own copy to an ELF file and choose that one."}
    if head[:4] != ELF_MAGIC:
        return {"level": "error", "tag": "Not a program",
                "message": "This file is not an ELF program."}
    if len(head) >= 20 and head[4] == 2 and head[5] == 2 and struct.unpack_from(">H", head, 18)[0] == EM_PPC64:
        return {"level": "ok", "tag": "Decrypted",
                "message": "A decrypted program for the console's main processor (64-bit PowerPC ELF)."}
    return {"level": "warn", "tag": "Unusual ELF",
            "message": "This is an ELF file, but not a 64-bit PowerPC program of the console; the build may fail."}


def is_program_file(path):
    """True for files that look like a game program, decrypted or not."""
    try:
        return read_head(path, 4) in (ELF_MAGIC, SELF_MAGIC)
    except OSError:
        return False


def make_ppu_elf(payload=b""):
    """A minimal 64-bit big-endian PowerPC ELF header followed by payload (for demo worlds and tests)."""
    ident = ELF_MAGIC + bytes([2, 2, 1, 0x66]) + b"\x00" * 8
    header = ident + struct.pack(">HHIQQQIHHHHHH", 2, EM_PPC64, 1, 0x10200, 64, 0, 0, 64, 56, 0, 64, 0, 0)
    return header + payload


def make_self(payload=b""):
    """Bytes that start like an encrypted console program."""
    return SELF_MAGIC + struct.pack(">IHH", 2, 1, 1) + payload
