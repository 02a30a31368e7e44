// The reservoir's booked balance against what the month integrates, and the
// nitrogen and phosphorus that its kinetics conserve.
//
// Per layer, constituent and sub-step the booked terms (MASAEP, MASAHIP and
// the process arrays) are amounts, or changes of concentration, at the
// concentrations of the sub-step's start. Written as a change of
// concentration over the sub-step,
//   b = (terms 2..6 - term 1) / V + process terms,
// term 1 being the C dV part of the change of V C. Two statements hold to
// round-off:
//   1. b is the first stage of the step: A P + B P' + D of the linear system;
//   2. the step moves the layers by exactly b carried through its stages:
//      C(end) - C(start) = SEXTO (6 b + 5/2 M b + 3/4 M^2 b + 1/8 M^3 b),
//      M = [A1 B1; B2 A2] (the scalar A1 in a one-layer month), since every
//      stage starts from the previous concentration plus half the stage
//      before and the four stages weigh 1, 2, 2, 1 times SEXTO.
// So V C does not change by the booked terms alone: the later stages
// (5/12 M b + ..., first order in the rates of a sub-step) are booked
// nowhere, and the equation is divided by the volume at the middle of the
// sub-step, which leaves dV dC / 2 out of the change of V C as well.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "common/precision.h"
#include "embalse_prueba.h"

