"""A setup engine for the benchmarks: its build prints RATE progress lines a
second for SECONDS and succeeds; its build kit is in place. Anything else it
is asked does nothing.

  progress_engine.py RATE SECONDS [what the launcher appends...]
"""
import sys
import time


def main():
    rate, seconds = float(sys.argv[1]), float(sys.argv[2])
    asked = sys.argv[3:]
    if "status" in asked:
        print('STATUS {"state": "ready", "release": "0.4.3"}', flush=True)
    elif "build" in asked:
        count = int(rate * seconds)
        start = time.monotonic()
        for i in range(count):
            print("PROGRESS name=compile pct=%.2f" % (100.0 * i / count), flush=True)
            time.sleep(max(0.0, start + (i + 1) / rate - time.monotonic()))
        print("RESULT ok=1", flush=True)


main()
