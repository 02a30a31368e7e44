// The kinetic sub-step loop and its first two constituents: organic matter
// L ("DBO5"), which decays and settles, and dissolved oxygen, which gains by
// reaeration toward saturation and loses to the decay of L, to
// nitrification and to algal respiration and gains by algal growth; and the
// anoxia of the bottom layer, which the sediment fluxes of the nitrogen and
// phosphorus cycles read.
#include "reservoir/layer.h"
#include "reservoir/reservoir_steps.h"

namespace tornal {
namespace {

// Organic matter of one layer: decay and settling out of the layer. In a
// sub-step whose oxygen sinks are taken at its end the decay is left to
// that sub-step's solve (tomar_sumideros, implicit_oxygen.cpp).
void materia_organica_capa(Modelo& m, TrabajoEmbalse& w, const CapaEmbalse& c, int j) {
  const int L = m.cal.POS.DBO;
  const double Lp = c.P(j, L);
  const double sed = w.cociente(m.cal.VSLEMB(w.K), c.Z(j)) * w.dt;  // settled out of the layer
  if (w.oxigeno_implicito) {
    c.AC(j, L) = c.AC(j, L) - sed;
  } else {
    c.AC(j, L) = c.AC(j, L) - c.KD(j) - sed;
    c.MASAL(j, 1) = -c.KD(j) * Lp;
  }
  c.MASAL(j, 2) = -sed * Lp;
}

void terminos_materia_organica(Modelo& m, TrabajoEmbalse& w, int j) {
  const int L = m.cal.POS.DBO;
  materia_organica_capa(m, w, epilimnio(w), j);
  if (w.dos_capas()) {
    materia_organica_capa(m, w, hipolimnio(w), j);
    // What settles into layer 2, booked as its coefficient times the start
    // concentration of layer 1, the grouping of L's books: the settling over
    // the depth of layer 1 and the volume ratio first, then dt, then C1.
    const double entra = sedimenta_al_hipolimnio(w, j, L, m.cal.VSLEMB(w.K)).coeficiente;
    w.MASAHIPL(j, 3) = entra * w.P1(j, L);
  }
}

// The oxygen terms of one layer over sub-step j, as the decision stated them
// at its start, added to its coefficients (which hold its transport and the
// sediment flux before) and booked from the same values. In a sub-step whose
// oxygen sinks are taken at its end, decay and nitrification are left to
// that sub-step's solve, which reads the coefficients as they stand after:
// transport, the sediment flux, reaeration and algae.
void oxigeno_capa(Modelo& m, const TrabajoEmbalse& w, const CapaEmbalse& c, int j) {
  const int OD = m.cal.POS.OD;
  const TerminosOxigeno& t = c.terminos;
  const bool propios = !w.oxigeno_implicito;  // decay and nitrification here
  double A = c.AC(j, OD), D = c.DC(j, OD);
  sumar_terminos_oxigeno(t, propios, propios, A, D);
  c.AC(j, OD) = A, c.DC(j, OD) = D;
  c.MASAOD(j, 1) = t.KA * (c.OSAT(j) - c.P(j, OD));
  if (propios) c.MASAOD(j, 2) = -t.decaimiento;
  if (!t.nitrogeno) return;
  if (propios) c.MASAOD(j, 3) = -t.nitrificacion;
  if (!t.algas) return;
  c.MASAOD(j, 4) = t.crecimiento * t.Chla;
  c.MASAOD(j, 5) = -t.respiracion * t.Chla;
}

void terminos_oxigeno(Modelo& m, TrabajoEmbalse& w, int j) {
  oxigeno_capa(m, w, epilimnio(w), j);
  if (w.dos_capas()) oxigeno_capa(m, w, hipolimnio(w), j);
}

// Water is anoxic under 1 mg/l of oxygen.
bool anoxica(double O2) { return O2 < 1.0; }

// Anoxia of the bottom layer at the end of the sub-step.
void anoxia(const Modelo& m, TrabajoEmbalse& w, int j) { w.ANOXICO = anoxica(capa_fondo(w).C(j, m.cal.POS.OD)); }

// The ammonium's terms of sub-step j in both layers as transport leaves
// them, and whether its sediment flux was taken out, so that they can be
// gathered again under the other anoxia.
struct TerminosAmonio {
  double DC1 = 0.0, DC2 = 0.0;
  int SINFLUJOSED = 0;
};
TerminosAmonio terminos_guardados(const Modelo& m, TrabajoEmbalse& w, int j) {
  const int NH4 = m.cal.POS.NH4;
  return {w.DC1I(j, NH4), w.dos_capas() ? w.DC2I(j, NH4) : 0.0, w.SINFLUJOSED(j)};
}
void volver_a(const Modelo& m, TrabajoEmbalse& w, int j, const TerminosAmonio& t) {
  const int NH4 = m.cal.POS.NH4;
  w.DC1I(j, NH4) = t.DC1;
  if (w.dos_capas()) w.DC2I(j, NH4) = t.DC2;
  w.SINFLUJOSED(j) = t.SINFLUJOSED;
}

// Whether the bottom layer ends the sub-step solved by limitaciones_al_final
// anoxic.
bool fin_anoxico(const TrabajoEmbalse& w) { return anoxica((w.dos_capas() ? w.fin_oxigeno2 : w.fin_oxigeno1).OD); }

}  // namespace

// A concentration is read as the step reads it, so that the decision
// foretells the step it weighs.
void terminos_oxigeno_capa(const Modelo& m, const CapaEmbalse& c, int j) {
  const Calidad& cal = m.cal;
  const PosicionesContaminantes& P = cal.POS;
  const Array1<double>& ST = cal.STECHIO;
  TerminosOxigeno& t = c.terminos;
  t = TerminosOxigeno{};
  t.KA = c.KA(j);
  t.saturacion = t.KA * c.OSAT(j);
  t.L = c.P(j, P.DBO);
  t.decaimiento = c.KD(j) * t.L;
  if (cal.OPCIONNITROGENO != 1) return;
  t.nitrogeno = true;
  t.NH4 = c.P(j, P.NH4);
  t.nitrificacion = ST(1) * c.KNAI(j) * t.NH4;
  if (cal.OPCIONFITOPLANCTON != 1) return;
  t.algas = true;
  t.crecimiento = ST(3) * c.KGROW(j);
  t.respiracion = ST(4) * c.KRESP(j);
  t.Chla = c.P(j, P.CHLA);
}

// Organic matter and oxygen over sub-step j. Where the oxygen sinks are
// taken at the sub-step's end, the terms of organic matter, ammonium and
// oxygen other than those sinks are gathered first and the three are solved
// together over the sub-step. The sediment flux of ammonium acts, as in any
// sub-step, where the bottom layer ends the sub-step's oxygen anoxic; but
// here that end depends on the flux (a flux out of the sediment, more
// ammonium, more nitrification, less oxygen; a flux into it, the other way).
// The flux is first taken as the anoxia of the sub-step's start gives it;
// where the end disagrees, the sub-step is solved again with the flux that
// end gives, and that second solve stands with the anoxia of its own end:
// the fluxes of nitrate and phosphate, and the next sub-step, read it.
void materia_organica_oxigeno(Modelo& m, TrabajoEmbalse& w, int j) {
  const Calidad& cal = m.cal;
  w.oxigeno_implicito = oxigeno_implicito(m, w, j);
  if (!w.oxigeno_implicito) {
    terminos_materia_organica(m, w, j);
    integrar(m, w, cal.POS.DBO, j);
    terminos_oxigeno(m, w, j);
    integrar(m, w, cal.POS.OD, j);
    anoxia(m, w, j);
    return;
  }
  ++w.subpasos_oxigeno_implicito;
  const bool nitrogeno = cal.OPCIONNITROGENO == 1;
  terminos_materia_organica(m, w, j);
  TerminosAmonio transporte;
  if (nitrogeno) {
    transporte = terminos_guardados(m, w, j);
    terminos_amonio(m, w, j);
  }
  terminos_oxigeno(m, w, j);
  limitaciones_al_final(m, w, j);
  const bool fin = fin_anoxico(w);
  if (nitrogeno && cal.FLUJOSEDIMENTOSNOANOXIA == 0 && fin != w.ANOXICO) {
    w.ANOXICO = fin;
    volver_a(m, w, j, transporte);
    terminos_amonio(m, w, j);
    limitaciones_al_final(m, w, j);
    w.ANOXICO = fin_anoxico(w);
  } else {
    w.ANOXICO = fin;
  }
  tomar_sumideros(m, w, j);
}

// The month's rates, then sub-step by sub-step the oxygen limitations and
// growth rates and the constituents in their fixed order, each solved before
// the next, every coupling read at the end of the sub-step before. The
// hypolimnion's algae take the factor FITOENELHIPO once, when the month is
// done.
void cinetica(Modelo& m, TrabajoEmbalse& w) {
  const Calidad& cal = m.cal;
  tasas_cineticas(m, w);
  w.ANOXICO = false;
  for (int j = 1; j <= w.NSUB && !w.parada(j); ++j) {
    limitaciones_oxigeno(m, w, j);
    materia_organica_oxigeno(m, w, j);
    if (cal.OPCIONNITROGENO == 1) {
      ciclo_nitrogeno(m, w, j);
      if (cal.OPCIONFITOPLANCTON == 1) fitoplancton_fosforo(m, w, j);
    }
  }
  if (cal.OPCIONNITROGENO == 1 && cal.OPCIONFITOPLANCTON == 1 && w.dos_capas())
    for (int j = 1; j <= w.NSUB; ++j) w.C2I(j, cal.POS.CHLA) = w.C2I(j, cal.POS.CHLA) * cal.FITOENELHIPO;
}

}  // namespace tornal
