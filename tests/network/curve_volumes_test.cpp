// Tests of the checks of the reservoirs' curves against their areas and of
// the volumes above a curve, on networks held in memory: the whole curve in
// another unit (a stop), a pair out of bounds beyond the unit its volumes
// are written in (a note at the farthest pair), and the first volume above
// the curve's last point, each with the file that holds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelo/modelo.h"
#include "network/network_file.h"
#include "test_util.h"

namespace {

using tornal::Modelo;
using Fila = std::vector<double>;

// A reservoir's curve as the network data file gives it: levels (m), areas
// (ha), volumes (hm3) and the unit each volume is written in.
struct Curva {
  Fila cotas, superficies, volumenes, unidades;
};

const Fila COTAS = {500, 505, 510, 515, 520, 525, 530, 535, 540, 545};
const Fila AREAS = {0, 40, 100, 170, 250, 340, 440, 550, 670, 800};
const Fila VOLUMENES = {0, 1, 4, 9, 16, 26, 40, 56, 76, 100};
const Fila ENTEROS(10, 1.0);

Fila por(const Fila& f, double k) {
  Fila out;
  for (double x : f) out.push_back(x * k);
  return out;
}

// The example's curve, and the same with one of its rows replaced.
Curva ejemplo() { return {COTAS, AREAS, VOLUMENES, ENTEROS}; }
Curva con_volumenes(const Fila& v, const Fila& unidades = ENTEROS) { return {COTAS, AREAS, v, unidades}; }
Curva con_superficies(const Fila& s) { return {COTAS, s, VOLUMENES, ENTEROS}; }

// A cone: areas 800 (k/9)^2 ha and volumes 120 (k/9)^3 hm3 written to whole
// hm3 (`0 0 1 4 11 21 36 56 84 120`), or the same written to tenths.
Curva cono(const Fila& unidades) {
  Fila s;
  for (int k = 0; k <= 9; ++k) s.push_back(800.0 * k * k / 81.0);
  return {COTAS, s, {0, 0, 1, 4, 11, 21, 36, 56, 84, 120}, unidades};
}

// The network of the reservoirs "Embalse 1", "Embalse 2" ... with these
// curves, 50 hm3 at the start and at the end of every month of two years,
// and the volume factor of hm3.
void red(Modelo& m, const std::vector<Curva>& curvas) {
  tornal_test::prepare(m);
  tornal::Red& r = m.red;
  const int n = static_cast<int>(curvas.size());
  r.NUMEMBALSES = n;
  r.NUMANYOS = 2;
  r.NOMEMB.resize(n);
  r.VOLINIEMB.resize_filled(50.0, n);
  r.COTAEMB.resize(n, 10);
  r.SUPERFEMB.resize(n, 10);
  r.VOLEMB.resize(n, 10);
  r.UNIDADVOLEMB.resize(n, 10);
  r.VOLFINEMB.resize_filled(50.0, n, 12, 2);
  for (int i = 1; i <= n; ++i) {
    r.NOMEMB(i) = tornal::padded("Embalse " + std::to_string(i), tornal::LONGNOMBRE);
    for (int p = 1; p <= 10; ++p) {
      const Curva& c = curvas[static_cast<std::size_t>(i - 1)];
      r.COTAEMB(i, p) = c.cotas[p - 1];
      r.SUPERFEMB(i, p) = c.superficies[p - 1];
      r.VOLEMB(i, p) = c.volumenes[p - 1];
      r.UNIDADVOLEMB(i, p) = c.unidades[p - 1];
    }
  }
  m.cal.FACTORVOLUMEN = 1e6;
  m.conf.PATHARCHIVO = tornal::padded("red.dat", tornal::LONGRUTA);
  m.conf.PATHARCHIVO2 = tornal::padded("resultados.dat", tornal::LONGRUTA);
}

// The lines of a per-pair note of reservoir 1.
std::vector<std::string> par(const char* puntos, const char* vc, const char* vs, const char* cociente) {
  return {tornal::latin1("Curva cota-sup-vol con volúmenes que no corresponden a sus superficies"),
          "Archivo: red.dat",
          "Embalse: Embalse 1",
          std::string("Puntos:") + puntos,
          std::string("Volumen de la curva entre los puntos (m3):") + vc,
          std::string("Superficie media por subida de cota (m3):") + vs,
          std::string("Cociente:") + cociente,
          "Factor de volumen:  1000000.0000000000    "};
}

// The lines that name reservoir i's whole curve in another unit.
std::vector<std::string> otra_unidad(int i, const char* cociente) {
  return {"Curva cota-sup-vol en otra unidad que sus superficies",
          "Archivo: red.dat",
          "Embalse: Embalse " + std::to_string(i),
          std::string("Cociente de la curva entera:") + cociente,
          "Factor de volumen:  1000000.0000000000    ",
          tornal::latin1("Revise las unidades de los volúmenes y de las superficies,"),
          "y el factor de volumen"};
}

// The note of a volume above reservoir 1's curve of 100 hm3.
std::vector<std::string> sobre(const char* archivo, const char* mes, const char* volumen) {
  return {tornal::latin1("Volumen superior al del último punto de la curva"),
          "Embalse: Embalse 1",
          std::string("Archivo: ") + archivo,
          std::string("Mes:") + mes,
          std::string("Volumen:") + volumen,
          tornal::latin1("Volumen del último punto:  100.00000000000000    ")};
}

std::vector<std::string> y(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(CurveVolumes, NamesCurvesInAnotherUnitPairsBeyondTheirUnitAndVolumesAboveTheTop) {
  Fila dos_pares = VOLUMENES;
  dos_pares[1] = 3.5;  // pair 1-2 3.5 times its areas, pair 2-3 a seventh
  const struct {
    const char* que;
    std::vector<Curva> curvas;
    std::function<void(tornal::Red&)> volumenes;  // may be empty
    bool para;
    std::vector<std::string> registro;
  } casos[] = {
      {"the example's curve", {ejemplo()}, {}, false, {}},
      {"two pairs out of bounds, the second the farthest",
       {con_volumenes(dos_pares)},
       {},
       false,
       par("           2           3", "  500000.00000000000    ", "  3500000.0000000000    ",
           " 0.14285714285714285    ")},
      {"volumes times 4: the first pair the farthest",
       {con_volumenes(por(VOLUMENES, 4))},
       {},
       false,
       par("           1           2", "  4000000.0000000000    ", "  1000000.0000000000    ",
           "  4.0000000000000000    ")},
      {"the cone written to whole hm3", {cono(ENTEROS)}, {}, false, {}},
      {"the cone written to tenths",
       {cono(Fila(10, 0.1))},
       {},
       false,
       par("           1           2", "  0.0000000000000000    ", "  246913.58024691354    ",
           "  0.0000000000000000    ")},
      {"a pond of 0.2 ha, its volumes all 0 hm3 as written, and so its volumes",
       {{COTAS, Fila(10, 0.2), Fila(10, 0.0), ENTEROS}},
       [](tornal::Red& r) {
         r.VOLINIEMB(1) = 0.0;
         for (int mes = 1; mes <= 12; ++mes) r.VOLFINEMB(1, mes, 1) = r.VOLFINEMB(1, mes, 2) = 0.0;
       },
       false,
       {}},
      {"volumes times 1e6", {con_volumenes(por(VOLUMENES, 1e6))}, {}, true, otra_unidad(1, "  675675.67567567562    ")},
      {"volumes times 1000",
       {con_volumenes(por(VOLUMENES, 1000))},
       {},
       true,
       otra_unidad(1, "  675.67567567567562    ")},
      {"areas divided by 100",
       {con_superficies(por(AREAS, 0.01))},
       {},
       true,
       otra_unidad(1, "  67.567567567567565    ")},
      {"areas times 10000", {con_superficies(por(AREAS, 1e4))}, {}, true, otra_unidad(1, "  6.7567567567567569E-05")},
      {"a curve in another unit after one with a pair out of bounds, and a volume above the top",
       {con_volumenes(por(VOLUMENES, 1000)), con_volumenes(por(VOLUMENES, 4)), con_volumenes(por(VOLUMENES, 1e6))},
       [](tornal::Red& r) { r.VOLINIEMB(2) = 500.0; },
       true,
       y(y({tornal::latin1("Curva cota-sup-vol con volúmenes que no corresponden a sus superficies"),
            "Archivo: red.dat", "Embalse: Embalse 2", "Puntos:           1           2",
            "Volumen de la curva entre los puntos (m3):  4000000.0000000000    ",
            "Superficie media por subida de cota (m3):  1000000.0000000000    ", "Cociente:  4.0000000000000000    ",
            "Factor de volumen:  1000000.0000000000    "},
           otra_unidad(1, "  675.67567567567562    ")),
         otra_unidad(3, "  675675.67567567562    "))},
      {"an initial volume exactly at the top", {ejemplo()}, [](tornal::Red& r) { r.VOLINIEMB(1) = 100.0; }, false, {}},
      {"an initial volume above the top",
       {ejemplo()},
       [](tornal::Red& r) {
         r.VOLINIEMB(1) = 100.5;
         r.VOLFINEMB(1, 3, 1) = 101.0;
       },
       false,
       sobre("red.dat", " volumen inicial", "  100.50000000000000    ")},
      {"a volume above the top in September of the second year",
       {ejemplo()},
       [](tornal::Red& r) { r.VOLFINEMB(1, 12, 2) = 101.0; },
       false,
       sobre("resultados.dat", "          24", "  101.00000000000000    ")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    Modelo m;
    red(m, c.curvas);
    if (c.volumenes) c.volumenes(m.red);
    const std::string parada = tornal_test::stop_message([&] { tornal::comprobar_volumenes_curvas(m); });
    EXPECT_EQ(parada, c.para ? "error" : "");
    EXPECT_EQ(tornal_test::log_lines(m), c.registro);
  }
}

}  // namespace
