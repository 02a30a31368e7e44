// Oxygen sinks stiffer than the step: the decay of organic matter and
// nitrification take oxygen at rates limited by O2 / (K + O2). Near anoxia,
// with a small half-saturation constant K and a heavy load, the limitation
// swings from nothing to all of the sink within a fraction of a mg/l, far
// faster than a sub-step of a day can follow: held at the oxygen of the
// sub-step's start, the sink takes nothing from water at the floor and then
// everything from water a little above it, and the oxygen flips between the
// two. And where water above K meets a load (a turnover that mixes an
// anoxic hypolimnion into the epilimnion's oxygen), the sinks held at the
// start take more oxygen than there is, and only the floor stops it.
//
// A sub-step takes this method where the slope of those sinks is more than
// the step bears at its length, or where the sinks held at its start would
// leave either layer's oxygen below 0 at its end (the oxygen's step is
// affine in what is held over it, so that end is foretold without the
// step). It applies to a sink whose limitation is on: a half-saturation
// constant whose whole part of 10,000 times it is not 0, 0.0001 or more; a
// smaller one switches the limitation off and the sink acts in full.
//
// Such a sub-step is cut into PARTES parts. In each, the sinks take the
// limitations of the oxygen at the part's end. Organic matter and ammonium
// follow their own linear equations exactly over the part (transport,
// settling, ammonification, uptake and the sediment flux as the sub-step
// gathers them, the other layer held at the part's start) with that
// limitation on the decay and the nitrification, so that neither takes
// more than there is; the oxygen's four-stage step holds over the part what
// they lost, through the stoichiometry. That step is affine in what it
// holds, O2 = a - F s, and the sink s does not fall as the end oxygen grows,
// so each layer's end oxygen is the root of an increasing function on [0, a]
// (0 where none is there), found
// by a safeguarded Newton iteration with the sink's slope in closed form:
// 0 or more at any step and any K, at a cost that does not grow as K falls.
// The two layers are solved in turn until layer 1 would not move. Nitrate
// gains what nitrification took, and the books hold those amounts. The
// ammonium's sediment flux follows the anoxia of the sub-step's end
// (materia_organica_oxigeno, oxygen.cpp).
#include <algorithm>
#include <cmath>

#include "reservoir/layer.h"
#include "reservoir/reservoir_steps.h"

namespace tornal {
namespace {

// The oxygen sinks of one layer over sub-step j as the sub-step's start
// holds them: R O2 / (K + O2) of decay and of nitrification, and what the
// rest of the oxygen's terms come to with those two left out.
struct SumiderosCapa {
  double RL = 0.0, KL = 0.0;  // decay: rate before the limitation times L [C], its constant
  double RN = 0.0, KN = 0.0;  // nitrification: STECHIO(1) times the rate times NH4 [C], its constant
  double A = 0.0, B = 0.0;    // the oxygen's coefficients of its own layer and of the other one [-]
  double D = 0.0;             // its independent term without the limited sinks [C]
  double O2 = 0.0;            // at the start of the sub-step [C]

