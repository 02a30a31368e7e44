#!/usr/bin/env python3
"""The fuzzer's judge on runs that it once misjudged or that bound its limits.

Usage: judge_test.py PROGRAM

The judge is a function of what a run leaves: its status, its run log and
result files, how its limit cut it, and the processor seconds of it and of
the same input's run of the optimised build. Each row of TIMES changes one
input file of a basin of basins.py and gives those seconds, as they were
measured once (the sanitizer build that .ci/run makes and the README build,
at the program of the rows' date), and the run log that the run wrote: no
row reads a clock. A row of "no hang" holds a run of the build under test
given the campaign's limit for its optimised run: it ends within the limit,
or the judge takes it for a long run. A row of a verdict holds the judge's
verdict of the run cut at its limit. Each row of RUNS runs PROGRAM on a
basin with its changes, with no limit, and holds the judge's verdict of its
files.
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import basins  # noqa: E402
import fuzz  # noqa: E402

EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")

# The run log of the example, 0.5 0.5 after <TECTAS>, cut on the sanitizer
# build after the first month of its reservoir refined to finer sub-steps
# (the lines after its header).
FIRST_REFINED_MONTH = (" El cálculo del embalse diverge con el diferencial de cálculo dado\n Embalse:\n"
                       " Embalse Mayor\n Año, Mes:           1           1\n"
                       " Se integra el mes con subpasos más finos, número de subpasos:        3840\n"
                       ).encode("latin-1")
TECTAS = ("coeficientes.dat", b"<TECTAS>\r\n", b"<TECTAS>\r\n0.5   0.5\r\n")
KFOSFCOND = ("calidad.dat", b"     0.1      0.1      0.1      0.1    KFOSFCOND",
             b"     0.1    -30.1      0.1      0.1    KFOSFCOND")
EMBALSES = ("coeficientes.dat", b"<EMBALSES>\n0.05 0.01 2.0\n", b"<EMBALSES>\n0.05 100 2.0\n")
A_MILLION_SEGMENTS = ("calidad.dat", b"   500.0    500.0    500.0    250.0    INCRX",
                      b"   500.0    0.0085    500.0    250.0    INCRX")
UNCHANGED = (None, None, None)


def utf16(data):
    """A file saved in UTF-16 with its byte-order mark."""
    return b"\xff\xfe" + data.decode("latin-1").encode("utf-16-le")


# The same million segments, with calidad.dat in UTF-16 and CR line ends: its
# least work is read as the program reads the file.
CALIDAD = basins.example_basin(EXAMPLES)["calidad.dat"]
A_MILLION_SEGMENTS_UTF16_CR = ("calidad.dat", CALIDAD, utf16(
    CALIDAD.replace(A_MILLION_SEGMENTS[1], A_MILLION_SEGMENTS[2]).replace(b"\r\n", b"\r")))

# (what, basin, (file, text, its replacement), run log, seconds of the
# optimised run or "cut" at its limit, seconds of the run under test or
# "cut" at its limit or "wait" with its time unspent, what is held)
TIMES = [
    ("the example with reach 2's KFOSFCOND at -30.1 (a growth path in 18 months), the least and the most "
     "times measured", "example", KFOSFCOND, b"", 0.65, 32.0, "no hang"),
    ("the example, 0.5 0.5 after <TECTAS>: months refined to 30,720 after one of 3,840", "example", TECTAS, b"",
     1.44, 25.3, "no hang"),
    ("generated basin A, <EMBALSES> 0.05 100 2.0: every month refined, to 15,360 sub-steps", "generated-A",
     EMBALSES, b"", 5.02, 95.3, "no hang"),
    ("the example, cut after its first refined month, whose optimised run ended in 0.9 s", "example", TECTAS,
     FIRST_REFINED_MONTH, 0.9, "cut", "hang"),
    ("the example, cut after its first refined month, whose optimised run ended in 0.3 s", "example", TECTAS,
     FIRST_REFINED_MONTH, 0.3, "cut", "hang"),
    ("the example, whose optimised run did not end either", "example", UNCHANGED, b"", "cut", "cut", "hang"),
    ("the example with reach 2 in a million segments (65 s of the optimised build), which did not end",
     "example", A_MILLION_SEGMENTS, b"", "cut", "cut", "ok-long-run"),
    ("the same, calidad.dat in UTF-16 with CR line ends", "example", A_MILLION_SEGMENTS_UTF16_CR, b"", "cut", "cut",
     "ok-long-run"),
    ("the example, a run that waits, its processor time unspent", "example", UNCHANGED, b"", 0.05, "wait",
     "hang"),
]

# Rio Medio about a millimetre deep (asterisks in the partial result file of
# reaches); Tramo del Acuifero gaining from April from an aquifer that does
# not exist (a stop).
MILLIMETRE = ("calidad.dat", b"1        1        2    TIPOHID", b"2        1        2    TIPOHID")
NO_AQUIFER = ("red.dat", b"\n1 0 0\n'Regadio", b"\n2 0 0\n'Regadio")

# A comment of the example's coefficients file with a number scaled by 30
# orders of magnitude, which changes no result.
SCALED = ("coeficientes.dat", b"a + b * U ** c (1/d", b"a + b * U ** c (1e30/d")

VEKARCH = basins.example_basin(EXAMPLES)["VekArch.cal"]
VEKARCH_UTF16 = ("VekArch.cal", VEKARCH, utf16(VEKARCH))
# Its version written with a thousands point and a decimal comma.
VEKARCH_THOUSANDS = ("VekArch.cal", b"VERSION 1.4", b"VERSION 1.000,4")


def names_unreadable(folder):
    """The run log with the lines that name the files of asterisks made
    unreadable, as a campaign once found them."""
    path = os.path.join(folder, "tornal.log")
    with open(path, "rb") as f:
        log = f.read()
    with open(path, "wb") as f:
        f.write(log.replace(fuzz.ASTERISK_FIELD, b" Campo ilegible "))


# (what, basin, [(file, text, its replacement), ...], verdict[, what is done
# to the run's files before they are judged])
RUNS = [
    ("the example, a constituent named 'Coliformes totales del tram***x', cut to 30 characters", "example",
     [("calidad.dat", b"'Coliformes totales'", b"'Coliformes totales del tram***x'")], "ok-end"),
    ("the example, Rio Medio about a millimetre deep, then a stop: the asterisks of the months before it are named",
     "example", [MILLIMETRE, NO_AQUIFER], "ok-stop-asterisks-named"),
    ("the example, Rio Medio about a millimetre deep and a number scaled by 1e30, its asterisks unnamed",
     "example", [MILLIMETRE, SCALED], "nonfinite", names_unreadable),
    ("the same, then a stop", "example", [MILLIMETRE, SCALED, NO_AQUIFER], "nonfinite", names_unreadable),
    ("the example, VekArch.cal in UTF-16: refused on the console", "example", [VEKARCH_UTF16], "ok-stop-before-log"),
    ("the example, VekArch.cal's version written 1.000,4: refused on the console", "example", [VEKARCH_THOUSANDS],
     "ok-stop-before-log"),
]

HEADER = b" Numero de versio:  1.39999998    \n"


def changed(all_basins, basin, *changes):
    """The input files of the basin with the changes, or a note of why a
    change does not apply."""
    files = dict(all_basins[basin])
    for name, text, replacement in changes:
        if name is None:
            continue
        if files[name].count(text) != 1:
            return None, "%r is not once in %s" % (text, name)
        files[name] = files[name].replace(text, replacement)
    return files, None


def judge_times(files, log, release_seconds, seconds):
    """The judge's verdict of a run given the campaign's limits (None: the
    run ends within its limit), in a folder holding the inputs and the run
    log."""
    if release_seconds == "cut":
        release = fuzz.Run(-9, fuzz.RELEASE_TIMEOUT, "time", fuzz.RELEASE_TIMEOUT)
    else:
        release = fuzz.Run(0, release_seconds, None, fuzz.RELEASE_TIMEOUT)
    limit = fuzz.sanitizer_limit(release, fuzz.TIMEOUT)
    if seconds == "wait":
        run = fuzz.Run(-9, 0.01, "wait", limit)
    elif seconds == "cut" or seconds > limit:
        run = fuzz.Run(-24, limit, "time", limit)
    else:
        return None, limit
    folder = tempfile.mkdtemp(prefix="tornal-judge-")
    try:
        for name, data in dict(files, **{"tornal.log": HEADER + log}).items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
        return fuzz.judge(folder, files, run, b"", b"", release), limit
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    program = os.path.abspath(sys.argv[1])
    all_basins = basins.all_basins(EXAMPLES)
    failures = 0
    for what, basin, change, log, release_seconds, seconds, held in TIMES:
        files, why = changed(all_basins, basin, change)
        if files is None:
            ok, seen = False, why
        else:
            verdict, limit = judge_times(files, log, release_seconds, seconds)
            ok = verdict != "hang" if held == "no hang" else verdict == held
            seen = "%s, limit %d s" % (verdict or "ends", limit)
        print("%s %s: %s" % ("ok  " if ok else "FAIL", what, seen))
        failures += not ok
    for what, basin, changes, held, *after in RUNS:
        files, why = changed(all_basins, basin, *changes)
        if files is None:
            print("FAIL %s: %s" % (what, why))
            failures += 1
            continue
        folder = tempfile.mkdtemp(prefix="tornal-judge-")
        try:
            for name, data in files.items():
                with open(os.path.join(folder, name), "wb") as f:
                    f.write(data)
            p = subprocess.run([program], cwd=folder, stdin=subprocess.DEVNULL, capture_output=True,
                               env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
            run = fuzz.Run(p.returncode, None, None, None)
            for change in after:
                change(folder)
            verdict = fuzz.judge(folder, files, run, p.stdout, p.stderr, None)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        ok = verdict == held
        print("%s %s: %s (status %d)" % ("ok  " if ok else "FAIL", what, verdict, p.returncode))
        failures += not ok
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
