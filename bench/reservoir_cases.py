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
    reservoir_cases.py prism DIR --closed|--exchange [--eem 0.5] [--substeps 10]
                      [--load 2] [--nitrogen] [--years 1]
        a prism of 100 ha (levels every 5 m, 1 hm3 a metre) holding 10 hm3,
        10 m of water, every month; the thermocline at 4 m (4 and 6 hm3,
        PORCENTVO 40) from March to November, one layer from December to
        February; the exchange between the layers (EEM, cm2/s) and the
        sub-steps given. The temperatures are given as data (OPCIONTEMPERATURA
        0): the epilimnion (the whole reservoir in a one-layer month) at 20
        degC times a seasonal factor, 0.45 in October rising to 1.5 in July
        (PRISM_SEASON), the hypolimnion at 12 degC. Both oxygen
        half-saturation constants at 0.01, the example's thetas; no algae (no
        chlorophyll at the start, no growth, respiration nor settling of what
        the inflow brings), coliforms that neither decay
        nor settle (KEMB, VSEMB 0), no ammonification,
        denitrification nor settling of organic nitrogen, no sediment flux but
        the one below. Every concentration given here is the model's own, as
        balances.csv prints it (organic matter as ultimate BOD, ammonium and
        nitrate by their factors of the coefficients file); the files take
        them in their own units. Oxygen starts at 7 mg/l in both layers.
        --closed: no inflow nor release, no settling of organic matter,
          reaeration nor decay (KDEMB 0), nitrification 0.1 a day (KNAIEMB);
          organic matter 93.47 in the epilimnion and 0 in the hypolimnion,
          organic nitrogen 0.5, nitrate 1.0 and, in both layers, the ammonium
          whose nitrification sets the load ratio (10.23 for 2 at 10
          sub-steps). Nitrogen is always on.
        --exchange: 3 hm3 a month in and out, the inflow carrying organic
          matter 5 and oxygen 8 (the rest as the example's), reaeration 0.3 a
          day (KAEMB), organic matter settling by 0.1 m a day and decaying by
          0.1 a day (KDEMB). Without --nitrogen the nitrogen and the
          phytoplankton are off, and the organic matter of both layers sets
          the load ratio (38.09 for 1.63 at 10 sub-steps); with it
          nitrification is 0.1 a day, organic matter and ammonium stand as
          25.39 to 2.78 and set the load ratio together (25.39 and 2.78 for
          1.63 at 10 sub-steps), organic nitrogen 0.5, nitrate 1.0, and the
          hypolimnion takes an ammonium sediment flux of 0.3 g/m2 a day while
          its oxygen is under 1 mg/l.
        The load ratio is what the epilimnion's oxygen sinks, held at the
        start with their rates at 20 degC, would take of its oxygen over the
        first sub-step, divided by the oxygen there is: (KDEMB L + 4.57 KNAIEMB
        NH4) O2 / (K + O2) dt / O2, with the sinks that are on. The example
        writes balances.csv, a row every sub-step.
    reservoir_cases.py moderate DIR [--end 0.5] [--substeps 30] [--years 1]
        a two-layer reservoir of 17 hm3 (areas 20 to 200 ha, 19.8 hm3 at 18 m) that
        fills from `end` of its capacity in October to full in February and
        ends the year at `end` again, under the example's equilibrium
        temperature; the thermocline at 3 m the whole year, an exchange
        between the layers (EEM) of 0.1 cm2/s, the example's oxygen
        half-saturation constants (0.5 and 0.6), every cycle on. It is fed
        by a stream of 0.05 m3/s in summer (July to September, more in the
        wet months) under an outfall of 0.3 m3/s (--outfall; DBO5 250 mg/l,
        ammonium 40 mg/l N, no oxygen), which leaves its hypolimnion near
        anoxia, nearly every sub-step taking its oxygen sinks at its end.
    reservoir_cases.py substeps DIR N
        sets every reservoir's sub-steps (INCRETIEM of the quality data
        file) of the basin in DIR to N.
    reservoir_cases.py halfsat DIR K
        sets both oxygen half-saturation constants of the basin in DIR to K.
    reservoir_cases.py areas DIR K
        multiplies the areas of every reservoir's level-area-volume curve
        (SUPERFEMB, record 11 of each reservoir's 13 in red.dat) of the basin
        in DIR by K, its levels and volumes kept; red.dat is taken one record
        a line, as the scripts of bench/ write it. With K 70 it mends the
        curve of the basins make_basin.py wrote until commit 4c5f130 (areas
        0 to 8.9 ha under volumes of 0 to 100 hm3, a whole curve 59 times off
        its areas) into the one it writes now (areas 0 to 623 ha).

The program is then run in DIR with no arguments."""

import argparse
import math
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

# The prism of the layers' exchange: 100 ha, levels every 5 m, 10 hm3 at
# 10 m; the epilimnion's seasonal factor, October first; what stays of the
# constituents of the example without the nitrogen and the phytoplankton.
PRISM5 = (" ".join("%d" % (500 + 5 * k) for k in range(10)), " ".join(["100"] * 10),
          " ".join("%d" % (5 * k) for k in range(10)))
PRISM_SEASON = [0.45, 0.60, 0.70, 0.80, 0.90, 1.00, 1.10, 1.25, 1.40, 1.50, 1.30, 0.90]
PRISM_EPILIMNION_T = 20.0
PRISM_OXYGEN = 7.0
PRISM_HALFSAT = 0.01
PRISM_KD, PRISM_KN, NITRIFIED_O2 = 0.1, 0.1, 4.57  # decay and nitrification (1/day); oxygen per ammonium
PRISM_CLOSED_L = 93.47
PRISM_N = {"Nitrógeno Orgánico": 0.5, "Nitratos": 1.0}
PRISM_NH4_PER_L = 2.78 / 25.39
PRISM_FLOW = 3.0  # hm3 a month
PRISM_INFLOW = {"DBO5": 5.0, "Oxígeno Disuelto": 8.0}
NITROGEN_AND_ALGAE = EXAMPLE_CONSTITUENTS[4:]
NITROGEN_AND_ALGAE_RECORDS = [p + s for s in ("COND", "EMB") for p in (
    "KNOA", "VSNO", "KNAI", "KNO3", "KMAXGROW", "KRESP", "VSALG", "KFOSF", "VSFOSF", "KFOSFA", "KE", "ISAT",
    "ALFAFITO")] + ["IOCON", "CURVAIOCON", "FLUMCON", "CURVAFLUMCON", "IOEM", "CURVAIOEM", "FLUMEM", "CURVAFLUMEM"]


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


def areas(folder, k):
    """The areas of every reservoir's curve in red.dat times k. After the 5
    records of the head come the reservoirs (their count the second value
    of record 5), 13 records each, the areas the 11th."""
    def change(lines):
        count = int(lines[4].split()[1])
        for e in range(count):
            i = 5 + 13 * e + 10
            f = lines[i].split()
            lines[i] = " ".join(["%g" % (k * float(v)) for v in f[:10]] + f[10:])
    edit(os.path.join(folder, "red.dat"), change)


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


def coefficients(folder, tag):
    """The numbers of the section `tag` of the basin's coefficients file."""
    lines = open(os.path.join(folder, "coeficientes.dat"), encoding="latin-1").read().split("\n")
    i = next(k for k, l in enumerate(lines) if l.split() and l.split()[0] == tag)
    return [float(v) for v in lines[i + 1].split()]


def to_file_units(folder):
    """Factors that turn the model's concentrations into those of the input
    files, by constituent: organic matter from ultimate BOD to DBO5,
    ammonium and nitrate by their factors (<UNIDADESESTEQUIOMETRICAS>)."""
    u = coefficients(folder, "<UNIDADESESTEQUIOMETRICAS>")
    bod = 1.0 - math.exp(-5.0 * u[0]) if int(10000 * u[0]) != 0 else 1.0
    return {"DBO5": bod, "Amonio": 1.0 / u[1], "Nitratos": 1.0 / u[2], "Chla": 1.0 / u[3],
            "Fósforo Inorgánico": 1.0 / u[4]}


def add_curves(path, curves):
    """Time curves (name, twelve factors) added after the last of the
    quality data file; their numbers returned."""
    numbers = []

    def change(lines):
        c = next(k for k, l in enumerate(lines) if l.startswith("Curvas temporales"))
        count = int(lines[c + 1].split()[0])
        while lines[-1].strip() == "":
            lines.pop()
        for name, factors in curves:
            count += 1
            numbers.append(count)
            lines += ["'%s'" % name, " ".join("%.4f" % v for v in factors)]
        lines[c + 1] = str(count)
        lines.append("")
    edit(path, change)
    return numbers


def constituent_rows(path, change):
    """The records per constituent of the example's elements, in a basin
    whose temperatures are given as data (no temperature column), passed
    through change(kind, values) -> values: kind is "diffuse" and
    "sediment" (their values after the element's number), "aquifer",
    "epilimnion", "hypolimnion", "return" and "intake"."""
    def records(lines):
        at = lambda heading: next(k for k, l in enumerate(lines) if l.startswith(heading))
        c, d = at("'Concentraciones iniciales'"), at("Depuraci")
        rows = [("diffuse", at("Vertidos difusos") + 4, 1), ("sediment", at("Flujos de sedimentos") + 3, 1),
                ("aquifer", c + 3, 0), ("epilimnion", c + 6, 0), ("hypolimnion", c + 9, 0), ("return", d + 3, 0),
                ("intake", d + 6, 0)]
        for kind, r, head in rows:
            f = lines[r].split()
            lines[r] = "   ".join(f[:head] + change(kind, f[head:]))
    edit(path, records)


def without_nitrogen(folder):
    """The basin in folder (temperatures given as data) without the
    nitrogen and the phytoplankton: their options off, their kinetic
    records, their columns and their blocks of the quality of inflows
    gone."""
    path = os.path.join(folder, "calidad.dat")

    def quality(lines):
        i = next(k for k, l in enumerate(lines) if l.startswith("Opciones:")) + 1
        f = lines[i].split(None, 6)
        lines[i] = " ".join(f[:3] + ["0", "0"] + f[5:6]) + "    " + f[6]

        def label(line):  # the first word after a record's numbers
            return next((w for w in line.split() if not w.lstrip("-").replace(".", "").isdigit()), "")
        lines[:] = [l for l in lines if label(l).rstrip(":") not in NITROGEN_AND_ALGAE_RECORDS]
    edit(path, quality)
    constituent_rows(path, lambda kind, values: values[:-len(NITROGEN_AND_ALGAE)])

    def inflows(lines):
        out, drop = [], False
        for k, l in enumerate(lines):
            if not drop and k > 3 and "(" in l and l[:l.index("(")].strip() in NITROGEN_AND_ALGAE:
                drop = l[:l.index("(")].strip()
            if not drop:
                out.append(l)
            elif l.startswith("Fin de " + drop):
                drop = False
        lines[:] = out
    edit(os.path.join(folder, "aportaciones.dat"), inflows)


def prism_start(closed, n, load, nitrogen):
    """The model's start concentrations of the prism (epilimnion,
    hypolimnion), by constituent, for the load ratio `load` at n sub-steps."""
    dt = 30.0 / n
    limit = PRISM_OXYGEN / (PRISM_HALFSAT + PRISM_OXYGEN) * dt / PRISM_OXYGEN
    if closed:
        nh4 = load / (NITRIFIED_O2 * PRISM_KN * limit)
        epi = {"DBO5": PRISM_CLOSED_L, "Amonio": nh4}
        hypo = {"DBO5": 0.0, "Amonio": nh4}
    elif nitrogen:
        bod = load / ((PRISM_KD + NITRIFIED_O2 * PRISM_KN * PRISM_NH4_PER_L) * limit)
        epi = hypo = {"DBO5": bod, "Amonio": PRISM_NH4_PER_L * bod}
    else:
        epi = hypo = {"DBO5": load / (PRISM_KD * limit)}
    epi, hypo = dict(epi), dict(hypo)
    for layer in (epi, hypo):
        layer["Oxígeno Disuelto"] = PRISM_OXYGEN
        if closed or nitrogen:
            layer.update(PRISM_N)
            layer["Chla"] = 0.0
    return epi, hypo


def prism(folder, closed, eem, n, load, nitrogen, years):
    flow = 0.0 if closed else PRISM_FLOW
    drawn.write_case(folder, PRISM5, [PRISM_VOLUME] * 12, [flow] * 12, 1, False, years, 0.0, 0.0)
    without_temperature(folder)
    nitrogen = closed or nitrogen
    if not nitrogen:
        without_nitrogen(folder)
    path = os.path.join(folder, "calidad.dat")
    season, layers = add_curves(path, [("Temperatura del prisma", PRISM_SEASON),
                                       ("Dos capas de marzo a noviembre", THERMOCLINE)])
    set_record(path, "TEPI:", "%8g" % PRISM_EPILIMNION_T)
    set_record(path, "CURVATEPI:", "%8d" % season)
    set_record(path, "EEM:", "%8g" % eem)
    set_record(path, "CURVAEEM:", "       1")
    set_record(path, "ZTEM:", "%8g" % 4.0)
    set_record(path, "CURVTZTEM:", "%8d" % layers)
    set_record(path, "PORCENTVO:", "%8g" % 40.0)
    set_record(path, "KEMB", "%8g" % 0.0)
    set_record(path, "VSEMB", "%8g" % 0.0)
    set_record(path, "KAEMB", "%8g" % (0.0 if closed else 0.3))
    set_record(path, "KDEMB", "%8g" % (0.0 if closed else PRISM_KD))
    set_record(path, "VSLEMB", "%8g" % (0.0 if closed else 0.1))
    if nitrogen:
        for label, value in (("KNOAEMB", 0.0), ("VSNOEMB", 0.0), ("KNAIEMB", PRISM_KN), ("KNO3EMB", 0.0),
                             ("KMAXGROWEMB", 0.0), ("KRESPEMB", 0.0), ("VSALGEMB", 0.0)):
            set_record(path, label, "%8g" % value)
    names = EXAMPLE_CONSTITUENTS[1:] if nitrogen else EXAMPLE_CONSTITUENTS[1:4]
    units = to_file_units(folder)
    epi, hypo = prism_start(closed, n, load, nitrogen)
    flux = {"Amonio": 0.3} if nitrogen and not closed else {}

    def rows(kind, values):
        if kind == "sediment":
            return ["%g" % flux.get(c, 0.0) for c in names]
        if kind in ("epilimnion", "hypolimnion"):
            start = epi if kind == "epilimnion" else hypo
            return ["%.10g" % (start[c] * units.get(c, 1.0)) if c in start else v for c, v in zip(names, values)]
        return values
    constituent_rows(path, rows)
    halfsat(folder, PRISM_HALFSAT)
    inflow_quality(folder, lambda c, v: PRISM_INFLOW[c] * units.get(c, 1.0) if c in PRISM_INFLOW else v)
    substeps(folder, n)
    return epi, hypo
# The moderate case: levels (m), areas (ha) and volumes (hm3) of 17 hm3 at
# 518 m, and its stream (hm3 a month, October to September).
MODERATE = ("500 502 504 506 508 510 512 514 516 518", "20 40 60 80 100 120 140 160 180 200",
            " ".join("%g" % (0.02 * sum(a + 10 for a in range(20, 20 * k + 1, 20))) for k in range(10)))
MODERATE_STREAM = [2.0, 3.0, 4.0, 4.0, 4.0, 3.0, 2.0, 1.0, 0.5, 0.13, 0.13, 0.13]


def moderate(folder, end, n, years, flow):
    full = 17.0
    low = end * full
    volfin = [low + (full - low) * f for f in (0.2, 0.4, 0.6, 0.8, 1.0, 1.0, 1.0, 0.9, 0.7, 0.5, 0.25, 0.0)]
    outfall = flow * 86400 * 30 / 1e6
    inflow = [q + outfall for q in MODERATE_STREAM]
    drawn.write_case(folder, MODERATE, volfin, inflow, 1, False, years, 0.0, 0.0)
    share = [outfall / q for q in inflow]

    # The inflow quality file holds a row a month (year, month, value): the
    # outfall's share is that of the row's month.
    def values(lines):
        block = None
        for k, l in enumerate(lines):
            f = l.split()
            if f and f[0].isdigit() and block:
                if block in OUTFALL_WATER:
                    v, c = float(f[2]), share[int(f[1]) - 1]
                    lines[k] = "%s %s %.6g" % (f[0], f[1], v + c * (OUTFALL_WATER[block] - v))
            elif l.startswith("Fin de"):
                block = None
            elif block is None and "(" in l and k > 3:  # a block's heading, "DBO5 (mg/l)"
                block = l[:l.index("(")].strip()
    edit(os.path.join(folder, "aportaciones.dat"), values)
    path = os.path.join(folder, "calidad.dat")
    set_record(path, "EEM:", "%8g" % 0.1)
    set_record(path, "CURVAEEM:", "       1")
    set_record(path, "ZTEM:", "%8g" % 3.0)
    set_record(path, "CURVTZTEM:", "       1")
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
    r = sub.add_parser("prism")
    r.add_argument("folder")
    kind = r.add_mutually_exclusive_group(required=True)
    kind.add_argument("--closed", action="store_true")
    kind.add_argument("--exchange", action="store_true")
    r.add_argument("--eem", type=float, default=0.5, help="the exchange between the layers, cm2/s")
    r.add_argument("--substeps", type=int, default=10)
    r.add_argument("--load", type=float, help="the load ratio (default: 2 closed, 1.63 exchange)")
    r.add_argument("--nitrogen", action="store_true", help="the exchange with nitrogen")
    r.add_argument("--years", type=int, default=1)
    d = sub.add_parser("moderate")
    d.add_argument("folder")
    d.add_argument("--end", type=float, default=0.5, help="the share of the capacity held at the year's end")
    d.add_argument("--substeps", type=int, default=30)
    d.add_argument("--years", type=int, default=1)
    d.add_argument("--outfall", type=float, default=0.3, help="the outfall's flow, m3/s")
    s = sub.add_parser("substeps")
    s.add_argument("folder")
    s.add_argument("n", type=int)
    h = sub.add_parser("halfsat")
    h.add_argument("folder")
    h.add_argument("k", type=float)
    c = sub.add_parser("areas")
    c.add_argument("folder")
    c.add_argument("k", type=float)
    a = ap.parse_args()
    if a.case in ("pond", "outfall", "turnover", "hypolimnion", "prism", "moderate"):
        os.makedirs(a.folder, exist_ok=True)
    if a.case == "pond":
        pond(a.folder, a.k, a.years)
    elif a.case == "outfall":
        outfall(a.folder, a.load, a.constituent)
    elif a.case == "turnover":
        turnover(a.folder, a.kd, a.substeps)
    elif a.case == "hypolimnion":
        hypolimnion(a.folder, a.substeps, a.years)
    elif a.case == "prism":
        load = a.load if a.load is not None else (2.0 if a.closed else 1.63)
        prism(a.folder, a.closed, a.eem, a.substeps, load, a.nitrogen, a.years)
    elif a.case == "moderate":
        moderate(a.folder, a.end, a.substeps, a.years, a.outfall)
    elif a.case == "substeps":
        substeps(a.folder, a.n)
    elif a.case == "areas":
        areas(a.folder, a.k)
    else:
        halfsat(a.folder, a.k)


if __name__ == "__main__":
    main()
