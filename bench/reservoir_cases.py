#!/usr/bin/env python3
"""Basin folders for measuring the reservoir's oxygen and its cost, written
from the example basin as drawn_down_reservoir.py writes its cases:

    reservoir_cases.py pond DIR [--k 0.05] [--years 2]
        a pond 2.5 m deep on 10 ha (0.25 hm3, upright walls), one layer,
        under the surface heat balance, fed by a stream of 0.0138 m3/s and
        an outfall of 0.05 m3/s (coliforms 1e6, DBO5 250 mg/l, ammonium
        40 mg/l N, no oxygen) and releasing both; organic matter decays by
        0.3 a day. --k sets both oxygen half-saturation constants (BOD decay
        and nitrification, CTELIMITACIONNUTRIENTES 1 and 2 of the
        coefficients file); without it they stay at the example's 0.5 and 0.6.
    reservoir_cases.py outfall DIR --load 3.4e38 [--constituent "Coliformes totales"]
        the example basin whose reservoir receives water carrying `load`
        of the constituent in every month: the inflow above it is given
        that concentration and Rio Alto passes it on as it comes.
    reservoir_cases.py turnover DIR --kd KD [--substeps 30]
        the example basin whose reservoir starts anoxic: both layers at
        oxygen 0, DBO5 20 mg/l and ammonium 5 mg/l (the start concentrations
        COEMB and COEMB2 of the quality data file); both oxygen
        half-saturation constants at 0.05, nitrification (KNAIEMB) 0.2 a
        day, organic matter decaying by KD a day (KDEMB) and the sub-steps
        given. The example's thermocline (curve 3, 0 from December to March)
        mixes the layers in December. The example writes balances.csv
        (OPCIONBALANCES 1, INRESPAREMB 1), a row every sub-step.
    reservoir_cases.py hypolimnion DIR [--substeps 20] [--years 2]
        the example basin whose reservoir is a prism of 100 ha holding 10 m
        of water (1e7 m3, upright walls) every month, releasing what the
        example's inflow brings it (2 to 14 hm3 a month; no evaporation nor
        seepage); the thermocline at 4 m, one layer from December to
        February; an exchange between the layers (EEM) of 0.002 cm2/s; every
        cycle on (oxygen, nitrogen, phytoplankton); organic matter decaying
        by 0.22 a day and settling by 0.1 m a day; the oxygen
        half-saturation constants of decay and nitrification 0.6 and 0.8; a
        sediment flux (FLUJSEDEMB) of 2.0 of every constituent, oxygen
        included, into the bottom layer; the inflow carrying DBO5 14 mg/l and
        oxygen 7 mg/l. Where that leaves a choice: the temperatures are given
        as data (OPCIONTEMPERATURA 0, so no temperature column): the
        hypolimnion at 12 degC (THIPO), the epilimnion, or the whole
        reservoir in a one-layer month, at the example's equilibrium
        temperature (TEPI 15 degC times its seasonal curve, 6 to 19.5 degC),
        the reaches at theirs; the rest is the example's: the start
        concentrations of both layers, the other constituents of the
        inflow, the shares of the inflow entering (0.8) and of the release
        leaving (0.3) the epilimnion, the wind reaeration, the nitrogen and
        phytoplankton constants and every theta, the sediment fluxes of
        ammonium, nitrate and phosphate acting only over an anoxic bottom
        (FLUJOSEDIMENTOSNOANOXIA 0), the coliforms. Rio Alto passes the
        inflow to the reservoir as it comes.
    reservoir_cases.py substeps DIR N
        sets every reservoir's sub-steps (INCRETIEM of the quality data
        file) of the basin in DIR to N.
    reservoir_cases.py halfsat DIR K
        sets both oxygen half-saturation constants of the basin in DIR to K.

The program is then run in DIR with no arguments."""

import argparse
import os
import shutil

import drawn_down_reservoir as drawn

