#!/usr/bin/env python3
"""Runs a candidate program on the prism whose two layers exchange water
(reservoir_cases.py prism) and measures what it keeps and how near the
fine month it stays:

    check_layers.py CANDIDATE --cases DIR [--refs /work/refs] [--work DIR] [--jobs 3]

  - closed: the prism closed (reservoir_cases.py prism --closed, load ratio
    2 from nitrification alone) at EEM 0.05, 0.5 and 2.0 and 10 and 30
    sub-steps, one year. In every sub-step of balances.csv the organic
    matter's total (Epi_Ci_DBO5 + Hip_Ci_DBO5, volume times concentration,
    hm3 mg/l) is within 0.003 of the start's (the start volumes times the
    start concentrations, summed over the layers).
  - exchange: the prism with water flowing through it (reservoir_cases.py
    prism --exchange) at EEM 0.05, 0.2 and 0.5, 10 and 30 sub-steps, load
    ratios 1.63 and 2, without and with nitrogen, one year. In TablaCal.txt
    every month's oxygen, DBO5, ammonium and nitrate (those modelled) of both
    layers is within the nearer of 1cf427f's and 5691cae's distances from
    the fine month (8c4d207 at 1920 sub-steps, the same case and start),
    plus 10 % of the fine value, plus 0.01; the values beyond are listed,
    the farthest first.

The reference runs are kept in CASES, one folder each, named
CASE-COUNT-PROGRAM: closed-eemE or exchange-eemE-loadR[-nitrogen], at COUNT
sub-steps (the count the case's start is set for), run by PROGRAM
(tornal-PROGRAM of REFS); the fine month's folder is written at COUNT and
then run at 1920 sub-steps. A folder that holds TablaCal.txt is taken as it
is; the others are written and run (balances.csv and the partial result file
of reservoirs are then removed: they are not read). 6d95c7d runs the closed
case at EEM 0.5 and 10 sub-steps and the exchange cases at 10 sub-steps,
EEM 0.5 and 0.05, whose figures are printed for comparison (the organic
matter's total of the closed prism, start and largest; the hypolimnion's
oxygen of the first two months, next to the fine month's, 5691cae's and
1cf427f's). The candidate runs on fresh folders of the same cases. At most
JOBS programs run at once.

Printed: a verdict line per bound (the exit status is 1 if one fails), the
worst cases of each. A measure of the reservoir's layers, not a test."""

import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

import compare_reservoirs as cr
import reservoir_cases as rc

FINE, BASE, SAME, LAST = "8c4d207", "1cf427f", "5691cae", "6d95c7d"
FINE_COUNT = 1920
COUNTS = (10, 30)
CLOSED = [("closed", eem, None, False) for eem in (0.05, 0.5, 2.0)]
EXCHANGE = [("exchange", eem, load, nitrogen) for nitrogen in (False, True) for load in (1.63, 2.0)
            for eem in (0.05, 0.2, 0.5)]
CLOSED_BOUND = 0.003
COMPARED = ("Oxígeno Disuelto", "DBO5", "Amonio", "Nitratos")
UNREAD = ("balances.csv", "embalses_parcial.csv")


def name(case):
    kind, eem, load, nitrogen = case
    if kind == "closed":
        return "closed-eem%g" % eem
    return "exchange-eem%g-load%g%s" % (eem, load, "-nitrogen" if nitrogen else "")


def write(folder, case, n):
    """The case's folder, its start set for n sub-steps; the start
    concentrations of the layers returned."""
    kind, eem, load, nitrogen = case
    os.makedirs(folder, exist_ok=True)
    return rc.prism(folder, kind == "closed", eem, n, 2.0 if load is None else load, nitrogen, 1)


