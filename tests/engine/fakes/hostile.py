"""Writes LINES numbered lines of BYTES bytes each as fast as it can, whatever it is asked."""
import sys

lines, size, out = int(sys.argv[1]), int(sys.argv[2]), sys.stdout.buffer
for n in range(1, lines + 1):
    head = b"line %d " % n
    out.write(head + b"x" * max(size - len(head) - 1, 0) + b"\n")
