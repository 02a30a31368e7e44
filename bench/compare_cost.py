#!/usr/bin/env python3
"""The cost of a candidate program against a baseline program on the
benchmark basins with every option on, measured in the same session:

    compare_cost.py CANDIDATE [--baseline /work/refs/tornal-1cf427f] [--repeat 5] [--jobs 3]
                    [--years 2 50] [--basins full full-heat] [--bound 1.5] [--work DIR]

Each basin (bench.py's full and full-heat: 500 reaches, a reservoir every
10th node, the equilibrium temperature or the surface heat balance) is
written by make_basin.py for each count of years, once, and copied for
each program. The two programs run on it in turn, candidate and baseline,
--repeat times each; the user time of a run is its own (wait4), and each
program's figure is the median of its repeats. Printed for each basin and
count of years: the two medians, every repeat, and their ratio, with the
bound (the exit status is 1 if a ratio is above it). At most --jobs basins
are measured at once, each on one core.

It is a measure, not a test: the machine's load moves the figures; both
programs meet the same load since they run in turn."""

import argparse
import concurrent.futures
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

import bench

def user_time(binary, folder):
    """User time of one run of binary in folder, its outputs removed first."""
    for f in bench.OUTPUTS:
        try:
            os.remove(os.path.join(folder, f))
        except FileNotFoundError:
            pass
    proc = subprocess.Popen([binary], cwd=folder, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError("%s failed in %s" % (binary, folder))
    return usage.ru_utime


def measure(candidate, baseline, basin, years, repeat, work):
    p = dict(bench.BASINS[basin], years=years)
    folder = os.path.join(work, "%s-%d" % (basin, years))
    shutil.rmtree(folder, ignore_errors=True)
    bench.make_basin(os.path.join(folder, "basin"), p)
    runs = {}
    for who, binary in (("candidate", candidate), ("baseline", baseline)):
        shutil.copytree(os.path.join(folder, "basin"), os.path.join(folder, who))
        runs[who] = (binary, os.path.join(folder, who), [])
    for _ in range(repeat):
        for who in ("candidate", "baseline"):
            binary, where, times = runs[who]
            times.append(user_time(binary, where))
    shutil.rmtree(folder, ignore_errors=True)
    return {who: r[2] for who, r in runs.items()}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("candidate")
    ap.add_argument("--baseline", default="/work/refs/tornal-1cf427f")
    ap.add_argument("--repeat", type=int, default=5)
    ap.add_argument("--jobs", type=int, default=3, help="basins measured at once")
    ap.add_argument("--years", type=int, nargs="+", default=[2, 50])
    ap.add_argument("--basins", nargs="+", default=["full", "full-heat"], choices=["full", "full-heat"])
    ap.add_argument("--bound", type=float, default=1.5)
    ap.add_argument("--work", help="folder for the basins (default: a temporary folder, removed at the end)")
    a = ap.parse_args()
    candidate, baseline = os.path.abspath(a.candidate), os.path.abspath(a.baseline)
    work = a.work or tempfile.mkdtemp(prefix="tornal-cost-")
    os.makedirs(work, exist_ok=True)
    fails = 0
    try:
        cases = [(b, y) for y in a.years for b in a.basins]
        with concurrent.futures.ThreadPoolExecutor(max(1, a.jobs)) as pool:
            jobs = {c: pool.submit(measure, candidate, baseline, c[0], c[1], a.repeat, work) for c in cases}
            results = {c: j.result() for c, j in jobs.items()}
        print("user time (s), median of %d runs each, candidate %s against baseline %s:" %
              (a.repeat, candidate, baseline))
        for basin, years in cases:
            r = results[basin, years]
            c, b = statistics.median(r["candidate"]), statistics.median(r["baseline"])
            ratio = c / b if b > 0 else float("inf")
            ok = ratio <= a.bound
            fails += not ok
            print("%s  %-9s %2d years: candidate %8.3f, baseline %8.3f, ratio %.3f <= %g   (candidate %s; baseline %s)"
                  % ("pass" if ok else "FAIL", basin, years, c, b, ratio, a.bound,
                     " ".join("%.3f" % t for t in r["candidate"]), " ".join("%.3f" % t for t in r["baseline"])))
        print("%s: %d bounds fail" % ("FAIL" if fails else "pass", fails))
    finally:
        if not a.work:
            shutil.rmtree(work, ignore_errors=True)
    return 1 if fails else 0


if __name__ == "__main__":
    sys.exit(main())