# The pond: levels (m), areas (ha) and volumes (hm3); 0.1 hm3 a metre.
POND = (" ".join("%d" % (500 + k) for k in range(10)), " ".join(["10"] * 10),
        " ".join("%g" % (0.1 * k) for k in range(10)))
POND_VOLUME = 0.25
STREAM, OUTFALL = 0.0138, 0.05  # m3/s
OUTFALL_WATER = {"Coliformes totales": 1e6, "DBO5": 250.0, "Oxígeno Disuelto": 0.0, "Amonio": 40.0}

# The constituents of the example basin, in the order of its records.
EXAMPLE_CONSTITUENTS = ["Temperatura", "Coliformes totales", "DBO5", "Oxígeno Disuelto", "Nitrógeno Orgánico",
                        "Amonio", "Nitratos", "Chla", "Fósforo Orgánico", "Fósforo Inorgánico"]
TURNOVER_START = {"DBO5": 20.0, "Oxígeno Disuelto": 0.0, "Amonio": 5.0}
# The hypolimnion case: a prism of 100 ha, 1 hm3 a metre, 10 m of water;
# the water of its inflow; the temperature of the hypolimnion; the factors
# of the thermocline (4 m), October first.
PRISM = (" ".join("%d" % (500 + 2 * k) for k in range(10)), " ".join(["100"] * 10),
         " ".join("%d" % (2 * k) for k in range(10)))
PRISM_VOLUME = 10.0
STREAM_WATER = {"DBO5": 14.0, "Oxígeno Disuelto": 7.0}
HYPOLIMNION_T = 12.0
THERMOCLINE = [1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1]


def edit(path, change):
    """The file's lines passed through change(lines), which edits them in
    place; the file keeps its line ends (LF or CR LF)."""
    eol = "\r\n" if b"\r\n" in open(path, "rb").read() else "\n"
    lines = open(path, encoding="latin-1").read().split("\n")
    change(lines)
    open(path, "w", encoding="latin-1", newline=eol).write("\n".join(lines))


def set_record(path, label, values):
    """The record `label` of the example's quality data file (its trailing
    label kept) given `values` in place of its numbers."""
    def change(lines):
        i = next(k for k, l in enumerate(lines) if label in l.split())
        lines[i] = values + "    " + lines[i][lines[i].index(label):]
    edit(path, change)


def inflow_quality(folder, change):
    """Each monthly value of the inflow quality file passed through
    change(constituent, value)."""
    def values(lines):
        block = None
        for k, l in enumerate(lines):
            f = l.split()
            if f and f[0].isdigit() and block:
                new = [change(block, float(v)) for v in f[2:]]
                if new != [float(v) for v in f[2:]]:
                    lines[k] = "%s %s %s" % (f[0], f[1], " ".join("%.6g" % v for v in new))
            elif l.startswith("Fin de"):
                block = None
            elif block is None and "(" in l and k > 3:  # a block's heading, "DBO5 (mg/l)"
                block = l[:l.index("(")].strip()
    edit(os.path.join(folder, "aportaciones.dat"), values)


def substeps(folder, n):
    def change(lines):
        # INCRETIEM is the 9th record of the reservoir data, one value per
        # reservoir (with its label after them in the example's file).
        i = next(k for k, l in enumerate(lines) if l.startswith("Datos de los embalses")) + 8
        f = lines[i].split()
        count = next((k for k, x in enumerate(f) if x.startswith("INCRETIEM")), len(f))
        lines[i] = " ".join([str(n)] * count) + ("    " + " ".join(f[count:]) if count < len(f) else "")
    edit(os.path.join(folder, "calidad.dat"), change)


def pond(folder, k, years):
    inflow = (STREAM + OUTFALL) * 86400 * 30 / 1e6  # hm3 a month
    drawn.write_case(folder, POND, [POND_VOLUME] * 12, [inflow] * 12, 2, False, years, 0.0, 0.0)
    share = OUTFALL / (STREAM + OUTFALL)
    inflow_quality(folder, lambda c, v: v + share * (OUTFALL_WATER[c] - v) if c in OUTFALL_WATER else v)
    set_record(os.path.join(folder, "calidad.dat"), "KDEMB", "     0.3")
    if k is not None:
        halfsat(folder, k)


