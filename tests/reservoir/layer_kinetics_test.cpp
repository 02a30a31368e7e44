// The kinetic blocks of the reservoir are one per layer: a two-layer
// sub-step whose layers trade every datum of their own (start
// concentrations, geometry, rates) trades every term it adds and books,
// bit for bit, but for what only the hypolimnion has (what settles into it
// from the epilimnion). A term of one layer that reads the other's array,
// or that differs from its twin in sign or factor, breaks the trade.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "embalse_prueba.h"
#include "quality_input/kinetic_constants.h"
#include "reservoir/reservoir_steps.h"

namespace {

using namespace tornal_test;
using tornal::Array1;
using tornal::Array2;
using tornal::TrabajoEmbalse;

// The arrays of layer 1 and of layer 2 under the system's names: the start
// concentrations, the geometry and every rate of the layers (TASASCAPAS, the
// list that sizes them).
std::vector<std::pair<Array1<double>*, Array1<double>*>> datos(TrabajoEmbalse& w) {
  std::vector<std::pair<Array1<double>*, Array1<double>*>> v = {
      {&w.CO1, &w.CO2}, {&w.ZEPILI, &w.ZHYPI}, {&w.AEPILI, &w.AHYPI}, {&w.V1I, &w.V2I}};
  for (const tornal::TasaCapas& t : tornal::TASASCAPAS) v.emplace_back(&(w.*t.capa1), &(w.*t.capa2));
  return v;
}

// The rates of the layers that the month's rates write from the constants
// (all but the reaeration, which only the surface has, and the growth,
// which the light and nutrients limit in each sub-step).
std::vector<std::pair<Array1<double>*, Array1<double>*>> tasas_del_mes(TrabajoEmbalse& w) {
  std::vector<std::pair<Array1<double>*, Array1<double>*>> v;
  for (const tornal::TasaCapas& t : tornal::TASASCAPAS)
    if (t.capa1 != &TrabajoEmbalse::KAAUX1 && t.capa1 != &TrabajoEmbalse::KGROWAUX1)
      v.emplace_back(&(w.*t.capa1), &(w.*t.capa2));
  return v;
}

// Every kinetic constant of the reservoir its own value above 0.
void constantes(tornal::Calidad& c) {
  int n = 0;
  for (const tornal::ConstanteCinetica& k : tornal::CONSTANTESCINETICAS)
    if (k.EMB.existe()) (c.*k.EMB.valor)(1) = 0.05 + 0.01 * ++n;
}

// The coefficients of the layers and every booked process array, layer 1
// with layer 2 (BALANCEPROCESOS lists each layer 1 array before its twin).
std::vector<std::pair<const Array2<double>*, const Array2<double>*>> terminos(const TrabajoEmbalse& w) {
  std::vector<std::pair<const Array2<double>*, const Array2<double>*>> v = {{&w.AC1I, &w.AC2I}, {&w.DC1I, &w.DC2I}};
  const auto& P = tornal::BALANCEPROCESOS;
  EXPECT_EQ(std::size(P) % 2, 0u);
  for (std::size_t i = 0; i + 1 < std::size(P); i += 2) {
    EXPECT_EQ(P[i].volumen, &TrabajoEmbalse::V1I);
    EXPECT_EQ(P[i + 1].volumen, &TrabajoEmbalse::V2I);
    v.emplace_back(&(w.*P[i].masa), &(w.*P[i + 1].masa));
  }
  return v;
}

// The work of the first sub-step, of a quarter day, of a two-layer month of
// reservoir 1, sized for the constituents of `m`.
void dos_capas(const tornal::Modelo& m, TrabajoEmbalse& w) {
  w.dimensionar(1, m.cal.NUMCONTAMINANTES, m.cal.NUMCONT1OR);
  w.K = 1;
  w.NSUB = 1;
  w.dt = 0.25;
  w.UNACAPA = 0;
}

// The first sub-step of a two-layer month, every datum of layer 1 from
// `uno` and of layer 2 from `dos` (swapped when `trocar`).
void subpaso(tornal::Modelo& m, TrabajoEmbalse& w, bool trocar) {
  dos_capas(m, w);
  w.E12I(1) = 0.3;
  int n = 0;
  for (auto [uno, dos] : datos(w))
    for (int i = 1; i <= uno->size(1); ++i) {
      ++n;
      (*uno)(i) = 0.5 + 0.37 * n;  // every datum its own value
      (*dos)(i) = 1.1 + 0.23 * n;
      if (trocar) std::swap((*uno)(i), (*dos)(i));
    }
  tornal::materia_organica_oxigeno(m, w, 1);
  tornal::ciclo_nitrogeno(m, w, 1);
  tornal::fitoplancton_fosforo(m, w, 1);
}

TEST(ReservoirLayerKinetics, LayersThatTradeTheirDataTradeTheirTerms) {
  for (double FITOENELHIPO : {1.0, 0.0}) {
    OpcionesEmbalse o;
    o.oxigeno = o.nitrogeno = o.fitoplancton = 1;
    tornal::Modelo m = embalse_prueba(o);
    auto& c = m.cal;
    for (int i = 1; i <= 6; ++i) c.STECHIO(i) = 0.1 * i + 0.05;
    c.FACTORPREFERENCIA(1) = 0.6;
    c.FACTORPREFERENCIA(2) = 0.3;
    constantes(c);
    c.FITOENELHIPO = FITOENELHIPO;
    TrabajoEmbalse a, b;
    subpaso(m, a, false);
    subpaso(m, b, true);
    const auto ta = terminos(a), tb = terminos(b);
    for (std::size_t t = 0; t < ta.size(); ++t) {
      const Array2<double>& uno = *ta[t].first;
      const Array2<double>& dos = *ta[t].second;
      // The hypolimnion's last term of a settling constituent is what
      // settles into it: its own.
      const int n = std::min(uno.size(2), dos.size(2));
      for (int k = 1; k <= n; ++k) {
        SCOPED_TRACE(uno.name() + " / " + dos.name() + " " + std::to_string(k) + ", FITOENELHIPO " +
                     std::to_string(FITOENELHIPO));
        EXPECT_EQ(uno(1, k), (*tb[t].second)(1, k));
        EXPECT_EQ(dos(1, k), (*tb[t].first)(1, k));
      }
    }
    // Every term is there to compare: the own coefficient of each constituent
    // of the kinetics, and each booked term of a layer.
    for (int k = c.POS.DBO; k <= c.POS.PO4; ++k) EXPECT_NE(a.AC1I(1, k), 0.0) << "AC1I " << k;
    for (const auto& [uno, dos] : ta) {
      if (uno == &a.AC1I || uno == &a.DC1I) continue;
      for (int k = 1; k <= std::min(uno->size(2), dos->size(2)); ++k) {
        EXPECT_NE((*uno)(1, k), 0.0) << uno->name() << " " << k;
      }
    }
  }
}

// The month's rates and oxygen limitations of a layer are those of its
// temperature (modelled, or the month's given one) and of its oxygen: layers
// that trade them trade every rate, but for the reaeration, which only the
// surface has.
TEST(ReservoirLayerKinetics, LayersThatTradeTemperatureAndOxygenTradeTheirRates) {
  for (int modelada : {1, 0}) {
    SCOPED_TRACE("OPCIONTEMPERATURA " + std::to_string(modelada));
    OpcionesEmbalse o;
    o.temperatura = 1;
    o.oxigeno = o.nitrogeno = o.fitoplancton = 1;
    tornal::Modelo m = embalse_prueba(o);
    auto& c = m.cal;
    c.OPCIONTEMPERATURA = modelada;
    m.sim.MESACTUAL = 1;
    c.FITOENELHIPO = 1.0;
    for (int n = 1; n <= 8; ++n) c.TECTAOD(n) = 1.01 + 0.01 * n;
    constantes(c);
    c.KAEMB(1) = 0.3;
    c.CTELIMITACIONNUTRIENTES(1) = 0.5;
    c.CTELIMITACIONNUTRIENTES(2) = 0.6;
    c.CTELIMITACIONNUTRIENTES(5) = 0.4;
    auto mes = [&](TrabajoEmbalse& w, bool trocar) {
      dos_capas(m, w);
      double T1 = 24.0, T2 = 9.0, O1 = 8.5, O2 = 3.0;
      if (trocar) std::swap(T1, T2), std::swap(O1, O2);
      w.C1I(1, 1) = c.TEPIL(1, 1) = T1;
      w.C2I(1, 1) = c.THIPOL(1, 1) = T2;
      w.CO1(c.POS.OD) = O1;
      w.CO2(c.POS.OD) = O2;
      tornal::tasas_cineticas(m, w);
      tornal::limitaciones_oxigeno(m, w, 1);
    };
    TrabajoEmbalse a, b;
    mes(a, false);
    mes(b, true);
    const auto ta = tasas_del_mes(a), tb = tasas_del_mes(b);
    for (std::size_t t = 0; t < ta.size(); ++t) {
      SCOPED_TRACE(ta[t].first->name());
      EXPECT_NE((*ta[t].first)(1), 0.0);
      EXPECT_EQ((*ta[t].first)(1), (*tb[t].second)(1));
      EXPECT_EQ((*ta[t].second)(1), (*tb[t].first)(1));
    }
    EXPECT_EQ(a.LIMITECRECIMIENTO(1, 1), b.LIMITECRECIMIENTO(5, 1));
    EXPECT_EQ(a.LIMITECRECIMIENTO(5, 1), b.LIMITECRECIMIENTO(1, 1));
    // Reaeration at the surface only, at the surface's temperature.
    EXPECT_EQ(a.KAAUX2(1), 0.0);
    EXPECT_EQ(b.KAAUX2(1), 0.0);
    EXPECT_DOUBLE_EQ(a.KAAUX1(1), std::pow(1.02, 4.0) * (0.3 * 0.25));
    EXPECT_DOUBLE_EQ(b.KAAUX1(1), std::pow(1.02, -11.0) * (0.3 * 0.25));
  }
}

// The model of the oxygen sinks' decision: oxygen, nitrogen and algae, the
// limitations of decay and nitrification at constant K.
tornal::Modelo modelo_sumideros(double K) {
  OpcionesEmbalse o;
  o.oxigeno = o.nitrogeno = o.fitoplancton = 1;
  tornal::Modelo m = embalse_prueba(o);
  tornal::Calidad& c = m.cal;
  c.STECHIO(1) = 4.57, c.STECHIO(3) = 1.6, c.STECHIO(4) = 2.0;
  c.CTELIMITACIONNUTRIENTES(1) = c.CTELIMITACIONNUTRIENTES(2) = K;
  return m;
}

// The first sub-step of a month of one or two layers, 1 of organic matter in
// each and 1 of chlorophyll-a in the epilimnion: the oxygen O1, O2 and the
// decay before its limitation R1, R2 of the epilimnion and the hypolimnion.
void sumideros(const tornal::Modelo& m, TrabajoEmbalse& w, bool dos, double O1, double R1, double O2, double R2) {
  const tornal::PosicionesContaminantes& P = m.cal.POS;
  dos_capas(m, w);
  w.UNACAPA = dos ? 0 : 1;
  w.CO1(P.OD) = O1, w.CO2(P.OD) = O2, w.CO1(P.DBO) = w.CO2(P.DBO) = 1.0, w.CO1(P.CHLA) = 1.0;
  w.KDSINLIMAUX1(1) = R1, w.KDSINLIMAUX2(1) = R2;
}

// The decision of a sub-step's oxygen sinks against sub-steps worked out by
// hand. With no reaeration and no exchange, the step with the sinks held at
// the start ends a layer at O2 + D - s(O2), s = R O2 / (K + O2) (to the 3e-8
// of its single-precision sixth), and bears the slope s' = R K / (K + O2)^2
// where s' <= 1 (its error 1 - s'). R is the decay before its limitation,
// on 1 of organic matter; the algae (1 of chlorophyll-a) add 1.6 KGROW - 2
// KRESP of oxygen. A layer's load is s(O2) against a quarter of its own O2.
TEST(ReservoirLayerKinetics, TheDecisionOfTheOxygenSinksAgainstSubstepsByHand) {
  struct Fila {
    const char* nombre;
    bool dos;                  // two layers
    double K, O1, R1, O2, R2;  // the constant; oxygen and R of the epilimnion, of the hypolimnion
    double D1, KGROW, KRESP;   // the epilimnion's transport source and algae
    bool bajo_cero, cargado, tomado, solo_carga;
    double pendiente1, pendiente2;
  };
  const Fila filas[] = {
      // s = 2.6 of 4, its end 1.4, s' = 0.13
      {"loaded: the quarter rule alone", false, 1.0, 4.0, 3.25, 0.0, 0.0, 0.0, 0.0, 0.0, false, true, true, true, 0.13,
       0.0},
      // s = 0.96 of 4
      {"light: held", false, 1.0, 4.0, 1.2, 0.0, 0.0, 0.0, 0.0, 0.0, false, false, false, false, 0.048, 0.0},
      // the algae take 1.6 more: the end at -0.2 (0.3 with their factors swapped)
      {"algae respire: the end below 0", false, 1.0, 4.0, 3.25, 0.0, 0.0, 0.0, 0.25, 1.0, true, true, true, false, 0.13,
       0.0},
      // s = 47.62 of 2 against a source of 50, s' = 1.134: the slope
      {"stiff: the slope", false, 0.1, 2.0, 50.0, 0.0, 0.0, 50.0, 0.0, 0.0, false, true, true, false, 5.0 / 4.41, 0.0},
      // the hypolimnion's s = 1 of 2 (a quarter of the epilimnion's 8 is 2)
      {"loaded hypolimnion", true, 1.0, 8.0, 0.0, 2.0, 1.5, 0.0, 0.0, 0.0, false, true, true, true, 0.0, 1.5 / 9.0},
      // s = 1.5 of 4 (0.625 at the epilimnion's 0.5)
      {"loaded hypolimnion under less oxygen", true, 1.0, 0.5, 0.0, 4.0, 1.875, 0.0, 0.0, 0.0, false, true, true, true,
       0.0, 0.075},
  };
  for (const Fila& f : filas) {
    SCOPED_TRACE(f.nombre);
    const tornal::Modelo m = modelo_sumideros(f.K);
    TrabajoEmbalse w;
    sumideros(m, w, f.dos, f.O1, f.R1, f.O2, f.R2);
    w.DC1I(1, m.cal.POS.OD) = f.D1, w.KGROWAUX1(1) = f.KGROW, w.KRESPAUX1(1) = f.KRESP;
    const tornal::SumiderosAlInicio s = tornal::sumideros_al_inicio(m, w, 1);
    EXPECT_EQ(s.bajo_cero, f.bajo_cero);
    EXPECT_EQ(s.cargado, f.cargado);
    EXPECT_NEAR(s.pendiente1, f.pendiente1, 1e-15);
    EXPECT_NEAR(s.pendiente2, f.pendiente2, 1e-15);
    EXPECT_EQ(tornal::oxigeno_implicito(m, w, 1), f.tomado);
    EXPECT_EQ(w.SOLOCARGA(1), f.solo_carga ? 1 : 0);
    // The judge weighs a sub-step taken for the quarter rule alone as the
    // held one: a decay of 3 at the start's limitation is borne in halves.
    w.KDAUX1(1) = w.KDAUX2(1) = 3.0;
    EXPECT_EQ(tornal::division_subpasos(m, w, 64), f.solo_carga ? 2 : 1);
  }
}

// The judge weighs a sub-step taken for the quarter rule alone as the held
// one it would be: the organic matter and the ammonium of each layer with
// its own decay and nitrification at the start's limitations (KDAUX,
// KNAIAUX, per sub-step), here their only terms (no exchange). Held, a rate
// k is borne at the least cut f of 1, 2, 4, ... with k / f <= 2, the root of
// the step's polynomial. A decay of 1000 grows the error at every cut within
// 64 (R(z) > 1 for z < -4, and 1000 / 64 > 15): no count bears it, so the
// month is not refined for it, and the rest of the judgement stands.
TEST(ReservoirLayerKinetics, TheJudgeWeighsASubstepTakenForTheQuarterAloneHeld) {
  struct Fila {
    const char* nombre;
    bool dos;                   // the loaded hypolimnion of two layers, or one loaded layer
    double KD1, KD2, KN1, KN2;  // decay and nitrification of the epilimnion, of the hypolimnion
    int division;
  };
  const Fila filas[] = {
      {"the hypolimnion's own decay", true, 1.0, 6.0, 0.0, 0.0, 4},
      {"the epilimnion's own decay", true, 6.0, 1.0, 0.0, 0.0, 4},
      {"each layer's own nitrification", true, 0.0, 0.0, 1.0, 6.0, 4},
      {"a decay that no count bears beside a nitrification in halves", false, 1000.0, 0.0, 3.0, 0.0, 2},
  };
  for (const Fila& f : filas) {
    SCOPED_TRACE(f.nombre);
    const tornal::Modelo m = modelo_sumideros(1.0);
    TrabajoEmbalse w;
    // The rows "loaded hypolimnion" and "loaded: the quarter rule alone" of
    // the decision's table.
    if (f.dos) {
      sumideros(m, w, true, 8.0, 0.0, 2.0, 1.5);
    } else {
      sumideros(m, w, false, 4.0, 3.25, 0.0, 0.0);
    }
    ASSERT_TRUE(tornal::oxigeno_implicito(m, w, 1));
    ASSERT_EQ(w.SOLOCARGA(1), 1);
    w.KDAUX1(1) = f.KD1, w.KDAUX2(1) = f.KD2, w.KNAIAUX1(1) = f.KN1, w.KNAIAUX2(1) = f.KN2;
    EXPECT_EQ(tornal::division_subpasos(m, w, 64), f.division);
  }
}

}  // namespace
