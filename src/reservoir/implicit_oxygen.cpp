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
// step), or would take over it more than a quarter of the oxygen a layer
// starts with. Held, a sink comes from its substance and its limitation at
// the start, while both move within the sub-step, and its error in the
// oxygen is that change times the share of the oxygen it takes: large where
// exchange or reaeration feeds water that the sink takes as fast (a
// hypolimnion coming out of anoxia, an epilimnion under a heavy load). It
// applies to a sink whose limitation is on: a half-saturation constant whose
// whole part of 10,000 times it is not 0, 0.0001 or more; a smaller one
// switches the limitation off and the sink acts in full.
//
// Such a sub-step is cut into PARTES parts. In each, the sinks take the
// limitations of the oxygen at the part's end. Organic matter and ammonium
// follow their own linear equations exactly over the part (transport,
// settling, ammonification, uptake and the sediment flux as the sub-step
// gathers them) with that limitation on the decay and the nitrification, so
// that neither takes more than there is. In a two-layer month the two layers
// of each substance are one linear system of two equations with constant
// coefficients over the part, the exchange between them inside it, solved in
// closed form (the 2 x 2 e^Z, fi_1(Z) and fi_2(Z) by the series of fi_2,
// doubled where Z is large). The terms that move a substance between the
// layers (the exchange, the transfer across the thermocline, what settles
// from the epilimnion into the hypolimnion) sum to 0 down each column of the
// 2 x 2 matrix once each row is weighted by its layer's volume at the
// sub-step's middle, V1 T11 + V2 T21 = V1 T12 + V2 T22 = 0: that alone makes
// what one layer gives the other receive, and a closed reservoir keep each
// substance's total V1 C1 + V2 C2 to rounding (V1 B1 = V2 B2 holds for the
// exchange alone: the transfer adds to B1 what rises and to B2 what sinks,
// the settling to B2). The oxygen's four-stage step holds over the part what
// they lost, through the stoichiometry. That step is affine in what it
// holds: O2 = a - F s, a [C] its end without decay and nitrification, s [C]
// their sink held over the part, per sub-step, and F [-] the end that a unit
// of such a sink takes, above 0 (about the part's length, 1 / PARTES; in two
// layers a 2 x 2 matrix, F(i, j) from layer i's end for a sink in layer j).
// In a one-layer month the sink s does not fall as the end oxygen grows, so
// the end oxygen is the root of an increasing function on [0, a] (0 where
// none is there), found by a safeguarded Newton iteration with the sink's
// slope in closed form. In a two-layer month each layer's sink depends on
// both layers' end oxygen (the exchange carries a limitation of one layer to
// the other's substance), and the two ends are found together: Newton steps
// on both, with the slopes of the closed form (a sink keeps its slope where
// its limitation is 0, at an end of 0, as in one layer), kept within [0, a]
// of each layer. Where PASOS_NEWTON steps do not settle, a step is not a
// number, or the box stops a step, the layers are solved in turn, each the
// safeguarded root with the other's end held, until a turn moves neither end
// by more than a Newton step that stands; where its VUELTAS turns, or a
// root's iterations, run out, the ends of the last turn stand and the run
// log names the month. Either way the ends are 0 or more at any step and any
// K, and a smaller K costs only a few Newton steps more. Nitrate gains what
// nitrification took, and the books hold those amounts. The ammonium's
// sediment flux follows the anoxia of the sub-step's end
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