  double tomado(double x) const {
    double s = 0.0;
    if (RL > 0.0) s += RL * x / (KL + x);
    if (RN > 0.0) s += RN * x / (KN + x);
    return s;
  }
  // The slope of s with respect to the oxygen x.
  double pendiente(double x) const {
    double d = 0.0;
    if (RL > 0.0) d += RL * (KL / ((KL + x) * (KL + x)));
    if (RN > 0.0) d += RN * (KN / ((KN + x) * (KN + x)));
    return d;
  }
};

SumiderosCapa sumideros_capa(const Modelo& m, const CapaEmbalse& c, int j) {
  const Calidad& cal = m.cal;
  const PosicionesContaminantes& P = cal.POS;
  const Array1<double>& KS = cal.CTELIMITACIONNUTRIENTES;
  auto p = [&](int k) { return k > 0 ? c.P(j, k) : 0.0; };
  SumiderosCapa s;
  s.A = c.AC(j, P.OD) - c.KA(j);
  s.B = c.BC(j, P.OD);
  s.O2 = p(P.OD);
  const double L = std::max(p(P.DBO), 0.0);
  s.D = c.DC(j, P.OD) + c.KA(j) * c.OSAT(j);
  if (limitacion_activa(KS(1))) {
    s.RL = c.KDSINLIM(j) * L;
    s.KL = KS(1);
  } else {
    s.D -= c.KD(j) * L;
  }
  if (cal.OPCIONNITROGENO == 1) {
    const double NH4 = std::max(p(P.NH4), 0.0);
    if (limitacion_activa(KS(2))) {
      s.RN = cal.STECHIO(1) * c.KNAISINLIM(j) * NH4;
      s.KN = KS(2);
    } else {
      s.D -= cal.STECHIO(1) * c.KNAI(j) * NH4;
    }
    if (cal.OPCIONFITOPLANCTON == 1) s.D += (cal.STECHIO(3) * c.KGROW(j) - cal.STECHIO(4) * c.KRESP(j)) * p(P.CHLA);
  }
  return s;
}

// e^z and the functions fi_k(z) = sum of z^m / (m + k)! for k = 1, 2, 3
// (fi_1 = (e^z - 1) / z, fi_k+1 = (fi_k - 1/k!) / z), by their series where
// the quotients would cancel.
struct Exponenciales {
  double e, f1, f2, f3;
};
Exponenciales exponenciales(double z) {
  Exponenciales x;
  if (std::fabs(z) < 0.25) {
    // fi_3 to the term z^11 (the next is below 1e-17 of it), in pairs, so
    // that the terms do not wait on one another.
    constexpr double c0 = 1.0 / 6, c1 = 1.0 / 24, c2 = 1.0 / 120, c3 = 1.0 / 720, c4 = 1.0 / 5040, c5 = 1.0 / 40320,
                     c6 = 1.0 / 362880, c7 = 1.0 / 3628800, c8 = 1.0 / 39916800, c9 = 1.0 / 479001600,
                     c10 = 1.0 / 6227020800, c11 = 1.0 / 87178291200;
    const double z2 = z * z, z4 = z2 * z2;
    const double p0 = (c0 + c1 * z) + z2 * (c2 + c3 * z);
    const double p4 = (c4 + c5 * z) + z2 * (c6 + c7 * z);
    const double p8 = (c8 + c9 * z) + z2 * (c10 + c11 * z);
    x.f3 = p0 + z4 * (p4 + z4 * p8);
    x.f2 = 0.5 + z * x.f3;
    x.f1 = 1.0 + z * x.f2;
    x.e = 1.0 + z * x.f1;
    return x;
  }
  const double em1 = std::expm1(z);
  x.e = em1 + 1.0;
  x.f1 = em1 / z;
  x.f2 = (x.f1 - 1.0) / z;
  x.f3 = (x.f2 - 0.5) / z;
  return x;
}

// A substance of one layer that a sink limited by oxygen takes: organic
// matter by its decay, ammonium by nitrification. Over the sub-step it
// follows dC/dt = A C + B C' + D - k f C, C' the other layer, f the
// limitation O2 / (K + O2) (1 where it is off).
struct Tomada {
  double A = 0.0, B = 0.0, D = 0.0;  // its terms without the sink, per sub-step [-], [-], [C]
  double k = 0.0;                    // the sink's rate before the limitation, per sub-step [-]
  double K = 0.0;                    // the limitation's constant [C]
  bool limitada = false;
  double C = 0.0;  // at the start of the part in hand [C]