def halfsat(folder, k):
    def change(lines):
        i = lines.index("<CTELIMITACIONNUTRIENTES>") + 1
        lines[i] = " ".join(["%g" % k, "%g" % k] + lines[i].split()[2:])
    edit(os.path.join(folder, "coeficientes.dat"), change)


def start_concentrations(folder, values):
    """The reservoir's start concentrations of both layers (COEMB and
    COEMB2 of the example's quality data file, one reservoir after one
    aquifer) given values {place in the constituent list, from 0: value}."""
    def change(lines):
        i = next(k for k, l in enumerate(lines) if l.startswith("'Concentraciones iniciales'"))
        for r in (i + 6, i + 9):
            f = lines[r].split()
            for k, v in values.items():
                f[k] = "%g" % v
            lines[r] = "   ".join(f)
    edit(os.path.join(folder, "calidad.dat"), change)


def turnover(folder, kd, n):
    for f in os.listdir(drawn.EXAMPLE):
        shutil.copy(os.path.join(drawn.EXAMPLE, f), folder)
    start_concentrations(folder, {EXAMPLE_CONSTITUENTS.index(c): v for c, v in TURNOVER_START.items()})
    path = os.path.join(folder, "calidad.dat")
    set_record(path, "KDEMB", "%8g" % kd)
    set_record(path, "KNAIEMB", "%8g" % 0.2)
    halfsat(folder, 0.05)
    substeps(folder, n)


def without_temperature(folder):
    """The example basin in folder with its temperatures given as data
    (OPCIONTEMPERATURA 0): the equilibrium temperatures of the reaches and
    of the reservoir become their water temperatures (TCON, TEPI, with
    their curves), the hypolimnion is held at HYPOLIMNION_T (THIPO, curve
    1), and every record per constituent and the quality of inflows lose
    their first value, the temperature."""
    def quality(lines):
        i = next(k for k, l in enumerate(lines) if l.startswith("1 1 1 1 1 1"))
        lines[i] = "0" + lines[i][1:]
        lines[i + 1] = "'Temperaturas como dato'"
        for k in range(i + 2, i + 11):
            for was, now in (("TECON: temperatura de equilibrio", "TCON: temperatura del agua"),
                             ("CURVATECON", "CURVATCON"), ("TEEM: temperatura de equilibrio", "TEPI: temperatura"),
                             ("CURVATEEM", "CURVATEPI")):
                lines[k] = lines[k].replace(was, now)
        j = next(k for k, l in enumerate(lines) if "TEHI:" in l.split())
        lines[j] = "%8g    THIPO: temperatura del hipolimnion (C)" % HYPOLIMNION_T
        lines[j + 1] = "       1    CURVATHIPO: curva temporal"
        # The records per constituent of the example's elements: its one
        # diffuse discharge and sediment flux (after the element's number),
        # aquifer, reservoir (both layers), return and intake.
        at = lambda heading: next(k for k, l in enumerate(lines) if l.startswith(heading))
        for r in (at("Vertidos difusos") + 4, at("Flujos de sedimentos") + 3):
            f = lines[r].split()
            lines[r] = "   ".join(f[:1] + f[2:])
        c, d = at("'Concentraciones iniciales'"), at("Depuraci")
        for r in (c + 3, c + 6, c + 9, d + 3, d + 6):
            lines[r] = "   ".join(lines[r].split()[1:])
    edit(os.path.join(folder, "calidad.dat"), quality)

    def inflows(lines):
        i = next(k for k, l in enumerate(lines) if l.startswith("Temperatura"))
        j = next(k for k, l in enumerate(lines) if l.startswith("Fin de Temperatura"))
        del lines[i:j + 1]
    edit(os.path.join(folder, "aportaciones.dat"), inflows)


