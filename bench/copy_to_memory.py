"""What `copy_to` into a Python list costs: two worksheets copied into lists
of growing length, each in a fresh interpreter, with the rise of the
process's peak resident size over the copy and its time. Only the list's
length counts, so the figures should stay flat as the list grows.

    source scripts/env.sh && /usr/bin/python3 bench/copy_to_memory.py [LENGTH]...
"""
import subprocess
import sys

LENGTHS = [1_000_000, 3_000_000, 10_000_000]

ONE_COPY = """
import resource, sys, time
import varnox.tabrix as t

def peak_kib():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss

wb = t.Workbook()
wb.worksheets.add("Two")
target = [0] * int(sys.argv[1])
wb.worksheets.copy_to([0, 0])  # a first copy, into a short list, warms the call path up
before = peak_kib()
start = time.perf_counter()
wb.worksheets.copy_to(0, target, len(target) - 2, 2)
seconds = time.perf_counter() - start
assert [s.name for s in target[-2:]] == ["Sheet1", "Two"]
print((peak_kib() - before) * 1024, seconds)
"""


def main():
    lengths = [int(a) for a in sys.argv[1:]] or LENGTHS
    print(f"{'list items':>12} {'peak rise':>12} {'bytes an item':>14} {'time':>10}")
    for length in lengths:
        out = subprocess.run([sys.executable, "-c", ONE_COPY, str(length)], capture_output=True, text=True, check=True)
        rise, seconds = out.stdout.split()
        rise = int(rise)
        print(f"{length:>12,} {rise / 2**20:>9.1f} MB {rise / length:>14.2f} {float(seconds) * 1e3:>7.2f} ms", flush=True)


if __name__ == "__main__":
    main()