  // The limitation at x and its slope.
  void limitacion(double x, double& f, double& df) const {
    if (!limitada) {
      f = 1.0, df = 0.0;
      return;
    }
    const double inv = 1.0 / (K + x);
    f = x * inv, df = K * inv * inv;
  }
};

// A part of length h (of the sub-step) of a substance at the limitation f,
// the other layer at Cotra: its end, what the sink took, and the slope of
// that amount with respect to f. With a = A - k f and b = (D + B Cotra) h,
// C(h) = C e^(a h) + b fi_1(a h) and the integral of C over the part is
// h (C fi_1(a h) + b fi_2(a h)); the sink takes k f times it.
struct Parte {
  double fin, tomado, pendiente;
};
Parte parte_exacta(const Tomada& t, double Cotra, double h, double f) {
  const double kf = t.k * f;
  const double z = (t.A - kf) * h, b = (t.D + t.B * Cotra) * h;
  const Exponenciales x = exponenciales(z);
  Parte p;
  p.fin = t.C * x.e + b * x.f1;
  if (!(kf > 0.0)) {
    p.tomado = 0.0;
    p.pendiente = t.k * h * (t.C * x.f1 + b * x.f2);
    if (!(p.pendiente > 0.0)) p.pendiente = 0.0;
    return p;
  }
  const double integral = h * (t.C * x.f1 + b * x.f2);
  // d fi_1 / dz = fi_1 - fi_2, d fi_2 / dz = fi_2 - 2 fi_3, dz / df = -k h.
  const double dintegral = -t.k * h * h * (t.C * (x.f1 - x.f2) + b * (x.f2 - 2.0 * x.f3));
  p.tomado = kf * integral;
  p.pendiente = t.k * integral + kf * dintegral;
  if (!(p.tomado > 0.0)) p.tomado = p.pendiente = 0.0;  // a substance the other terms take below 0
  if (!(p.pendiente > 0.0)) p.pendiente = 0.0;
  return p;
}

// One layer's organic matter and ammonium over the parts and the oxygen's
// sink they make: `otraL` and `otraN`, the other layer's values held over
// the part in hand.
struct CapaTomada {
  Tomada L, N;
  bool nitrogeno = false;
  double ST1 = 0.0;  // oxygen per unit of ammonium nitrified
  double otraL = 0.0, otraN = 0.0;