def hypolimnion(folder, n, years):
    # The inflow of the example's reservoir in its first year (hm3 a month).
    rows = [l.split() for l in open(os.path.join(drawn.EXAMPLE, "resultados.dat"), encoding="latin-1")]
    inflow = [float(f[4]) for f in rows if f and f[0] == "1"]
    drawn.write_case(folder, PRISM, [PRISM_VOLUME] * 12, inflow, 1, False, years, 0.0, 0.0)
    without_temperature(folder)
    path = os.path.join(folder, "calidad.dat")
    set_record(path, "KDEMB", "%8g" % 0.22)
    set_record(path, "VSLEMB", "%8g" % 0.1)
    set_record(path, "EEM:", "%8g" % 0.002)
    set_record(path, "CURVAEEM:", "       1")
    set_record(path, "ZTEM:", "%8g" % 4.0)
    set_record(path, "CURVTZTEM:", "       6")
    nc = len(EXAMPLE_CONSTITUENTS) - 1

    def records(lines):
        i = next(k for k, l in enumerate(lines) if l.startswith("Flujos de sedimentos"))
        lines[i + 3] = "1    " + "   ".join(["2.0"] * nc)
        c = next(k for k, l in enumerate(lines) if l.startswith("Curvas temporales"))
        lines[c + 1] = "6"
        while lines[-1].strip() == "":
            lines.pop()
        lines += ["'Una capa de diciembre a febrero'", " ".join("%.2f" % v for v in THERMOCLINE), ""]
    edit(path, records)

    def change(lines):
        i = lines.index("<CTELIMITACIONNUTRIENTES>") + 1
        lines[i] = " ".join(["0.6", "0.8"] + lines[i].split()[2:])
    edit(os.path.join(folder, "coeficientes.dat"), change)
    inflow_quality(folder, lambda c, v: STREAM_WATER.get(c, v))
    substeps(folder, n)


def outfall(folder, load, constituent):
    for f in os.listdir(drawn.EXAMPLE):
        shutil.copy(os.path.join(drawn.EXAMPLE, f), folder)
    inflow_quality(folder, lambda c, v: load if c == constituent else v)
    set_record(os.path.join(folder, "calidad.dat"), "INRESCOND", "       2        1        1        1")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = ap.add_subparsers(dest="case", required=True)
    p = sub.add_parser("pond")
    p.add_argument("folder")
    p.add_argument("--k", type=float, help="both oxygen half-saturation constants")
    p.add_argument("--years", type=int, default=2)
    o = sub.add_parser("outfall")
    o.add_argument("folder")
    o.add_argument("--load", type=float, required=True)
    o.add_argument("--constituent", default="Coliformes totales")
    t = sub.add_parser("turnover")
    t.add_argument("folder")
    t.add_argument("--kd", type=float, required=True, help="the decay of organic matter, 1/day (KDEMB)")
    t.add_argument("--substeps", type=int, default=30)
    y = sub.add_parser("hypolimnion")
    y.add_argument("folder")
    y.add_argument("--substeps", type=int, default=20)
    y.add_argument("--years", type=int, default=2)
    s = sub.add_parser("substeps")
    s.add_argument("folder")
    s.add_argument("n", type=int)
    h = sub.add_parser("halfsat")
    h.add_argument("folder")
    h.add_argument("k", type=float)
    a = ap.parse_args()
    if a.case in ("pond", "outfall", "turnover", "hypolimnion"):
        os.makedirs(a.folder, exist_ok=True)
    if a.case == "pond":
        pond(a.folder, a.k, a.years)
    elif a.case == "outfall":
        outfall(a.folder, a.load, a.constituent)
    elif a.case == "turnover":
        turnover(a.folder, a.kd, a.substeps)
    elif a.case == "hypolimnion":
        hypolimnion(a.folder, a.substeps, a.years)
    elif a.case == "substeps":
        substeps(a.folder, a.n)
    else:
        halfsat(a.folder, a.k)


if __name__ == "__main__":
    main()