namespace {

using namespace tornal_test;
using tornal::Array2;
using tornal::Modelo;
using tornal::TrabajoEmbalse;

const double SEXTO = tornal::sp(1.0f / 6.0f);

// A value and the sum of the magnitudes that made it: its round-off scale.
struct Suma {
  double v = 0.0, escala = 0.0;
  void mas(double x) {
    v += x;
    escala += std::fabs(x);
  }
};

// The process terms booked for constituent c in layer `capa` at sub-step j.
Suma procesos(const Modelo& m, const TrabajoEmbalse& w, int capa, int c, int j) {
  const auto& P = m.cal.POS;
  const std::pair<int, const Array2<double>*> tablas[] = {
      {P.DBO, capa == 1 ? &w.MASAEPL : &w.MASAHIPL},        {P.OD, capa == 1 ? &w.MASAEPOD : &w.MASAHIPOD},
      {P.NORG, capa == 1 ? &w.MASAEPNORG : &w.MASAHIPNORG}, {P.NH4, capa == 1 ? &w.MASAEPNH4 : &w.MASAHIPNH4},
      {P.NO3, capa == 1 ? &w.MASAEPNO3 : &w.MASAHIPNO3},    {P.CHLA, capa == 1 ? &w.MASAEPCHLA : &w.MASAHIPCHLA},
      {P.PORG, capa == 1 ? &w.MASAEPPORG : &w.MASAHIPPORG}, {P.PO4, capa == 1 ? &w.MASAEPPO4 : &w.MASAHIPPO4}};
  Suma s;
  for (const auto& [k, a] : tablas)
    if (k == c)
      for (int t = 1; t <= a->size(2); ++t) s.mas((*a)(j, t));
  return s;
}

// The booked change of concentration b of layer `capa`.
Suma reservado(const Modelo& m, const TrabajoEmbalse& w, int capa, int c, int j) {
  const auto& MASA = capa == 1 ? w.MASAEP : w.MASAHIP;
  const double V = capa == 1 ? w.V1I(j) : w.V2I(j);
  Suma s;
  s.mas(-MASA(j, c, 1) / V);
  for (int t = 2; t <= 6; ++t) s.mas(MASA(j, c, t) / V);
  const Suma p = procesos(m, w, capa, c, j);
  s.v += p.v;
  s.escala += p.escala;
  return s;
}

// Round-off of a sum of a dozen products, against the magnitudes summed:
// some 450 times the double's rounding; the largest error seen is below
// 1e-15 of them.
const double TOL = 1e-13;

// Checks both statements for every sub-step, constituent and layer of the
// month in `w`.
// Organic matter, oxygen and ammonium of a sub-step whose oxygen sinks are
// taken at its end end where that sub-step's own solve leaves them: the
// step's statement is checked for them in months with no such sub-step.
void comprobar_mes(const Modelo& m, const TrabajoEmbalse& w) {
  const bool dos = w.dos_capas();
  const auto& POS = m.cal.POS;
  for (int j = 1; j <= w.NSUB; ++j) {
    for (int c = 1; c <= m.cal.NUMCONTAMINANTES; ++c) {
      const bool paso = w.subpasos_oxigeno_implicito == 0 || (c != POS.DBO && c != POS.OD && c != POS.NH4);
      SCOPED_TRACE(testing::Message() << "sub-step " << j << " constituent " << c);
      const double P1 = w.P1(j, c), P2 = dos ? w.P2(j, c) : 0.0;
      const Suma b1 = reservado(m, w, 1, c, j);
      const Suma b2 = dos ? reservado(m, w, 2, c, j) : Suma{};
      const double A1 = w.AC1I(j, c), B1 = dos ? w.BC1I(j, c) : 0.0;
      const double A2 = dos ? w.AC2I(j, c) : 0.0, B2 = dos ? w.BC2I(j, c) : 0.0;
      const double k1 = A1 * P1 + B1 * P2 + w.DC1I(j, c);
      const double escala1 = b1.escala + std::fabs(A1 * P1) + std::fabs(B1 * P2) + std::fabs(w.DC1I(j, c));
      EXPECT_NEAR(k1, b1.v, TOL * escala1) << "layer 1, first stage";
      // M x, and the step's combination of b.
      auto M = [&](std::pair<double, double> x) {
        return std::make_pair(A1 * x.first + B1 * x.second, B2 * x.first + A2 * x.second);
      };
      const auto b = std::make_pair(b1.v, b2.v);
      const auto Mb = M(b), M2b = M(Mb), M3b = M(M2b);
      const double d1 = SEXTO * (6.0 * b.first + 2.5 * Mb.first + 0.75 * M2b.first + 0.125 * M3b.first);
      const double s1 = std::fabs(P1) + std::fabs(w.C1I(j, c)) + b1.escala;
      if (paso) {
        EXPECT_NEAR(w.C1I(j, c) - P1, d1, TOL * s1) << "layer 1, step";
      }
      if (!dos) continue;
      const double k2 = (B2 * P1 + w.DC2I(j, c)) + A2 * P2;
      const double escala2 = b2.escala + std::fabs(A2 * P2) + std::fabs(B2 * P1) + std::fabs(w.DC2I(j, c));
      EXPECT_NEAR(k2, b2.v, TOL * escala2) << "layer 2, first stage";
      const double d2 = SEXTO * (6.0 * b.second + 2.5 * Mb.second + 0.75 * M2b.second + 0.125 * M3b.second);
      const double s2 = std::fabs(P2) + std::fabs(w.C2I(j, c)) + b2.escala;
      if (paso) {
        EXPECT_NEAR(w.C2I(j, c) - P2, d2, TOL * s2) << "layer 2, step";
      }
    }
  }
}

// Every option on: temperature (its surface exchange off: the heat is booked
// nowhere), a conservative pollutant (decay and settling are booked nowhere
// either), organic matter and oxygen, nitrogen, phytoplankton, sediment
// fluxes, nutrient and oxygen limitations and temperature corrections, at
// 20 m of depth. Every kinetic constant of the table has a value of its own
// above 0 (constantes_embalse), so that every term is booked, a term of a
// new constant too with no edit here; the light and the growth are those of
// a productive reservoir. Positions: temperature 1, pollutant 2, then DBO5 3
// to phosphate 10.
Modelo con_todo() {
  OpcionesEmbalse o;
  o.temperatura = 1;
  o.oxigeno = o.nitrogeno = o.fitoplancton = 1;
  Modelo m = embalse_prueba(o);
  tornal::Calidad& c = m.cal;
  m.red.VOLINIEMB(1) = 2e6;
  constantes_embalse(c);
  c.KMAXGROWEMB(1) = 1.5, c.ISATEMB(1) = 250.0;
  serie(c.IOEMB, 400.0);
  serie(c.FLUMEMB, 0.5);
  for (int n = 1; n <= tornal::NUMTECTAS; ++n) c.TECTAOD(n) = 1.02 + 0.005 * n;
  c.STECHIO(1) = 4.57, c.STECHIO(2) = 0.0, c.STECHIO(3) = 0.1, c.STECHIO(4) = 0.08;
  c.STECHIO(5) = 0.07, c.STECHIO(6) = 0.01;
  c.FACTORPREFERENCIA(1) = 0.6, c.FACTORPREFERENCIA(2) = 0.4;
  for (int n = 1; n <= 5; ++n) c.CTELIMITACIONNUTRIENTES(n) = 0.1 * n;
  c.NUMFLUJSED = 1;
  c.NUMEMBFLUJSED.resize_filled(1, 1);
  c.FLUJSEDEMB.resize(1, 10);
  for (int k = 5; k <= 10; ++k) c.FLUJSEDEMB(1, k) = 0.02;
  //                          T     P    DBO  OD   NORG NH4  NO3  CHLA  PORG PO4
  const double arriba[10] = {22.0, 5.0, 3.0, 9.0, 1.0, 0.5, 2.0, 0.02, 0.1, 0.2};
  const double abajo[10] = {12.0, 1.0, 1.0, 6.0, 0.5, 1.0, 1.5, 0.01, 0.05, 0.3};
  const double entra[10] = {15.0, 8.0, 4.0, 8.0, 1.5, 0.8, 3.0, 0.03, 0.2, 0.4};
  for (int k = 1; k <= 10; ++k) {
    c.COEMB(1, k) = arriba[k - 1];
    c.COEMB2(1, k) = abajo[k - 1];
    entrada(m, k, entra[k - 1]);
  }
  return m;
}

TEST(ReservoirBalance, BookedTermsAreTheFirstStageAndTheStepCarriesThem) {
  struct Caso {
    const char* nombre;
    double ZT, VFIN, SAL, ENT, EEMB;
    int FLUJOSEDIMENTOSNOANOXIA;
    int capas, vertical;  // -1 down, +1 up across the thermocline
  };
  const Caso casos[] = {
      {"one layer filling, oxic: no flux of ammonium, nitrate, phosphate", 0.0, 2.3e6, 1.0, 1.0, 0.0, 0, 1, 0},
      {"two layers emptying, transfer down", 8.0, 1.8e6, 0.0, 1.0, 0.5, 0, 2, -1},
      {"two layers filling, transfer up, fluxes always, exchange law", 8.0, 2.3e6, 1.0, 0.1, -1.0, 1, 2, 1},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Modelo m = con_todo();
    serie(m.cal.ZTEMB, k.ZT);
    serie(m.cal.SALEMB, k.SAL);
    serie(m.cal.ENTREMB, k.ENT);
    serie(m.cal.EEMB, k.EEMB);
    m.cal.DISPEMB(1) = 0.05, m.cal.DISPEMB(2) = 0.5;
    m.cal.FLUJOSEDIMENTOSNOANOXIA = k.FLUJOSEDIMENTOSNOANOXIA;
    cada_mes(m.red.VOLFINEMB, k.VFIN);
    cada_mes(m.red.SUELTASEMB, 2e4);
    cada_mes(m.red.FILTREMB, 2e3);
    cada_mes(m.red.EVAPEMB, 1e3);
    TrabajoEmbalse w;
    correr_embalse(m, w, [&](int mes, int) {
      if (mes > 3) return;
      SCOPED_TRACE(mes);
      ASSERT_EQ(w.dos_capas() ? 2 : 1, k.capas);
      if (mes == 1) {
        EXPECT_EQ((w.QVSUBE > 0.0) - (w.QVBAJA < 0.0), k.vertical);
      }
      comprobar_mes(m, w);
    });
    EXPECT_EQ(m.sim.ERROREMB(1), 0);
  }
}

// Nitrogen (organic, ammonium, nitrate and STECHIO(5) per unit of
// chlorophyll-a) and phosphorus (organic, phosphate and STECHIO(6) per unit
// of chlorophyll-a) of a closed reservoir in its first month, with
// settling, denitrification, the loss of phosphate and the sediment fluxes
// off: checks that the booked terms of every sub-step sum to 0 for both, to
// round-off, and returns the change of what the layers hold over the month,
// relative to the start (nitrogen, phosphorus). `anoxico`: water at 0.3 mg/l
// of oxygen under 20 of organic matter and 5 of ammonium, whose sub-steps
// take their oxygen sinks at their end; in one layer, organic matter and
// ammonium then change by their booked terms.
std::pair<double, double> mes_cerrado(double ZT, double INCRETIEM, bool anoxico = false) {
  Modelo m = con_todo();
  tornal::Calidad& c = m.cal;
  if (anoxico) {
    const auto& P = c.POS;
    c.COEMB(1, P.OD) = c.COEMB2(1, P.OD) = 0.3;
    c.COEMB(1, P.DBO) = c.COEMB2(1, P.DBO) = 20.0;
    c.COEMB(1, P.NH4) = c.COEMB2(1, P.NH4) = 5.0;
  }
  c.VSLEMB(1) = c.VSNOEMB(1) = c.VSALGEMB(1) = c.VSFOSFEMB(1) = 0.0;
  c.KNO3EMB(1) = c.KFOSFAEMB(1) = 0.0;
  c.NUMFLUJSED = 0;
  c.INCRETIEM(1) = INCRETIEM;
  serie(c.ZTEMB, ZT);
  serie(c.EEMB, 0.5);
  cada_mes(m.red.VOLFINEMB, m.red.VOLINIEMB(1));
  TrabajoEmbalse w;
  un_mes(m, w);
  EXPECT_EQ(w.dos_capas(), ZT > 0.0);
  EXPECT_EQ(w.subpasos_oxigeno_implicito > 0, anoxico);
  const int capas = w.dos_capas() ? 2 : 1;
  const auto& P = c.POS;
  // A one-layer sub-step whose sinks are taken at its end (decay and
  // nitrification then leave the coefficient of their substance, here 0):
  // its solve is exact, so organic matter and ammonium change by what is
  // booked, decay and nitrification included, to round-off.
  int tomados = 0;
  for (int j = 1; j <= w.NSUB && anoxico && capas == 1; ++j)
    for (int k : {P.DBO, P.NH4}) {
      if (w.AC1I(j, k) != 0.0) continue;
      const Suma b = reservado(m, w, 1, k, j);
      EXPECT_NEAR(w.C1I(j, k) - w.P1(j, k), b.v, TOL * (b.escala + std::fabs(w.P1(j, k))))
          << "sub-step " << j << ", " << k;
      ++tomados;
    }
  EXPECT_EQ(tomados > 0, anoxico && capas == 1);
  const std::vector<std::pair<int, double>> elementos[2] = {
      {{P.NORG, 1.0}, {P.NH4, 1.0}, {P.NO3, 1.0}, {P.CHLA, c.STECHIO(5)}},
      {{P.PORG, 1.0}, {P.PO4, 1.0}, {P.CHLA, c.STECHIO(6)}}};
  double cambio[2];
  for (int e = 0; e < 2; ++e) {
    SCOPED_TRACE(e == 0 ? "nitrogen" : "phosphorus");
    double inicio = 0.0, fin = 0.0;
    for (const auto& [k, peso] : elementos[e]) {
      inicio += peso * (w.V1O * w.CO1(k) + w.V2O * w.CO2(k));
      fin += peso * w.V1I(w.NSUB) * w.C1I(w.NSUB, k);
      if (capas == 2) fin += peso * w.V2I(w.NSUB) * w.C2I(w.NSUB, k);
    }
    cambio[e] = (fin - inicio) / inicio;
    for (int j = 1; j <= w.NSUB; ++j) {
      Suma movido;
      for (const auto& [k, peso] : elementos[e]) {
        for (int capa = 1; capa <= capas; ++capa) {
          const double V = capa == 1 ? w.V1I(j) : w.V2I(j);
          const auto& MASA = capa == 1 ? w.MASAEP : w.MASAHIP;
          for (int t = 1; t <= 6; ++t) movido.mas(peso * MASA(j, k, t));
          const Suma p = procesos(m, w, capa, k, j);
          movido.v += peso * V * p.v;
          movido.escala += peso * V * p.escala;
        }
      }
      EXPECT_NEAR(movido.v, 0.0, TOL * movido.escala) << "booked, sub-step " << j;
    }
  }
  return {cambio[0], cambio[1]};
}

// The booked terms conserve both; the layers hold them only to the first
// order of the sub-step: each constituent is carried by its own step with
// its couplings held at the sub-step's start, so the algae grow through the
// later stages of their own step while the nutrients they take are a fixed
// source of theirs. Ten times the sub-steps leave a tenth of the change.
TEST(ReservoirBalance, NitrogenAndPhosphorusOfAClosedMonth) {
  for (double ZT : {0.0, 8.0}) {
    SCOPED_TRACE(ZT);
    const auto grueso = mes_cerrado(ZT, 30.0);
    const auto fino = mes_cerrado(ZT, 300.0);
    // Nitrogen and phosphorus: about 1.8 % and 2.7 % (one layer), 1.5 % and
    // 1.3 % (two) in a month of day-long sub-steps at these rates.
    EXPECT_LT(std::fabs(grueso.first), 0.03);
    EXPECT_LT(std::fabs(grueso.second), 0.03);
    EXPECT_LE(std::fabs(fino.first), 0.11 * std::fabs(grueso.first) + 1e-12);
    EXPECT_LE(std::fabs(fino.second), 0.11 * std::fabs(grueso.second) + 1e-12);
    // Near anoxia too, what nitrification takes of ammonium is booked as
    // nitrate's gain.
    mes_cerrado(ZT, 30.0, true);
  }
}

}  // namespace
