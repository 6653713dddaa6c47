"""Writes BYTES bytes of numbered 100-byte lines as fast as it can."""
import sys

total, n, block, out = int(sys.argv[1]), 0, [], sys.stdout.buffer
while total > 0:
    n += 1
    line = b"line %d " % n
    line = (line + b"x" * (99 - len(line)) + b"\n")[:total]
    block.append(line)
    total -= len(line)
    if len(block) == 4096:
        out.write(b"".join(block))
        block = []
out.write(b"".join(block))