  // The sink held over the sub-step, per sub-step, that takes from the
  // oxygen over a part of length h what the two lost at end oxygen x, and
  // its slope with respect to x.
  void sumidero(double x, double h, double& s, double& ds) const {
    partes(x, h);
    const double n = 1.0 / h;  // h is 1 over a whole number of parts: exact
    s = pL.tomado * n;
    ds = pL.pendiente * dfL * n;
    if (!nitrogeno) return;
    s += ST1 * pN.tomado * n;
    ds += ST1 * pN.pendiente * dfN * n;
  }
  // The part of each substance at end oxygen x, kept for the last x of the
  // part in hand (the root that the Newton steps end on), which the
  // substances then take; `vigente` is cleared when a part starts (within
  // a part the other layer's values and h do not change).
  void partes(double x, double h) const {
    if (vigente && x == xp) return;
    double f;
    L.limitacion(x, f, dfL);
    pL = parte_exacta(L, otraL, h, f);
    if (nitrogeno) {
      N.limitacion(x, f, dfN);
      pN = parte_exacta(N, otraN, h, f);
    }
    vigente = true, xp = x;
  }
  mutable bool vigente = false;
  mutable double xp = 0.0, dfL = 0.0, dfN = 0.0;
  mutable Parte pL{}, pN{};
  bool toda_limitada() const { return L.limitada && (!nitrogeno || N.limitada); }
  double escala() const { return (L.limitada ? L.K : 0.0) + (nitrogeno && N.limitada ? N.K : 0.0); }
};

// The end oxygen x of a layer: x + F s(x) = c, on [0, c] (s increasing, F
// above 0); 0 where c is 0 or less (the other terms alone take it all).
// Newton steps from x0 kept inside the bracket, a halving where one would
// leave it; the root is the last x at which s was taken, with that s.
struct Raiz {
  double x, s;
};
Raiz oxigeno_final(const CapaTomada& capa, double h, double F, double c, double x0) {
  double s, ds;
  if (std::isnan(c)) return {c, 0.0};  // a divergence, which the sub-step's end notes
  if (!(c > 0.0)) {
    if (capa.toda_limitada()) return {0.0, 0.0};  // no limited sink takes anything from anoxic water
    capa.sumidero(0.0, h, s, ds);
    return {0.0, s};
  }
  const double escala = capa.escala();
  double lo = 0.0, hi = c, x = x0 > 0.0 && x0 < c ? x0 : c;
  for (int n = 0; n < 200; ++n) {
    capa.sumidero(x, h, s, ds);
    const double g = x + F * s - c;
    if (g == 0.0) return {x, s};
    if (g > 0.0)
      hi = x;
    else
      lo = x;
    double y = x - g / (1.0 + F * ds);
    if (!(y > lo && y < hi)) y = 0.5 * (lo + hi);
    if (std::fabs(y - x) <= 1.0e-15 * std::max(y, escala) || hi - lo <= 1.0e-15 * hi) return {x, s};
    x = y;
  }
  return {x, s};
}

// The substances of layer c that its oxygen's sinks take, from the terms
// the sub-step has gathered.
CapaTomada capa_tomada(const Modelo& m, const CapaEmbalse& c, int j) {
  const Calidad& cal = m.cal;
  const PosicionesContaminantes& P = cal.POS;
  const Array1<double>& KS = cal.CTELIMITACIONNUTRIENTES;
  auto tomada = [&](int k, double rate, double K) {
    Tomada t;
    t.A = c.AC(j, k), t.B = c.BC(j, k), t.D = c.DC(j, k);
    t.k = std::max(rate, 0.0);
    t.limitada = limitacion_activa(K);
    t.K = K;
    t.C = std::max(c.P(j, k), 0.0);
    return t;
  };
  CapaTomada capa;
  capa.L = tomada(P.DBO, c.KDSINLIM(j), KS(1));
  if (cal.OPCIONNITROGENO == 1) {
    capa.nitrogeno = true;
    capa.ST1 = cal.STECHIO(1);
    capa.N = tomada(P.NH4, c.KNAISINLIM(j), KS(2));
  }
  return capa;
}

// The parts of a sub-step, each taken with its sinks at the oxygen of the
// part's end: one part would lag the sinks behind an oxygen that falls
// within the sub-step (the sink of its lowest point held over all of it).
constexpr int PARTES = 4;

}  // namespace

SumiderosAlInicio sumideros_al_inicio(const Modelo& m, TrabajoEmbalse& w, int j) {
  const bool dos = w.dos_capas();
  const SumiderosCapa s1 = sumideros_capa(m, epilimnio(w), j);
  const SumiderosCapa s2 = dos ? sumideros_capa(m, hipolimnio(w), j) : SumiderosCapa{};
  auto pendiente = [](const SumiderosCapa& s) {
    const double d = s.pendiente(std::max(s.O2, 0.0));
    return std::isfinite(d) && d > 0.0 ? d : 0.0;
  };
  SumiderosAlInicio r;
  r.pendiente1 = pendiente(s1);
  r.pendiente2 = dos ? pendiente(s2) : 0.0;
  // The oxygen's step with the sinks held at the start's limitations, before
  // the floor.
  const double x1 = std::max(s1.O2, 0.0), x2 = std::max(s2.O2, 0.0);
  const double D1 = s1.D - s1.tomado(x1);
  if (!dos) {
    r.bajo_cero = paso_una_capa(s1.A, D1, s1.O2).bruto1 < 0.0;
  } else {
    const PasoEmbalse p = paso_dos_capas(s1.A, s1.B, D1, s2.A, s2.B, s2.D - s2.tomado(x2), s1.O2, s2.O2);
    r.bajo_cero = p.bruto1 < 0.0 || p.bruto2 < 0.0;
  }
  return r;
}

// Solves the oxygen, organic matter and ammonium of sub-step j over its
// parts, as the header says, into fin of each layer.
void limitaciones_al_final(Modelo& m, TrabajoEmbalse& w, int j) {
  const int OD = m.cal.POS.OD;
  const CapaEmbalse e = epilimnio(w), h = hipolimnio(w);
  const bool dos = w.dos_capas();
  CapaTomada c1 = capa_tomada(m, e, j), c2 = dos ? capa_tomada(m, h, j) : CapaTomada{};
  // The oxygen's terms without decay and nitrification.
  const double A1 = e.AC(j, OD), B1 = e.BC(j, OD), D1 = e.DC(j, OD);
  const double A2 = dos ? h.AC(j, OD) : 0.0, B2 = dos ? h.BC(j, OD) : 0.0, D2 = dos ? h.DC(j, OD) : 0.0;
  // Over one part: the oxygen's step without decay and nitrification from x, and
  // what a unit of sink held in each layer over the sub-step takes from each
  // layer's end of the part (F).
  const double n = PARTES, parte = 1.0 / n;
  double F11, F12 = 0.0, F21 = 0.0, F22 = 1.0;
  if (!dos) {
    F11 = paso_una_capa(A1 / n, 1.0 / n, 0.0).bruto1;
  } else {
    const PasoEmbalse u1 = paso_dos_capas(A1 / n, B1 / n, 1.0 / n, A2 / n, B2 / n, 0.0, 0.0, 0.0);
    const PasoEmbalse u2 = paso_dos_capas(A1 / n, B1 / n, 0.0, A2 / n, B2 / n, 1.0 / n, 0.0, 0.0);
    F11 = u1.bruto1, F21 = u1.bruto2, F12 = u2.bruto1, F22 = u2.bruto2;
  }
  double x1 = std::max(e.P(j, OD), 0.0), x2 = dos ? std::max(h.P(j, OD), 0.0) : 0.0;
  double L1 = 0.0, N1 = 0.0, L2 = 0.0, N2 = 0.0;  // what the sinks took over the parts
  double t2 = 0.0;                                // layer 2's sink over the part in hand
  for (int k = 1; k <= PARTES; ++k) {
    double a1, a2 = 0.0;
    if (!dos) {
      a1 = paso_una_capa(A1 / n, D1 / n, x1).bruto1;
    } else {
      const PasoEmbalse p = paso_dos_capas(A1 / n, B1 / n, D1 / n, A2 / n, B2 / n, D2 / n, x1, x2);
      a1 = p.bruto1, a2 = p.bruto2;
      c1.otraL = c2.L.C, c1.otraN = c2.N.C, c2.otraL = c1.L.C, c2.otraN = c1.N.C;
    }
    // Layer by layer, each with the other's sink as it last stood (that of
    // the part before, at first), until layer 1's end would not move.
    double y1 = x1, y2 = x2;
    for (int it = 0; it < (dos ? 100 : 1); ++it) {
      const Raiz z1 = oxigeno_final(c1, parte, F11, a1 - F12 * t2, y1);
      y1 = z1.x;
      if (!dos) break;
      const Raiz z2 = oxigeno_final(c2, parte, F22, a2 - F21 * z1.s, y2);
      const bool quieto = std::fabs(F12 * (z2.s - t2)) <= 1.0e-13 * (z1.x + c1.escala());
      y2 = z2.x, t2 = z2.s;
      if (quieto) break;
    }
    x1 = y1, x2 = y2;
    // The substances to the part's end at those limitations.
    auto avanzar = [&](CapaTomada& c, double x, double& tomadoL, double& tomadoN) {
      c.partes(x, parte);
      tomadoL += c.pL.tomado;
      c.L.C = std::max(c.pL.fin, 0.0);
      c.vigente = false;  // the next part starts from here
      if (!c.nitrogeno) return;
      tomadoN += c.pN.tomado;
      c.N.C = std::max(c.pN.fin, 0.0);
    };
    avanzar(c1, x1, L1, N1);
    if (dos) avanzar(c2, x2, L2, N2);
  }
  w.fin_oxigeno1 = {x1, c1.L.C, c1.N.C, L1, N1};
  w.fin_oxigeno2 = dos ? FinOxigeno{x2, c2.L.C, c2.N.C, L2, N2} : FinOxigeno{};
}

void tomar_sumideros(Modelo& m, TrabajoEmbalse& w, int j) {
  const Calidad& cal = m.cal;
  const PosicionesContaminantes& P = cal.POS;
  const bool nitrogeno = cal.OPCIONNITROGENO == 1;
  auto capa = [&](const CapaEmbalse& c) {
    const FinOxigeno& f = c.fin;
    c.DC(j, P.DBO) = c.DC(j, P.DBO) - f.decaimiento;
    c.MASAL(j, 1) = -f.decaimiento;
    c.DC(j, P.OD) = c.DC(j, P.OD) - f.decaimiento;
    c.MASAOD(j, 2) = -f.decaimiento;
    if (!nitrogeno) return;
    const double oxigeno = cal.STECHIO(1) * f.nitrificacion;
    c.DC(j, P.NH4) = c.DC(j, P.NH4) - f.nitrificacion;
    c.MASANH4(j, 1) = -f.nitrificacion;
    c.DC(j, P.OD) = c.DC(j, P.OD) - oxigeno;
    c.MASAOD(j, 3) = -oxigeno;
  };
  capa(epilimnio(w));
  if (w.dos_capas()) capa(hipolimnio(w));
  const FinOxigeno &f1 = w.fin_oxigeno1, &f2 = w.fin_oxigeno2;
  FIJAEMBSUB(m, w, P.DBO, j, f1.DBO, f2.DBO);
  FIJAEMBSUB(m, w, P.OD, j, f1.OD, f2.OD);
  if (nitrogeno) FIJAEMBSUB(m, w, P.NH4, j, f1.NH4, f2.NH4);
}

}  // namespace tornal