def run(binary, folder):
    return subprocess.run([binary], cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode


def reference(refs, cases, case, n, program):
    """The reference run of the case by program (cached); its folder."""
    folder = os.path.join(cases, "%s-%d-%s" % (name(case), n, program))
    if os.path.exists(os.path.join(folder, "TablaCal.txt")):
        return folder
    shutil.rmtree(folder, ignore_errors=True)
    write(folder, case, n)
    if program == FINE:
        rc.substeps(folder, FINE_COUNT)
    status = run(os.path.join(refs, "tornal-" + program), folder)
    if status != 0 or not os.path.exists(os.path.join(folder, "TablaCal.txt")):
        raise RuntimeError("%s: exit status %d, no TablaCal.txt" % (folder, status))
    if program != LAST or case[0] != "closed":
        for f in UNREAD:
            if os.path.exists(os.path.join(folder, f)):
                os.remove(os.path.join(folder, f))
    return folder


def candidate(binary, work, case, n):
    folder = os.path.join(work, "%s-%d" % (name(case), n))
    shutil.rmtree(folder, ignore_errors=True)
    epi, hypo = write(folder, case, n)
    return folder, run(binary, folder), epi, hypo


def organic_totals(folder):
    """The organic matter's total of every sub-step of balances.csv, as
    (label, total)."""
    lines = open(os.path.join(folder, "balances.csv"), encoding="latin-1").read().splitlines()
    head = [h.strip() for h in lines[0].split(";")]
    e, h = head.index("Epi_Ci_DBO5"), head.index("Hip_Ci_DBO5")
    out = []
    for line in lines[1:]:
        f = [x.strip() for x in line.split(";")]
        if len(f) > h:
            out.append(("%s %s sub-step %s" % (f[0], f[1], f[2]), float(f[e]) + float(f[h])))
    return out


def start_total(epi, hypo):
    volume = rc.PRISM_VOLUME
    return 0.4 * volume * epi["DBO5"] + 0.6 * volume * hypo["DBO5"]


def beyond(cand, fine, others):
    """The values of COMPARED (both layers, every month) farther from the
    fine month than the nearer of the others plus 10 % of the fine value
    plus 0.01, as (excess, month, label, candidate, fine, nearer); all
    compared values counted."""
    out, count = [], 0
    for m, row in enumerate(fine.rows):
        for c in COMPARED:
            for j in fine.columns.get(c, []):
                z = cr.number(row[j])
                x = cr.number(cand.rows[m][j])
                near = min(abs(cr.number(o.rows[m][j]) - z) for o in others)
                excess = abs(x - z) - near - 0.1 * abs(z) - 0.01
                count += 1
                if not excess <= 0:
                    out.append((excess, m + 1, fine.labels[j], cand.rows[m][j].strip(), row[j].strip(), near))
    return sorted(out, key=lambda v: -v[0] if v[0] == v[0] else -float("inf")), count


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("binary")
    ap.add_argument("--cases", required=True, help="the folder of the reference runs (written where missing)")
    ap.add_argument("--refs", default="/work/refs", help="the folder of the programs tornal-COMMIT")
    ap.add_argument("--work", help="run the candidate in this folder, kept (default: a temporary one, removed)")
    ap.add_argument("--jobs", type=int, default=3, help="programs run at once")
    a = ap.parse_args()
    binary, cases, refs = os.path.abspath(a.binary), os.path.abspath(a.cases), os.path.abspath(a.refs)
    work = a.work or tempfile.mkdtemp(prefix="tornal-layers-")
    os.makedirs(work, exist_ok=True)
    os.makedirs(cases, exist_ok=True)
    fails = 0

    def verdict(ok, what):
        nonlocal fails
        fails += not ok
        print("%s  %s" % ("pass" if ok else "FAIL", what))

    try:
        wanted = [(c, n, p) for c in EXCHANGE for n in COUNTS for p in (FINE, BASE, SAME)]
        wanted += [(c, 10, LAST) for c in EXCHANGE if c[1] in (0.5, 0.05) and c[2] == 1.63]
        wanted += [(("closed", 0.5, None, False), 10, LAST)]
        with concurrent.futures.ThreadPoolExecutor(max(1, a.jobs)) as pool:
            refjobs = {k: pool.submit(reference, refs, cases, *k) for k in wanted}
            candjobs = {(c, n): pool.submit(candidate, binary, work, c, n) for c in CLOSED + EXCHANGE for n in COUNTS}
            ref = {k: j.result() for k, j in refjobs.items()}
            ran = {k: j.result() for k, j in candjobs.items()}
        for (c, n), (folder, status, _, _) in sorted(ran.items(), key=lambda kv: (name(kv[0][0]), kv[0][1])):
            if status != 0:
                verdict(False, "%s at %d sub-steps: exit status %d (see %s)" % (name(c), n, status, folder))

        print("Closed prism, load ratio 2 from nitrification alone: the organic matter's total in every sub-step"
              " of balances.csv against the start's")
        worst = []
        for c in CLOSED:
            for n in COUNTS:
                folder, status, epi, hypo = ran[c, n]
                if status != 0:
                    continue
                start = start_total(epi, hypo)
                totals = organic_totals(folder)
                label, total = max(totals, key=lambda t: abs(t[1] - start))
                dev = abs(total - start)
                worst.append((dev, c, n, label, start, total))
                print("      EEM %-5g %2d sub-steps: start %.3f, largest deviation %.4f (%s: %.3f), %d sub-steps" %
                      (c[1], n, start, dev, label, total, len(totals)))
        if worst:
            dev, c, n = max(worst, key=lambda w: w[0])[:3]
            verdict(dev <= CLOSED_BOUND, "closed: every sub-step's total within %g of the start's (worst %.4f, EEM %g"
                    " at %d sub-steps)" % (CLOSED_BOUND, dev, c[1], n))

        print("Exchange prism: every month's %s of both layers in TablaCal.txt against the fine month (%s at %d)"
              % (", ".join(COMPARED), FINE, FINE_COUNT))
        print("      bound: the nearer of %s and %s + 10 %% of the fine value + 0.01" % (BASE, SAME))
        far_all, total_values = [], 0
        for c in EXCHANGE:
            for n in COUNTS:
                folder, status, _, _ = ran[c, n]
                if status != 0:
                    continue
                fine = cr.Run(ref[c, n, FINE])
                others = [cr.Run(ref[c, n, BASE]), cr.Run(ref[c, n, SAME])]
                far, count = beyond(cr.Run(folder), fine, others)
                total_values += count
                far_all += [(f, c, n) for f in far]
                worst = far[0][0] if far else 0.0
                print("      %-34s %2d sub-steps: %3d of %3d values beyond%s" %
                      (name(c), n, len(far), count, ", worst %.5f" % worst if far else ""))
        far_all.sort(key=lambda v: -v[0][0] if v[0][0] == v[0][0] else -float("inf"))
        verdict(total_values > 0 and not far_all,
                "exchange: every value within the bound: %d of %d beyond" % (len(far_all), total_values))
        for (excess, m, label, x, z, near), c, n in far_all[:20]:
            print("      %-34s %2d month %2d %-30s %12s (fine %s, nearer reference %.5f off): %.5f beyond" %
                  (name(c), n, m, label, x, z, near, excess))
        if len(far_all) > 20:
            print("      ... and %d more" % (len(far_all) - 20))

        print("For comparison, %s:" % LAST)
        closed = ("closed", 0.5, None, False)
        folder = ref[closed, 10, LAST]
        if os.path.exists(os.path.join(folder, "balances.csv")):
            epi, hypo = rc.prism_start(True, 10, 2.0, True)
            totals = organic_totals(folder)
            label, total = max(totals, key=lambda t: abs(t[1] - start_total(epi, hypo)))
            print("      closed, EEM 0.5, 10 sub-steps: organic matter's total from %.3f to %.3f (%s), %.3f at the end"
                  % (start_total(epi, hypo), total, label, totals[-1][1]))
        hyp = lambda run, m: run.rows[m][run.columns[cr.OXYGEN][1]].strip()
        for c in EXCHANGE:
            if (c, 10, LAST) not in ref:
                continue
            runs = [cr.Run(ref[c, 10, p]) for p in (FINE, LAST, SAME, BASE)]
            cand = cr.Run(ran[c, 10][0]) if ran[c, 10][1] == 0 else None
            for m in (0, 1):
                print("      %-34s 10 sub-steps, month %d, hypolimnion's oxygen: fine %s, %s %s, %s %s, %s %s%s" %
                      (name(c), m + 1, hyp(runs[0], m), LAST, hyp(runs[1], m), SAME, hyp(runs[2], m), BASE,
                       hyp(runs[3], m), ", candidate %s" % hyp(cand, m) if cand else ""))
        print("%s: %d bounds fail" % ("FAIL" if fails else "pass", fails))
    finally:
        if not a.work:
            shutil.rmtree(work, ignore_errors=True)
    return 1 if fails else 0


if __name__ == "__main__":
    sys.exit(main())
