#!/usr/bin/env python3
"""Runs a candidate program on copies of the reservoir cases and measures its
reservoir months against reference runs of the same cases:

    check_oxygen.py BINARY [--cases /work/cases] [--work DIR]

CASES holds the reference runs, one folder each, named CASE-COUNT-PROGRAM:
turnover-kd0.5 and turnover-kd2.0 (reservoir_cases.py turnover --kd 0.5 or
2.0), hypolimnion (reservoir_cases.py hypolimnion), full and full-heat
(make_basin.py of commit 4c5f130 --kinetics full --reservoir-every 10 --years
2, with --temperature-model 2 for full-heat, then reservoir_cases.py areas
DIR 70), at COUNT sub-steps a month (1920 for the references), run by
PROGRAM: FINE (the references at 1920), BASE (the baseline at the counts run)
and SAME (the program whose temperature and coliforms the candidate keeps),
the commits below. The candidate runs on copies of the baseline's folders
(their input files; the outputs are written anew) at: turnover kd 0.5 and 2.0
at 30 and 10 sub-steps, hypolimnion at 20, full and full-heat at 30. A
reference folder is written and run as, say,

    reservoir_cases.py turnover CASES/turnover-kd2.0-10-1cf427f --kd 2.0 --substeps 10
    git show 4c5f130:bench/make_basin.py > make_basin_4c5f130.py
    python3 make_basin_4c5f130.py CASES/full-1920-8c4d207 --kinetics full --reservoir-every 10 --years 2
    reservoir_cases.py areas CASES/full-1920-8c4d207 70
    reservoir_cases.py substeps CASES/full-1920-8c4d207 1920

then the program of that commit run in it (the 16 folders in about a minute,
full-heat at 1920 the longest, 20 s). The full and full-heat cases are the basins as make_basin.py
wrote them until commit 4c5f130 (nine reservoir blocks a row, reservoirs near
anoxia), their curves' areas times 70. As 4c5f130 wrote it, the curve's
volumes are 59 times its areas times its rises (the whole curve: a curve in
another unit, which the program refuses before the first month); times 70,
its areas are those make_basin.py writes now, the whole curve's ratio 0.85.
The reservoirs stay near anoxia: the epilimnion's oxygen, median of the
reservoir-months at 1920 sub-steps, 0.09 mg/l (full) and 0.11 (full-heat),
where the areas as written gave 0.12 and 0.15; the hypolimnion's at 0. On
the basins make_basin.py writes now, whose epilimnion holds several mg/l of
oxygen, the 30 sub-steps stand up to 0.15 mg/l from 1920, beyond the 0.01 of
--check. Printed, with the bounds (the exit status is 1 if one fails):

  - turnover: the largest error of a reservoir-month's oxygen (both layers)
    against the reference, at most 0.15 mg/l; the summed error of DBO5,
    Amonio and Nitratos at most 15 % of the baseline's at the same count;
    Temperatura and Coliformes totales those of SAME's run, byte for byte;
  - overdraw: in balances.csv of turnover kd 2.0 at 10 sub-steps, no
    sub-step whose amount of DBO5 or Amonio in a layer (its volume times its
    concentration) falls to 0 or below from more than 0.5 at the sub-step
    before, the layer having water at both;
  - turnover and hypolimnion: every reservoir-month's value (every
    constituent, both layers) no farther from the reference than the
    baseline's at the same count plus 10 % of the reference plus 0.01; the
    values that are are listed, the farthest first;
  - full and full-heat: compare_reservoirs.py --check against the
    reference with the baseline (its bounds in its docstring).

A measure of the reservoir's oxygen, not a test."""

import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

import compare_reservoirs as cr

HERE = os.path.dirname(os.path.abspath(__file__))
FINE, BASE, SAME = "8c4d207", "1cf427f", "5691cae"
TURNOVER = [("turnover-kd%s" % kd, n) for kd in ("0.5", "2.0") for n in (30, 10)]
HYPOLIMNION = [("hypolimnion", 20)]
FULL = [("full", 30), ("full-heat", 30)]
OVERDRAW = ("turnover-kd2.0", 10)
OUTPUTS = ("TablaCal.txt", "TablaCal.dir", "balances.csv", "tornal.log")


def run_candidate(binary, cases, work, case, n):
    folder = os.path.join(work, "%s-%d" % (case, n))
    shutil.copytree(os.path.join(cases, "%s-%d-%s" % (case, n, BASE)), folder, dirs_exist_ok=True)
    for f in OUTPUTS:
        if os.path.exists(os.path.join(folder, f)):
            os.remove(os.path.join(folder, f))
    status = subprocess.run([binary], cwd=folder, stdout=subprocess.DEVNULL).returncode
    return folder, status


def beyond(cand, base, ref):
    """The reservoir-months (every constituent, both layers) farther from
    the reference than the baseline's plus 10 % of the reference plus 0.01,
    as (excess, month, label, candidate, baseline, reference), the farthest
    first."""
    out = []
    for m, (c, b, r) in enumerate(zip(cand.rows, base.rows, ref.rows), 1):
        for cols in ref.columns.values():
            for j in cols:
                x, y, z = cr.number(c[j]), cr.number(b[j]), cr.number(r[j])
                excess = abs(x - z) - abs(y - z) - 0.1 * abs(z) - 0.01
                if not excess <= 0:
                    out.append((excess, m, ref.labels[j], c[j], b[j], r[j]))
    return sorted(out, key=lambda v: -v[0] if v[0] == v[0] else -float("inf"))