// The layer's oxygen equation as the four-stage step would hold it over
// sub-step j, from the one statement of its terms (terminos_oxigeno_capa,
// oxygen.cpp), which it makes for the step too. Here, at the sub-step's
// start, the layer's AC and DC of oxygen hold its transport alone (inflow,
// outflow, exchange with the other layer, the sediment flux); A and D add
// reaeration, algae and each sink whose limitation is off, and the two sinks
// whose limitation is on are RL and RN.
SumiderosCapa sumideros_capa(const Modelo& m, const CapaEmbalse& c, int j) {
  const Calidad& cal = m.cal;
  const int OD = cal.POS.OD;
  const Array1<double>& KS = cal.CTELIMITACIONNUTRIENTES;
  terminos_oxigeno_capa(m, c, j);
  const TerminosOxigeno& t = c.terminos;
  const bool limitada_L = limitacion_activa(KS(1)), limitada_N = t.nitrogeno && limitacion_activa(KS(2));
  SumiderosCapa s;
  s.A = c.AC(j, OD), s.D = c.DC(j, OD);
  sumar_terminos_oxigeno(t, !limitada_L, !limitada_N, s.A, s.D);
  s.B = c.BC(j, OD);
  s.O2 = c.P(j, OD);
  if (limitada_L) s.RL = c.KDSINLIM(j) * t.L, s.KL = KS(1);
  if (limitada_N) s.RN = cal.STECHIO(1) * c.KNAISINLIM(j) * t.NH4, s.KN = KS(2);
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
// follows dC/dt = A C + B C' + D - k f C, C' the other layer (none in a
// one-layer month), f the limitation O2 / (K + O2) (1 where it is off).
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

// A part of length h (of the sub-step) of a substance of a one-layer month
// at the limitation f: its end, what the sink took, and the slope of that
// amount with respect to f. With a = A - k f and b = D h,
// C(h) = C e^(a h) + b fi_1(a h) and the integral of C over the part is
// h (C fi_1(a h) + b fi_2(a h)); the sink takes k f times it.
struct Parte {
  double fin, tomado, pendiente;
};
Parte parte_exacta(const Tomada& t, double h, double f) {
  const double kf = t.k * f;
  const double z = (t.A - kf) * h, b = t.D * h;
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

// The organic matter and ammonium of a one-layer month over the parts and
// the oxygen's sink they make.
struct CapaTomada {
  Tomada L, N;
  bool nitrogeno = false;
  double ST1 = 0.0;  // oxygen per unit of ammonium nitrified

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
  // a part h does not change).
  void partes(double x, double h) const {
    if (vigente && x == xp) return;
    double f;
    L.limitacion(x, f, dfL);
    pL = parte_exacta(L, h, f);
    if (nitrogeno) {
      N.limitacion(x, f, dfN);
      pN = parte_exacta(N, h, f);
    }
    vigente = true, xp = x;
  }
  mutable bool vigente = false;
  mutable double xp = 0.0, dfL = 0.0, dfN = 0.0;
  mutable Parte pL{}, pN{};
  double escala() const { return (L.limitada ? L.K : 0.0) + (nitrogeno && N.limitada ? N.K : 0.0); }
};

// The root on [0, c] of an increasing g, c above 0: Newton steps from x0
// with the slope that g gives, kept inside the bracket, a halving where one
// would leave it (or the slope is not above 0). The root is the last x at
// which g was taken, so that what g holds of it is the root's. It stops
// where the next step, or the bracket, is within 1e-15 of x (of `escala`,
// the constants K, where x is below them): a few units of the last place
// of x, as near as g's rounding lets a root come. The halvings alone narrow
// [0, c] to that within about 70 iterations (c of 100 to 1e-15 of a K of
// 0.0001) and the Newton steps narrow it faster, so its cap of 200 is met
// only where g's rounding keeps the bracket from closing: `asentada` is
// then cleared, and the last x stands.
template <class Funcion>
double raiz_creciente(Funcion&& g, double c, double x0, double escala, bool& asentada) {
  double lo = 0.0, hi = c, x = x0 > 0.0 && x0 < c ? x0 : c;
  for (int n = 1;; ++n) {
    double pendiente;
    const double gx = g(x, pendiente);
    if (gx == 0.0) return x;
    if (gx > 0.0)
      hi = x;
    else
      lo = x;
    double y = pendiente > 0.0 ? x - gx / pendiente : lo;
    if (!(y > lo && y < hi)) y = 0.5 * (lo + hi);
    const bool quieta = std::fabs(y - x) <= 1.0e-15 * std::max(y, escala) || hi - lo <= 1.0e-15 * hi;
    if (quieta || n == 200) {
      if (!quieta) asentada = false;
      return x;
    }
    x = y;
  }
}

// The end oxygen x of a layer: x + F s(x) = c, on [0, c] (s increasing, F
// above 0); 0 where c is 0 or less (the other terms alone take it all).
// `asentado` is cleared where the root ran out of iterations.
double oxigeno_final(const CapaTomada& capa, double h, double F, double c, double x0, bool& asentado) {
  if (std::isnan(c)) return c;  // a divergence, which the sub-step's end notes
  if (!(c > 0.0)) return 0.0;
  return raiz_creciente(
      [&](double x, double& pendiente) {
        double s, ds;
        capa.sumidero(x, h, s, ds);
        pendiente = 1.0 + F * ds;
        return x + F * s - c;
      },
      c, x0, capa.escala(), asentado);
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
// Four: sixteen brought 326 loaded two-layer prisms 2 % nearer the month
// of 1920 sub-steps, at four times the cost; the rest is the step's error.
constexpr int PARTES = 4;
// The joint Newton steps of a part: they settled within 9 on those prisms,
// whose K were 0.01 and more; below, an end rising from 0 about doubles at
// each step, and where twelve do not do (K near 0.0001: 4 parts in 92,000 of 320 such prisms)
// the layers in turn take the part.
constexpr int PASOS_NEWTON = 12;
// The turns of the layers in turn: each shrinks the distance to the ends
// by the share of a layer's sink that the other layer's end feels through
// the exchange (one turn settled every part measured); 100 settle a share
// of 0.8 from the far side of the box (0.8^100 is 2e-10).
constexpr int VUELTAS = 100;

// A 2 x 2 matrix [a b; c d].
struct Matriz {
  double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
};
Matriz operator*(const Matriz& x, const Matriz& y) {
  return {x.a * y.a + x.b * y.c, x.a * y.b + x.b * y.d, x.c * y.a + x.d * y.c, x.c * y.b + x.d * y.d};
}
Matriz operator+(const Matriz& x, const Matriz& y) { return {x.a + y.a, x.b + y.b, x.c + y.c, x.d + y.d}; }
Matriz operator*(double r, const Matriz& x) { return {r * x.a, r * x.b, r * x.c, r * x.d}; }
Matriz mas_diagonal(const Matriz& x, double r) { return {x.a + r, x.b, x.c, x.d + r}; }

// The terms of the series of fi_2: 1 / (m + 2)! for m = 0 .. 13; the next
// is below 1e-17 of fi_2 where the norm is at most 0.5.
constexpr int TERMINOS = 14;
constexpr double INVERSOS[TERMINOS] = {
    1.0 / 2,         1.0 / 6,          1.0 / 24,          1.0 / 120,          1.0 / 720,
    1.0 / 5040,      1.0 / 40320,      1.0 / 362880,      1.0 / 3628800,      1.0 / 39916800,
    1.0 / 479001600, 1.0 / 6227020800, 1.0 / 87178291200, 1.0 / 1307674368000};

// e^Z, fi_1(Z) and fi_2(Z) of a 2 x 2 matrix Z, and their derivatives in
// the directions dZ[0] and dZ[1]: fi_2 by its series at Z / 2^s, small
// enough for 14 terms, then doubled s times by e^2W = (e^W)^2,
// fi_1(2W) = (e^W + I) fi_1(W) / 2, fi_2(2W) = ((e^W + I) fi_2(W) + fi_1(W)) / 4.
// Any eigenvalues, real, equal or complex; a Z that is not finite gives
// values that are not numbers.
struct Funciones {
  Matriz e, f1, f2;
};
void funciones(const Matriz& Z, const Matriz (&dZ)[2], Funciones& v, Funciones (&dv)[2]) {
  const double norma = std::max(std::fabs(Z.a) + std::fabs(Z.b), std::fabs(Z.c) + std::fabs(Z.d));
  if (!std::isfinite(norma)) {
    const double nan = std::nan("");
    v = dv[0] = dv[1] = {{nan, nan, nan, nan}, {nan, nan, nan, nan}, {nan, nan, nan, nan}};
    return;
  }
  int s = 0;
  if (norma > 0.5) std::frexp(norma / 0.5, &s);  // norma / 2^s at most 0.5
  const double r = std::ldexp(1.0, -s);
  const Matriz W = r * Z, dW[2] = {r * dZ[0], r * dZ[1]};
  Matriz P{INVERSOS[TERMINOS - 1], 0.0, 0.0, INVERSOS[TERMINOS - 1]}, dP[2]{};
  for (int m = TERMINOS - 2; m >= 0; --m) {
    for (int i = 0; i < 2; ++i) dP[i] = dW[i] * P + W * dP[i];
    P = mas_diagonal(W * P, INVERSOS[m]);
  }
  v.f2 = P;
  v.f1 = mas_diagonal(W * v.f2, 1.0);
  v.e = mas_diagonal(W * v.f1, 1.0);
  for (int i = 0; i < 2; ++i) {
    dv[i].f2 = dP[i];
    dv[i].f1 = dW[i] * v.f2 + W * dv[i].f2;
    dv[i].e = dW[i] * v.f1 + W * dv[i].f1;
  }
  for (int k = 0; k < s; ++k) {
    const Matriz e1 = mas_diagonal(v.e, 1.0);
    for (Funciones& d : dv)
      d = {d.e * v.e + v.e * d.e, 0.5 * (d.e * v.f1 + e1 * d.f1), 0.25 * (d.e * v.f2 + e1 * d.f2 + d.f1)};
    v = {v.e * v.e, 0.5 * (e1 * v.f1), 0.25 * (e1 * v.f2 + v.f1)};
  }
}

// The terms of the series of fi_2 that a matrix of norm up to NORMA[N - 1]
// needs, N of them: the first left out, norm^N / (N + 2)!, is below 5e-18.
const double* normas_de_la_serie() {
  static const double* const t = [] {
    static double v[TERMINOS];
    double factorial = 2.0;  // (N + 2)!
    for (int N = 1; N <= TERMINOS; ++N) {
      factorial *= N + 2;
      v[N - 1] = std::pow(5.0e-18 * factorial, 1.0 / N);
    }
    return v;
  }();
  return t;
}

// One substance of both layers over a part of length h (of the sub-step),
// the sinks at the limitations f1 and f2: dC/dt = M C + D, with
// M = [A1 - k1 f1, B1; B2, A2 - k2 f2], solved exactly: C(h) = e^Z C + h fi_1(Z) D
// and the integral of C over the part h fi_1(Z) C + h^2 fi_2(Z) D, Z = h M.
// So what the exchange takes from one layer the other receives. Each sink
// takes k f times its layer's integral; `pendiente[i][j]` is the slope of
// what layer i's took with respect to the limitation of layer j.
struct ParteAcoplada {
  double fin[2], tomado[2], pendiente[2][2];
};
ParteAcoplada parte_acoplada(const Tomada& t1, const Tomada& t2, double h, double f1, double f2) {
  const double kf[2] = {t1.k * f1, t2.k * f2}, k[2] = {t1.k, t2.k};
  const Matriz Z{(t1.A - kf[0]) * h, t1.B * h, t2.B * h, (t2.A - kf[1]) * h};
  const double C[2] = {t1.C, t2.C}, b[2] = {t1.D * h, t2.D * h};
  const double norma = std::max(std::fabs(Z.a) + std::fabs(Z.b), std::fabs(Z.c) + std::fabs(Z.d));
  // J = the integral over h; dJ[j] its derivative with respect to f_j.
  double J[2], dJ[2][2];
  const double* normas = normas_de_la_serie();
  if (norma <= normas[TERMINOS - 1]) {
    // fi_2(Z) applied to u = Z C + b by its series, J = C + fi_2(Z) u; in
    // direction j, dZ = -k_j h at (j, j).
    int N = 1;
    while (norma > normas[N - 1]) ++N;
    const double u[2] = {(Z.a * C[0] + Z.b * C[1]) + b[0], (Z.c * C[0] + Z.d * C[1]) + b[1]};
    const double dz0 = -k[0] * h, dz1 = -k[1] * h;
    const double c = INVERSOS[N - 1];
    double v0 = c * u[0], v1 = c * u[1];
    // dv in direction 1 (p) and 2 (q).
    double p0 = c * dz0 * C[0], p1 = 0.0, q0 = 0.0, q1 = c * dz1 * C[1];
    for (int m = N - 2; m >= 0; --m) {
      const double cm = INVERSOS[m];
      const double np0 = (Z.a * p0 + Z.b * p1) + dz0 * (cm * C[0] + v0), np1 = Z.c * p0 + Z.d * p1;
      const double nq0 = Z.a * q0 + Z.b * q1, nq1 = (Z.c * q0 + Z.d * q1) + dz1 * (cm * C[1] + v1);
      const double nv0 = cm * u[0] + (Z.a * v0 + Z.b * v1), nv1 = cm * u[1] + (Z.c * v0 + Z.d * v1);
      p0 = np0, p1 = np1, q0 = nq0, q1 = nq1, v0 = nv0, v1 = nv1;
    }
    J[0] = C[0] + v0, J[1] = C[1] + v1;
    dJ[0][0] = p0, dJ[0][1] = p1, dJ[1][0] = q0, dJ[1][1] = q1;
  } else {
    Funciones x, dx[2];
    funciones(Z, {Matriz{-k[0] * h, 0.0, 0.0, 0.0}, Matriz{0.0, 0.0, 0.0, -k[1] * h}}, x, dx);
    J[0] = (x.f1.a * C[0] + x.f1.b * C[1]) + (x.f2.a * b[0] + x.f2.b * b[1]);
    J[1] = (x.f1.c * C[0] + x.f1.d * C[1]) + (x.f2.c * b[0] + x.f2.d * b[1]);
    for (int j = 0; j < 2; ++j) {
      const Funciones& d = dx[j];
      dJ[j][0] = (d.f1.a * C[0] + d.f1.b * C[1]) + (d.f2.a * b[0] + d.f2.b * b[1]);
      dJ[j][1] = (d.f1.c * C[0] + d.f1.d * C[1]) + (d.f2.c * b[0] + d.f2.d * b[1]);
    }
  }
  ParteAcoplada p;
  // C(h) = e^Z C + h fi_1(Z) D = C + b + Z J.
  p.fin[0] = (C[0] + b[0]) + (Z.a * J[0] + Z.b * J[1]);
  p.fin[1] = (C[1] + b[1]) + (Z.c * J[0] + Z.d * J[1]);
  for (int i = 0; i < 2; ++i) {
    p.tomado[i] = kf[i] * (h * J[i]);
    for (int j = 0; j < 2; ++j) p.pendiente[i][j] = (i == j ? k[i] * (h * J[i]) : 0.0) + kf[i] * (h * dJ[j][i]);
    if (!(kf[i] > 0.0)) {
      // At a limitation of 0 the sink takes nothing, but it keeps its slope
      // k times the integral, as in a one-layer part: with a slope of 0 the
      // Newton steps at an end of 0 would leap to where the sinks take
      // nothing and fall back to 0, turn after turn.
      p.tomado[i] = p.pendiente[i][1 - i] = 0.0;
      if (!(p.pendiente[i][i] > 0.0)) p.pendiente[i][i] = 0.0;
    } else if (!(p.tomado[i] > 0.0)) {  // a substance the other terms take below 0
      p.tomado[i] = p.pendiente[i][0] = p.pendiente[i][1] = 0.0;
    }
  }
  return p;
}

// The organic matter and ammonium of both layers over a part and the
// oxygen's sinks they make in each layer, at the end oxygen x1 and x2.
struct DosCapas {
  Tomada L[2], N[2];
  bool nitrogeno = false;
  double ST1 = 0.0;  // oxygen per unit of ammonium nitrified

  // The sink s[i] of each layer held over the sub-step, per sub-step, that
  // takes from the oxygen over a part of length h what the two substances
  // lost, and its slope ds[i][j] with respect to layer j's end oxygen.
  void sumideros(const double x[2], double h, double s[2], double ds[2][2]) const {
    partes(x, h);
    const double n = 1.0 / h;  // h is 1 over a whole number of parts: exact
    for (int i = 0; i < 2; ++i) {
      s[i] = pL.tomado[i] * n;
      for (int j = 0; j < 2; ++j) ds[i][j] = pL.pendiente[i][j] * dfL[j] * n;
      if (!nitrogeno) continue;
      s[i] += ST1 * pN.tomado[i] * n;
      for (int j = 0; j < 2; ++j) ds[i][j] += ST1 * pN.pendiente[i][j] * dfN[j] * n;
    }
  }
  // The parts of both substances at end oxygen x, kept for the last x, which
  // the substances then take; `vigente` is cleared when a part starts.
  void partes(const double x[2], double h) const {
    if (vigente && x[0] == xp[0] && x[1] == xp[1]) return;
    double fL[2], fN[2];
    for (int i = 0; i < 2; ++i) L[i].limitacion(x[i], fL[i], dfL[i]);
    pL = parte_acoplada(L[0], L[1], h, fL[0], fL[1]);
    if (nitrogeno) {
      for (int i = 0; i < 2; ++i) N[i].limitacion(x[i], fN[i], dfN[i]);
      pN = parte_acoplada(N[0], N[1], h, fN[0], fN[1]);
    }
    vigente = true, xp[0] = x[0], xp[1] = x[1];
  }
  mutable bool vigente = false;
  mutable double xp[2] = {0.0, 0.0}, dfL[2] = {0.0, 0.0}, dfN[2] = {0.0, 0.0};
  mutable ParteAcoplada pL{}, pN{};
  double escala() const { return (L[0].limitada ? L[0].K : 0.0) + (nitrogeno && N[0].limitada ? N[0].K : 0.0); }
};

// G(x) = x + F s(x) - a of the two layers' end oxygen x, F the 2 x 2 matrix
// of what a unit of sink held in each layer takes from each layer's end,
// and its Jacobian I + F ds.
void residuo(const DosCapas& d, const double x[2], double h, const Matriz& F, const double a[2], double G[2],
             Matriz& dG) {
  double s[2], ds[2][2];
  d.sumideros(x, h, s, ds);
  G[0] = x[0] + (F.a * s[0] + F.b * s[1]) - a[0];
  G[1] = x[1] + (F.c * s[0] + F.d * s[1]) - a[1];
  dG = {1.0 + (F.a * ds[0][0] + F.b * ds[1][0]), F.a * ds[0][1] + F.b * ds[1][1], F.c * ds[0][0] + F.d * ds[1][0],
        1.0 + (F.c * ds[0][1] + F.d * ds[1][1])};
}

// Whether x solves the layers: in each, G is 0 within the tolerance, or x
// is 0 and G not below 0 there (the other terms take it all), or x is a
// and G not above 0 there.
// The tolerance 1e-12 of x + K on G: the ends within about that of their
// roots where G's slope is about 1, far below the digits of the results;
// where the sinks are steep and G's rounding keeps it above that, the
// Newton step's own size stops them (oxigenos_finales).
bool resuelto(const double x[2], const double G[2], const double a[2], double escala) {
  for (int i = 0; i < 2; ++i) {
    const bool raiz = std::fabs(G[i]) <= 1.0e-12 * (x[i] + escala);
    if (!(raiz || (x[i] == 0.0 && G[i] >= 0.0) || (x[i] == a[i] && G[i] <= 0.0))) return false;
  }
  return true;
}

// The end oxygen of layer `capa` (0 or 1), the other's held: the root on
// [0, a] of its G (raiz_creciente, from x as it stands); 0 where G is not
// below 0 at 0. `asentada` is cleared where the root ran out of iterations.
void oxigeno_final_capa(const DosCapas& d, int capa, double h, const Matriz& F, const double a[2], double x[2],
                        bool& asentada) {
  double G[2];
  Matriz dG;
  auto g = [&](double y, double& pendiente) {
    x[capa] = y;
    residuo(d, x, h, F, a, G, dG);
    pendiente = capa == 0 ? dG.a : dG.d;
    return G[capa];
  };
  double pendiente;
  const double c = a[capa], x0 = x[capa];
  if (!(c > 0.0) || !(g(0.0, pendiente) < 0.0)) {
    x[capa] = 0.0;
    return;
  }
  x[capa] = raiz_creciente(g, c, x0, d.escala(), asentada);
}

// The two layers' end oxygen x on [0, a1] x [0, a2], from x as it stands:
// Newton steps on G with its Jacobian, each kept inside the box, a layer
// whose G is not below 0 at 0 held there. Where they do not settle within
// PASOS_NEWTON steps, or a step is not a number, or the box stops a step
// (it would leave x where it is), the layers are solved in turn, each a root
// with the other's end held, until a turn moves neither end by more than a
// Newton step that stands would (1e-8 of x + K). Whether it settled: false
// where the turns ran out, or their roots their iterations; x then stands
// where the last turn left it. On return x is where the sinks were last
// taken. a_turnos counts the calls that went to the layers in turn.
bool oxigenos_finales(const DosCapas& d, double h, const Matriz& F, const double a[2], double x[2], int& a_turnos) {
  if (std::isnan(a[0]) || std::isnan(a[1])) {  // a divergence, which the sub-step's end notes
    x[0] = a[0], x[1] = a[1];
    return true;
  }
  const double cota[2] = {std::max(a[0], 0.0), std::max(a[1], 0.0)};
  for (int i = 0; i < 2; ++i) x[i] = std::min(std::max(x[i], 0.0), cota[i]);
  const double escala = d.escala();
  // A move of an end this small stands: Newton's steps shrink as their
  // squares, so x is then within about 1e-8 of x + K of the root, far
  // below the digits of the results, and a step more would cost the parts
  // once more.
  auto quieto = [escala](double paso, double x) { return std::fabs(paso) <= 1.0e-8 * (x + escala); };
  double G[2];
  Matriz dG;
  for (int n = 0; n < PASOS_NEWTON; ++n) {
    residuo(d, x, h, F, a, G, dG);
    if (resuelto(x, G, cota, escala)) return true;
    // Both held at 0 is solved above.
    const bool fijo0 = x[0] == 0.0 && G[0] >= 0.0, fijo1 = x[1] == 0.0 && G[1] >= 0.0;
    double paso[2] = {0.0, 0.0};
    if (fijo0) {
      paso[1] = -G[1] / dG.d;
    } else if (fijo1) {
      paso[0] = -G[0] / dG.a;
    } else {
      const double det = dG.a * dG.d - dG.b * dG.c;
      paso[0] = -(dG.d * G[0] - dG.b * G[1]) / det;
      paso[1] = -(dG.a * G[1] - dG.c * G[0]) / det;
    }
    if (!std::isfinite(paso[0]) || !std::isfinite(paso[1])) break;
    if (quieto(paso[0], x[0]) && quieto(paso[1], x[1])) return true;
    const double y0 = std::min(std::max(x[0] + paso[0], 0.0), cota[0]);
    const double y1 = std::min(std::max(x[1] + paso[1], 0.0), cota[1]);
    if (y0 == x[0] && y1 == x[1]) break;
    x[0] = y0, x[1] = y1;
  }
  ++a_turnos;
  for (int vuelta = 0; vuelta < VUELTAS; ++vuelta) {
    const double x0 = x[0], x1 = x[1];
    bool asentada = true;
    oxigeno_final_capa(d, 0, h, F, a, x, asentada);
    oxigeno_final_capa(d, 1, h, F, a, x, asentada);
    if (quieto(x[0] - x0, x[0]) && quieto(x[1] - x1, x[1])) return asentada;
  }
  return false;
}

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
  // Held, the sinks would err by their change over the sub-step times the
  // share of the oxygen they take: beyond a quarter they are taken at the end.
  // A quarter: below it a held sink errs in the oxygen by at most a quarter
  // of its own change over the sub-step.
  constexpr double CARGA = 0.25;
  r.cargado = s1.tomado(x1) > CARGA * x1 || (dos && s2.tomado(x2) > CARGA * x2);
  return r;
}

// Solves the oxygen, organic matter and ammonium of sub-step j over its
// parts, as the header says, into fin of each layer.
void limitaciones_al_final(Modelo& m, TrabajoEmbalse& w, int j) {
  const int OD = m.cal.POS.OD;
  const CapaEmbalse e = epilimnio(w), h = hipolimnio(w);
  // The oxygen's terms without decay and nitrification: its AC and DC hold
  // here transport, the sediment flux, reaeration and algae (oxigeno_capa).
  const double A1 = e.AC(j, OD), B1 = e.BC(j, OD), D1 = e.DC(j, OD);
  const double n = PARTES, parte = 1.0 / n;
  bool asentado = true;  // every part's solve settled
  if (!w.dos_capas()) {
    CapaTomada c1 = capa_tomada(m, e, j);
    // Over one part the end oxygen is a - F11 s, s [C] the sink held over
    // the part, per sub-step: F11 [-], above 0, is what a unit of it takes
    // from the end (the step of a source of 1 per sub-step from 0).
    const double F11 = paso_una_capa(A1 / n, 1.0 / n, 0.0).bruto1;
    double x1 = std::max(e.P(j, OD), 0.0), L1 = 0.0, N1 = 0.0;  // what the sinks took over the parts
    for (int k = 1; k <= PARTES; ++k) {
      x1 = oxigeno_final(c1, parte, F11, paso_una_capa(A1 / n, D1 / n, x1).bruto1, x1, asentado);
      // The substances to the part's end at that limitation.
      c1.partes(x1, parte);
      L1 += c1.pL.tomado;
      c1.L.C = std::max(c1.pL.fin, 0.0);
      c1.vigente = false;  // the next part starts from here
      if (!c1.nitrogeno) continue;
      N1 += c1.pN.tomado;
      c1.N.C = std::max(c1.pN.fin, 0.0);
    }
    w.fin_oxigeno1 = {x1, c1.L.C, c1.N.C, L1, N1};
    w.fin_oxigeno2 = FinOxigeno{};
    w.oxigeno_sin_converger = !asentado;
    return;
  }
  const CapaTomada c1 = capa_tomada(m, e, j), c2 = capa_tomada(m, h, j);
  DosCapas d;
  d.L[0] = c1.L, d.L[1] = c2.L, d.N[0] = c1.N, d.N[1] = c2.N;
  d.nitrogeno = c1.nitrogeno, d.ST1 = c1.ST1;
  const double A2 = h.AC(j, OD), B2 = h.BC(j, OD), D2 = h.DC(j, OD);
  // Over one part the ends are a - F s: a [C] the oxygen's step without decay
  // and nitrification, s [C] the sinks of the layers held over the part, per
  // sub-step, and F [-] what a unit of sink held in layer j takes from layer
  // i's end, F(i, j) (the step of a source of 1 per sub-step in layer j from
  // 0), above 0 on the diagonal and 0 or more off it.
  const PasoEmbalse u1 = paso_dos_capas(A1 / n, B1 / n, 1.0 / n, A2 / n, B2 / n, 0.0, 0.0, 0.0);
  const PasoEmbalse u2 = paso_dos_capas(A1 / n, B1 / n, 0.0, A2 / n, B2 / n, 1.0 / n, 0.0, 0.0);
  const Matriz F{u1.bruto1, u2.bruto1, u1.bruto2, u2.bruto2};
  double x[2] = {std::max(e.P(j, OD), 0.0), std::max(h.P(j, OD), 0.0)};
  double tomados[4] = {0.0, 0.0, 0.0, 0.0};  // decay and nitrification of layers 1 and 2 over the parts
  for (int k = 1; k <= PARTES; ++k) {
    const PasoEmbalse p = paso_dos_capas(A1 / n, B1 / n, D1 / n, A2 / n, B2 / n, D2 / n, x[0], x[1]);
    const double a[2] = {p.bruto1, p.bruto2};
    if (!oxigenos_finales(d, parte, F, a, x, w.partes_a_turnos)) asentado = false;
    // The substances to the part's end at those limitations.
    d.partes(x, parte);
    for (int i = 0; i < 2; ++i) {
      tomados[i] += d.pL.tomado[i];
      d.L[i].C = std::max(d.pL.fin[i], 0.0);
      if (!d.nitrogeno) continue;
      tomados[2 + i] += d.pN.tomado[i];
      d.N[i].C = std::max(d.pN.fin[i], 0.0);
    }
    d.vigente = false;  // the next part starts from here
  }
  const double x1 = x[0], x2 = x[1];
  w.fin_oxigeno1 = {x1, d.L[0].C, d.N[0].C, tomados[0], tomados[2]};
  w.fin_oxigeno2 = {x2, d.L[1].C, d.N[1].C, tomados[1], tomados[3]};
  w.oxigeno_sin_converger = !asentado;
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
  if (w.oxigeno_sin_converger) ++w.subpasos_oxigeno_sin_converger;
  const FinOxigeno &f1 = w.fin_oxigeno1, &f2 = w.fin_oxigeno2;
  FIJAEMBSUB(m, w, P.DBO, j, f1.DBO, f2.DBO);
  FIJAEMBSUB(m, w, P.OD, j, f1.OD, f2.OD);
  if (nitrogeno) FIJAEMBSUB(m, w, P.NH4, j, f1.NH4, f2.NH4);
}

void oxigeno_sin_converger(Modelo& m, const TrabajoEmbalse& a) {
  if (a.subpasos_oxigeno_sin_converger == 0) return;
  if (++m.sim.MESESOXIGENOSINCONVERGEREMB(a.K) > 1) return;
  m.log.write({"Oxígeno de un subpaso sin converger"});
  m.log.write({"Embalse:", m.red.NOMEMB(a.K)});
  m.log.write({"Año, Mes:", a.Y, a.M});
  m.log.flush();  // as the reservoir's other notes, for whoever looks at a run that does not end
}

}  // namespace tornal