def overdraws(folder):
    """The sub-steps of balances.csv whose DBO5 or Amonio of a layer falls to
    0 or below from more than 0.5, the layer having water at both."""
    lines = open(os.path.join(folder, "balances.csv"), encoding="latin-1").read().splitlines()
    head = [h.strip() for h in lines[0].split(";")]
    rows = [[f.strip() for f in line.split(";")] for line in lines[1:]]
    found = []
    for layer, volume in (("Epi", "Volumen Epilimnion(hm3)"), ("Hip", "Volumen Hipolimnion(hm3)")):
        v = head.index(volume)
        for c in ("DBO5", "Amonio"):
            j = head.index("%s_Ci_%s" % (layer, c))
            before = {}  # the row before of each reservoir
            for b in rows:
                a = before.get(b[0])
                if a and float(a[v]) > 0 and float(b[v]) > 0 and float(a[j]) > 0.5 and float(b[j]) <= 0:
                    found.append("%s %s sub-step %s: %s %s from %s to %s" % (b[0], b[1], b[2], layer, c, a[j], b[j]))
                before[b[0]] = b
    return found


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("binary")
    ap.add_argument("--cases", default="/work/cases", help="the folder of the reference runs")
    ap.add_argument("--work", help="run the candidate in this folder, kept (default: a temporary one, removed)")
    a = ap.parse_args()
    binary, cases = os.path.abspath(a.binary), os.path.abspath(a.cases)
    work = a.work or tempfile.mkdtemp(prefix="tornal-oxygen-")
    os.makedirs(work, exist_ok=True)
    ref = lambda case, n, program: os.path.join(cases, "%s-%d-%s" % (case, n, program))
    fails = 0

    def verdict(ok, what):
        nonlocal fails
        fails += not ok
        print("%s  %s" % ("pass" if ok else "FAIL", what))

    try:
        with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
            jobs = {(c, n): pool.submit(run_candidate, binary, cases, work, c, n)
                    for c, n in TURNOVER + HYPOLIMNION + FULL}
            ran = {k: j.result() for k, j in jobs.items()}
        for (case, n), (folder, status) in ran.items():
            if status != 0:
                verdict(False, "%s at %d sub-steps: exit status %d (see %s)" % (case, n, status, folder))
        for case, n in TURNOVER + HYPOLIMNION:
            if ran[case, n][1] != 0:
                continue
            cand, base, fine = cr.Run(ran[case, n][0]), cr.Run(ref(case, n, BASE)), cr.Run(ref(case, 1920, FINE))
            print("%s, %d sub-steps, against %s at 1920 (baseline %s):" % (case, n, FINE, BASE))
            if case.startswith("turnover"):
                largest = cand.errors(fine, cr.OXYGEN)[1]
                verdict(largest <= 0.15, "oxygen: largest error %.5f <= 0.15 mg/l (baseline %.5f)" %
                        (largest, base.errors(fine, cr.OXYGEN)[1]))
                cs = sum(cand.errors(fine, c)[0] for c in cr.NITROGEN_AND_BOD)
                bs = sum(base.errors(fine, c)[0] for c in cr.NITROGEN_AND_BOD)
                verdict(cs <= 0.15 * bs, "DBO5 + Amonio + Nitratos: summed error %.5f = %.1f %% of baseline's %.5f"
                        " <= 15 %%" % (cs, 100 * cs / bs if bs else float("inf"), bs))
                same = cr.Run(ref(case, n, SAME))
                for c in ("Temperatura", "Coliformes totales"):
                    verdict(cand.errors(same, c)[2], "%s: byte for byte that of %s" % (c, SAME))
            far = beyond(cand, base, fine)
            verdict(not far, "every value within the baseline's error + 10 %% of the reference + 0.01: %d beyond" %
                    len(far))
            for excess, m, label, x, y, z in far[:20]:
                print("      month %2d  %-44s %12s (baseline %s, reference %s): %.5f beyond" %
                      (m, label, x.strip(), y.strip(), z.strip(), excess))
            if len(far) > 20:
                print("      ... and %d more" % (len(far) - 20))
        if ran[OVERDRAW][1] == 0:
            found = overdraws(ran[OVERDRAW][0])
            verdict(not found, "%s, %d sub-steps: %d sub-steps whose DBO5 or Amonio of a layer falls to 0 from"
                    " more than 0.5 (balances.csv)" % (OVERDRAW + (len(found),)))
            for f in found[:20]:
                print("      " + f)
        for case, n in FULL:
            if ran[case, n][1] != 0:
                continue
            print("%s, %d sub-steps: compare_reservoirs.py --check against %s at 1920, baseline %s" %
                  (case, n, FINE, BASE))
            out = subprocess.run([sys.executable, os.path.join(HERE, "compare_reservoirs.py"), ran[case, n][0],
                                  ref(case, 1920, FINE), ref(case, n, BASE), "--check"],
                                 capture_output=True, text=True)
            for line in out.stdout.splitlines():  # its failures, its oxygen and its count
                if line.startswith("FAIL") or line.startswith("pass  " + cr.OXYGEN) or "bounds fail" in line:
                    print("    " + line)
            fails += out.returncode != 0
        print("%s: %d bounds fail" % ("FAIL" if fails else "pass", fails))
    finally:
        if not a.work:
            shutil.rmtree(work, ignore_errors=True)
    return 1 if fails else 0


if __name__ == "__main__":
    sys.exit(main())
