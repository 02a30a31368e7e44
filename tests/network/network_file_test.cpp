// Tests of the network data file reader: the values of every element kind
// in their fields, the record counter of read errors, the global reach
// numbering, the intakes numbered over the demands and the end of reading.
#include "network/network_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "test_util.h"

namespace {

using tornal::Modelo;
using tornal::Red;
using tornal::trimmed;
using Block = std::vector<std::string>;

// "first first+step ..." with n values.
std::string seq(double first, int n, double step = 1.0) {
  // Builds one record of n numbers on a single line: value k is first + step * k, so the last
  // value is first + step * (n - 1), and the values are joined by single blanks.
  std::string out;
  for (int k = 0; k < n; ++k) {
    char buf[32];
    // With %g each value prints in its shortest form of up to six significant digits, so seq(0.01,
    // 12, 0.01) gives 0.01 to 0.12 and seq(101, 12) gives 101 to 112.
    std::snprintf(buf, sizeof buf, "%g", first + step * k);
    out += (k ? " " : "") + std::string(buf);
  }
  return out;
}

// Names go between single quotes because an unquoted name is read only up to its first word, as
// NamesKeepTheirLength shows.
std::string q(const std::string& name) { return "'" + name + "'"; }

// One intake of a demand: the node it takes from and the return it feeds. A return of 0 reads
// without error even when no returns are given.
struct Toma {
  std::string nombre;
  int nudo;
  int retorno = 0;
};

// A network data file built element by element: each element is a block of
// records (one string each; a record may hold line ends of its own), and
// the header's counts follow the blocks unless `registro5` replaces it.
class RedBuilder {
 public:
  // One vector of blocks per element kind. Tests reach into them by index to replace, drop or add
  // records before text() writes the file; for example, embalses[0][9] is the first reservoir's
  // level curve.
  std::vector<Block> embalses, t1, t2, t3, t4, t5, demandas, retornos, centrales, recargas, aportaciones, acuiferos,
      bombeos;
  // When not empty, this is written in place of the computed counts record, so a test can give
  // counts that disagree with the blocks.
  std::string registro5;
  // Put after every record; the line-end tests set it to CR LF.
  std::string eol = "\n";

  RedBuilder& embalse(const std::string& nombre, int nudo) {
    // 13 records per reservoir: name; nodes n and n + 100 with columns 3 and 4; priority 7; a
    // record whose third value is COEFINFCEMB and fifth NUMACELEEMB; VOLINIEMB; QMAXSUELEMB;
    // monthly maxima 101 to 112, targets 201 to 212 and minima 301 to 312; 10 levels 500 to 509,
    // areas 0.5 to 9.5 and volumes 600 to 609; and evaporations 0.01 to 0.12.
    embalses.push_back({q(nombre), std::to_string(nudo) + " " + std::to_string(nudo + 100) + " 3 4", "7",
                        "0.1 0.2 0.3 8 9", "50.5", "40.5", seq(101, 12), seq(201, 12), seq(301, 12), seq(500, 10),
                        seq(0.5, 10), seq(600, 10), seq(0.01, 12, 0.01)});
    return *this;
  }
  RedBuilder& tramo1(const std::string& nombre, int ini, int fin) {
    // 4 records: the name with VOLMAXCONDT1 10.5 and restriction type 2 last; the nodes, 3, 0 and
    // cost 0.25; 13 values, where the first 12 are CAUMINCONDT1 by month and the 13th is
    // NIVELFALLQMINCONDT1; and maximum flows 901 to 912.
    t1.push_back({q(nombre) + " 10.5 1 2", std::to_string(ini) + " " + std::to_string(fin) + " 3 0 0.25", seq(1, 13),
                  seq(901, 12)});
    return *this;
  }
  RedBuilder& tramo2(const std::string& nombre, int ini, int fin) {
    // 5 records; the closing one carries COEFCCONDT2 as its fifth value, 0.3.
    t2.push_back({q(nombre), std::to_string(ini) + " " + std::to_string(fin) + " 1", seq(1, 13), seq(901, 12),
                  "1 2 0.1 0.2 0.3"});
    return *this;
  }
  RedBuilder& tramo3(const std::string& nombre, int ini, int fin, int acuifero = 1) {
    // The aquifer number leads the closing record and becomes NUMACUCONDT3; the third value, 6,
    // becomes NUMACCELEMCONDT3.
    t3.push_back({q(nombre), std::to_string(ini) + " " + std::to_string(fin) + " 1", seq(1, 13), seq(901, 12),
                  std::to_string(acuifero) + " 5 6"});
    return *this;
  }
  RedBuilder& tramo4(const std::string& nombre, int ini, int fin) {
    // 8 records, the most of any reach kind. After the four it shares with type 1 come a levels
    // record whose second value is COTASALCONDT4, a path, a line with a quoted text and numbers,
    // and a last number. The record counter counts all 8.
    t4.push_back({q(nombre) + " 99.5", std::to_string(ini) + " " + std::to_string(fin) + " 1 0 0.0", seq(1, 13),
                  seq(901, 12), "100.5 90.5", "C:\\kelmar\\a.dat", "'otro texto' 1 2", "3.5"});
    return *this;
  }
  RedBuilder& tramo5(const std::string& nombre, int ini, int fin) {
    // 6 records with no monthly values: name, nodes, entry and exit levels, then three closing
    // records.
    t5.push_back({q(nombre), std::to_string(ini) + " " + std::to_string(fin), "80.5 70.5", "texto", "1", "x/y"});
    return *this;
  }
  RedBuilder& demanda(const std::string& nombre, const std::vector<Toma>& tomas) {
    // The fifth record is the intake count, which tells the reader how many six-record intake
    // groups follow. A demand therefore takes 5 + 6 * intakes records, e.g. 17 for two intakes.
    Block b = {q(nombre), seq(0.1, 12, 0.1), "1 2 3 4 0.5 0.6", "90 80 70 60 50", std::to_string(tomas.size())};
    for (const Toma& t : tomas) {
      b.push_back(q(t.nombre));
      // The intake's node, then COTATOMA 12.5.
      b.push_back(std::to_string(t.nudo) + " 12.5");
      b.push_back("8.6 0.6 0.4");
      b.push_back("1 0 1");
      // Checked against the number of returns where it is read: a negative number or one above the
      // returns given stops the read at this record.
      b.push_back(std::to_string(t.retorno));
      b.push_back(seq(1.01, 12, 0.01));
    }
    demandas.push_back(b);
    return *this;
  }
  RedBuilder& retorno(const std::string& nombre, int nudo) {
    retornos.push_back({q(nombre), std::to_string(nudo)});
    return *this;
  }
  RedBuilder& central(const std::string& nombre, int toma, int reinc, int embalse, double cotamin = 0.0) {
    // The reservoir number in the fourth record decides whether a fifth record, the minimum level,
    // follows. A plant takes 4 records without a reservoir and 5 with one.
    Block b = {q(nombre), std::to_string(toma) + " " + std::to_string(reinc) + " 0.5 30.5 2", seq(2, 12),
               std::to_string(embalse) + " 45.5 0.8"};
    // A single value in %g form, e.g. 498.5 becomes COTAMIN.
    if (embalse > 0) b.push_back(seq(cotamin, 1));
    centrales.push_back(b);
    return *this;
  }
  RedBuilder& recarga(const std::string& nombre, int nudo) {
    recargas.push_back({q(nombre), std::to_string(nudo) + " 1 2 3.5"});
    return *this;
  }
  RedBuilder& aportacion(const std::string& nombre, int nudo, int columna) {
    aportaciones.push_back({q(nombre), std::to_string(nudo) + " " + std::to_string(columna)});
    return *this;
  }
  RedBuilder& acuifero(const std::string& nombre, int tipo, const Block& resto = {}) {
    Block b = {q(nombre), std::to_string(tipo)};
    b.insert(b.end(), resto.begin(), resto.end());
    acuiferos.push_back(b);
    return *this;
  }
  RedBuilder& bombeo(const std::string& nombre, int acuifero, int nudo) {
    // One record of 8 values: aquifer, 2, 3, 0.5, QMAXBOMB 1.5, node, priority 4 and MAXSUMBOMB
    // 9.5.
    bombeos.push_back({q(nombre), std::to_string(acuifero) + " 2 3 0.5 1.5 " + std::to_string(nudo) + " 4 9.5"});
    return *this;
  }

  // Writes the 5 header records, then every block section by section. The section order
  // (reservoirs, reaches 1 to 5, demands, returns, plants, recharges, inflows, aquifers, pumping)
  // differs from the order of the counts in record 5.
  std::string text() const {
    std::string out;
    auto put = [&](const std::string& r) { out += r + eol; };
    // Records 1 to 4 are a title, the years and first year, five integers and a second text.
    // Because of these and record 5, every failing-record counter for the element sections starts
    // at 5 plus the records before it.
    put("'Cuenca de prueba con un titulo largo de mas de treinta'");
    put("2 2000");
    put("0 0 0 0 0");
    put("'Segundo texto'");
    if (!registro5.empty()) {
      put(registro5);
    } else {
      // 16 counts: 30 nodes, then one count per element kind in the order record 5 gives them,
      // then two zeros.
      const std::vector<std::size_t> n = {30,
                                          embalses.size(),
                                          t1.size(),
                                          t2.size(),
                                          t3.size(),
                                          t4.size(),
                                          t5.size(),
                                          aportaciones.size(),
                                          demandas.size(),
                                          centrales.size(),
                                          recargas.size(),
                                          acuiferos.size(),
                                          bombeos.size(),
                                          retornos.size(),
                                          0,
                                          0};
      std::string r;
      // Joined by single blanks; a builder with no elements gives 30 followed by fifteen zeros.
      for (std::size_t v : n) r += (r.empty() ? "" : " ") + std::to_string(v);
      put(r);
    }
    for (const auto* seccion : {&embalses, &t1, &t2, &t3, &t4, &t5, &demandas, &retornos, &centrales, &recargas,
                                &aportaciones, &acuiferos, &bombeos})
      for (const Block& b : *seccion)
        for (const std::string& r : b) put(r);
    return out;
  }
};

// One reading of a network data file into a fresh model.
struct Lectura : tornal_test::FileReading {
  // The flag is set on the fresh model before the file is read, so a test can run the reader in
  // either mode.
  explicit Lectura(const std::string& contenido, bool brundel = false) {
    m.red.INDMODELOOPTIM = brundel;
    // The content is written as red.dat and the reader runs on that path; the stop message, if
    // any, is then found in parada.
    read("red.dat", contenido, [&](const std::string& ruta) { tornal::leer_archivo_fisico(m, ruta); });
  }
  explicit Lectura(const RedBuilder& b, bool brundel = false) : Lectura(b.text(), brundel) {}
  Red& red() { return m.red; }
};

// The expected log of a read error: the message, the line label and the record counter.
std::vector<std::string> read_error_lines(int counter) {
  return tornal_test::read_error_lines("Error en la lectura del archivo de datos fisicos de Kelmar",
                                       "Numero de linea:", counter);
}

// A basin with one element of every kind.
RedBuilder cuenca_completa() {
  // One element of each kind. The intake returns to return 1 and the pumping element draws on
  // aquifer 1, and both exist, since these references are checked as they are read.
  RedBuilder b;
  b.embalse("Embalse Mayor", 2)
      .tramo1("Rio Alto", 1, 2)
      .tramo2("Canal", 2, 3)
      .tramo3("Tramo del Acuifero", 3, 4, 2)
      .tramo4("Trasvase", 4, 5)
      .tramo5("Salto", 5, 6)
      .demanda("Regadio", {{"Toma de la Vega", 3, 1}})
      .retorno("Retorno de la Vega", 5)
      .central("Central", 2, 3, 1, 498.5)
      .recarga("Recarga", 4)
      .aportacion("Aportacion", 1, 4)
      .acuifero("Acuifero", 8)
      .bombeo("Bombeo", 1, 6);
  return b;
}

class NetworkFileLineEnds : public ::testing::TestWithParam<const char*> {};

TEST_P(NetworkFileLineEnds, EveryFieldOfABasinLandsInItsPlace) {
  RedBuilder b = cuenca_completa();
  // Each instance ends every record with LF or with CR LF, and every value below must come out the
  // same either way.
  b.eol = GetParam();
  Lectura l(b);
  ASSERT_EQ(l.parada, "");
  EXPECT_TRUE(tornal_test::log_lines(l.m).empty()) << "the network file writes no success line";
  Red& r = l.red();

  EXPECT_EQ(r.NUMANYOS, 2);
  EXPECT_EQ(r.ANYOINICIAL, 2000);
  EXPECT_EQ(r.NUMNUDOSFIS, 30);
  // One reach of each type, numbered globally 1 to 5.
  EXPECT_EQ(r.NUMCONDUCCIONES, 5);

  EXPECT_EQ(r.NOMEMB(1), tornal::padded("Embalse Mayor", 250));
  EXPECT_EQ(r.NUMNUDOEMB(1), 2);
  EXPECT_EQ(r.NUMNUDVERTEMB(1), 102);
  EXPECT_EQ(r.NUMCOLEVEMB(1), 4);
  EXPECT_EQ(r.NUMPRIOREMB(1), 7);
  EXPECT_DOUBLE_EQ(r.COEFINFCEMB(1), 0.3);
  EXPECT_EQ(r.NUMACELEEMB(1), 9);
  EXPECT_DOUBLE_EQ(r.VOLINIEMB(1), 50.5);
  EXPECT_DOUBLE_EQ(r.QMAXSUELEMB(1), 40.5);
  // The twelfth monthly maximum: 101 + 11.
  EXPECT_DOUBLE_EQ(r.VMAXEMB(1, 12), 112);
  EXPECT_DOUBLE_EQ(r.VOBJEMB(1, 1), 201);
  EXPECT_DOUBLE_EQ(r.VMIN(1, 12), 312);
  EXPECT_DOUBLE_EQ(r.COTAEMB(1, 10), 509);
  // The tenth area: 0.5 + 9.
  EXPECT_DOUBLE_EQ(r.SUPERFEMB(1, 10), 9.5);
  EXPECT_DOUBLE_EQ(r.VOLEMB(1, 1), 600);
  EXPECT_DOUBLE_EQ(r.EVAP(1, 12), 0.12);

  EXPECT_DOUBLE_EQ(r.VOLMAXCONDT1(1), 10.5);
  EXPECT_EQ(r.TIPORESTRCONDT1(1), 2);
  EXPECT_DOUBLE_EQ(r.COSTCONDT1(1), 0.25);
  // The first 12 values of the 13-value record are the monthly minima; NIVELFALLQMINCONDT1 below
  // is the 13th value.
  EXPECT_DOUBLE_EQ(r.CAUMINCONDT1(1, 12), 12);
  EXPECT_DOUBLE_EQ(r.NIVELFALLQMINCONDT1(1), 13);
  EXPECT_DOUBLE_EQ(r.QMAXCONDT1(1, 12), 912);
  EXPECT_DOUBLE_EQ(r.NIVELFALLOQMINCONDT2(1), 13);
  EXPECT_DOUBLE_EQ(r.COEFCCONDT2(1), 0.3);
  EXPECT_DOUBLE_EQ(r.NUMACUCONDT3(1), 2);
  EXPECT_DOUBLE_EQ(r.NUMACCELEMCONDT3(1), 6);
  EXPECT_DOUBLE_EQ(r.QMAXANUCONDT4(1), 99.5);
  EXPECT_DOUBLE_EQ(r.QMAXCONDT4(1, 12), 912);
  EXPECT_DOUBLE_EQ(r.COTASALCONDT4(1), 90.5);
  EXPECT_DOUBLE_EQ(r.COTAENTRCONDT5(1), 80.5);
  EXPECT_DOUBLE_EQ(r.COTASALCONDT5(1), 70.5);
  // Global reach 5 is the type-5 reach from node 5 to node 6.
  EXPECT_EQ(r.CONDUCCIONES(5, 1), 5);
  EXPECT_EQ(r.CONDUCCIONES(5, 2), 6);
  EXPECT_EQ(trimmed(r.NOMCONDUCC(5)), "Salto");

  EXPECT_DOUBLE_EQ(r.DEMMENS(1, 12), 1.2);
  EXPECT_EQ(r.PARCTRLCOMBDEM(1), 4);
  EXPECT_DOUBLE_EQ(r.QMAXBOMBDEM(1), 0.6);
  EXPECT_DOUBLE_EQ(r.GARANTIASDEM(1, 5), 50);
  // The guarantees record gives five values, so the sixth stays 0.
  EXPECT_DOUBLE_EQ(r.GARANTIASDEM(1, 6), 0);
  EXPECT_EQ(r.NUMTOMASDEM(1), 1);
  EXPECT_EQ(r.NUMTOMAS, 1);
  EXPECT_EQ(r.NUMTOMA(1), 3);
  EXPECT_DOUBLE_EQ(r.COTATOMA(1), 12.5);
  EXPECT_DOUBLE_EQ(r.COEFRETTOMA(1), 0.6);
  EXPECT_EQ(r.INDALARTOMAB(1), 1);
  EXPECT_EQ(r.NUMRETTOMA(1), 1);
  // 1.01 + 0.01 * 11.
  EXPECT_DOUBLE_EQ(r.PUNTAMENSTOMA(1, 12), 1.12);

  EXPECT_EQ(trimmed(r.NOMRET(1)), "Retorno de la Vega");
  EXPECT_EQ(r.NUDORET(1), 5);
  EXPECT_EQ(r.NUDTOMACEN(1), 2);
  EXPECT_EQ(r.NUDREINCEN(1), 3);
  EXPECT_EQ(r.PRIORCENT(1), 2);
  // The 12th month of seq(2, 12): 2 + 11.
  EXPECT_DOUBLE_EQ(r.QOBJCEN(1, 12), 13);
  EXPECT_EQ(r.NUMEMBCEN(1), 1);
  EXPECT_DOUBLE_EQ(r.COEFPRODCEN(1), 0.8);
  EXPECT_DOUBLE_EQ(r.COTAMIN(1), 498.5);
  EXPECT_EQ(r.NUDOREC(1), 4);
  EXPECT_DOUBLE_EQ(r.QMAXREC(1), 3.5);
  EXPECT_EQ(r.NUDOAPO(1), 1);
  EXPECT_EQ(r.COLAPO(1), 4);
  EXPECT_EQ(trimmed(r.NOMACU(1)), "Acuifero");
  EXPECT_EQ(r.TIPOACU(1), 8);
  EXPECT_EQ(r.ACUBOMB(1), 1);
  EXPECT_DOUBLE_EQ(r.QMAXBOMB(1), 1.5);
  EXPECT_EQ(r.NUDOBOMB(1), 6);
  EXPECT_EQ(r.PRIORBOMB(1), 4);
  EXPECT_DOUBLE_EQ(r.MAXSUMBOMB(1), 9.5);

  // With INDMODELOOPTIM off, the working counts equal the counts read.
  EXPECT_EQ(r.NUMTOMASFIS, 1);
  EXPECT_EQ(r.NUMDEMANDASFIS, 1);
  EXPECT_EQ(r.NUMDEMANDAS, 1);
}

INSTANTIATE_TEST_SUITE_P(LfAndCrLf, NetworkFileLineEnds, ::testing::Values("\n", "\r\n"));

// Layouts of the same records over lines: every row gives the model of the
// plain layout.
TEST(NetworkFile, RecordsOverSeveralLinesGiveTheSameValues) {
  struct Caso {
    const char* nombre;
    std::function<void(RedBuilder&)> cambio;
  };
  // Each case changes a file holding one reservoir and one reach. The checked values stay those of
  // the plain layout: records may span lines, be split by commas or blank lines, and extra values
  // at a record's end are dropped.
  const std::vector<Caso> casos = {
      {"curve on one line", [](RedBuilder&) {}},
      {"curve on ten lines",
       [](RedBuilder& b) { b.embalses[0][9] = "500\n501\n502\n503\n504\n505\n506\n507\n508\n509"; }},
      {"curve on 6 and 4", [](RedBuilder& b) { b.embalses[0][9] = "500 501 502 503 504 505\n506 507 508 509"; }},
      {"curve with commas and a blank line",
       [](RedBuilder& b) { b.embalses[0][9] = "500,501,502,503,504\n\n  505, 506 507 508 509"; }},
      {"record 2 with a fifth integer", [](RedBuilder& b) { b.embalses[0][1] = "2 102 3 4 99"; }},
      {"record 2 taking its fourth from the next line", [](RedBuilder& b) { b.embalses[0][1] = "2 102 3\n4"; }},
      {"blank lines between records", [](RedBuilder& b) { b.embalses[0][4] = "\n\n50.5"; }},
      {"13 values of a reach over two lines", [](RedBuilder& b) { b.t1[0][2] = "1 2 3 4 5 6 7\n8 9 10 11 12 13 777"; }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    RedBuilder b;
    b.embalse("E", 2).tramo1("T", 1, 2);
    c.cambio(b);
    Lectura l(b);
    ASSERT_EQ(l.parada, "");
    Red& r = l.red();
    EXPECT_EQ(r.NUMNUDOEMB(1), 2);
    EXPECT_EQ(r.NUMNUDVERTEMB(1), 102);
    EXPECT_EQ(r.NUMCOLAPOREMB(1), 3);
    EXPECT_EQ(r.NUMCOLEVEMB(1), 4);
    EXPECT_EQ(r.NUMPRIOREMB(1), 7);
    EXPECT_DOUBLE_EQ(r.VOLINIEMB(1), 50.5);
    // Levels 500 to 509 at points 1 to 10, whatever layout the level record had.
    for (int j = 1; j <= 10; ++j) EXPECT_DOUBLE_EQ(r.COTAEMB(1, j), 499 + j);
    EXPECT_DOUBLE_EQ(r.SUPERFEMB(1, 1), 0.5);
    EXPECT_DOUBLE_EQ(r.EVAP(1, 12), 0.12);
    EXPECT_DOUBLE_EQ(r.NIVELFALLQMINCONDT1(1), 13);
    EXPECT_DOUBLE_EQ(r.QMAXCONDT1(1, 1), 901);
    EXPECT_EQ(r.CONDUCCIONES(1, 2), 2);
  }
}

TEST(NetworkFile, ReachesAreNumberedTogetherByType) {
  struct Caso {
    std::vector<int> por_tipo;
    std::vector<int> tipos;
  };
  const std::vector<Caso> casos = {
      {{1, 1, 0, 1, 1}, {1, 2, 4, 5}},
      {{2, 0, 1, 0, 2}, {1, 1, 3, 5, 5}},
      {{0, 0, 0, 0, 0}, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(::testing::PrintToString(c.por_tipo));
    RedBuilder b;
    // n counts reaches over all types in type order, so reach n gets nodes 10n + 1 and 10n + 2 and
    // the name Rn, and the reader must give that reach global number n.
    int n = 0;
    for (int tipo = 1; tipo <= 5; ++tipo) {
      for (int i = 0; i < c.por_tipo[static_cast<std::size_t>(tipo - 1)]; ++i) {
        ++n;
        const std::string nombre = "R" + std::to_string(n);
        const int ini = 10 * n + 1;
        const int fin = 10 * n + 2;
        if (tipo == 1) b.tramo1(nombre, ini, fin);
        if (tipo == 2) b.tramo2(nombre, ini, fin);
        if (tipo == 3) b.tramo3(nombre, ini, fin);
        if (tipo == 4) b.tramo4(nombre, ini, fin);
        if (tipo == 5) b.tramo5(nombre, ini, fin);
      }
    }
    b.retorno("Ret", 7);  // the section after the reaches is still in step
    Lectura l(b);
    ASSERT_EQ(l.parada, "");
    Red& r = l.red();
    ASSERT_EQ(r.NUMCONDUCCIONES, static_cast<int>(c.tipos.size()));
    for (int k = 1; k <= r.NUMCONDUCCIONES; ++k) {
      EXPECT_EQ(r.CONDUCCIONES(k, 1), 10 * k + 1);
      EXPECT_EQ(r.CONDUCCIONES(k, 2), 10 * k + 2);
      // For example, counts {2, 0, 1, 0, 2} give global types 1, 1, 3, 5, 5.
      EXPECT_EQ(r.CONDUCCIONES(k, 3), c.tipos[static_cast<std::size_t>(k - 1)]);
      EXPECT_EQ(r.NOMCONDUCC(k), tornal::padded("R" + std::to_string(k), 250));
    }
    EXPECT_EQ(r.NUDORET(1), 7);
  }
}

TEST(NetworkFile, ReadErrorsReportTheNumberOfTheFailingRecord) {
  struct Caso {
    const char* nombre;
    std::function<RedBuilder()> fichero;
    int contador;
  };
  const std::vector<Caso> casos = {
      {"record 3 of the first type-2 reach after 2 reservoirs and 3 type-1 reaches",
       [] {
         RedBuilder b;
         // 5 header records, plus 2 reservoirs of 13, plus 3 type-1 reaches of 4, makes 43
         // records, so record 3 of the next reach is 46. The x is its fourth value.
         b.embalse("E1", 1).embalse("E2", 2).tramo1("A", 1, 2).tramo1("B", 2, 3).tramo1("C", 3, 4).tramo2("D", 4, 5);
         b.t2[0][2] = "1 2 3 x 5 6 7 8 9 10 11 12 13";
         return b;
       },
       46},
      {"record 2 of the first return after one demand with one intake",
       [] {
         RedBuilder b;
         // 5 header records, 13 for the reservoir and 11 for a demand with one intake, so the
         // return's record 2 is 31.
         b.embalse("E", 1).demanda("D", {{"T", 1}}).retorno("R", 2);
         b.retornos[0][1] = "x";
         return b;
       },
       31},
      {"unquoted type-1 reach name, no reservoirs",
       [] {
         RedBuilder b;
         b.tramo1("A", 1, 2);
         // The unquoted name yields Rio and leaves Alto where a number is due, so the error is
         // record 1 of the reach: 6 with no reservoirs.
         b.t1[0][0] = "Rio Alto 100 1 2";
         return b;
       },
       6},
      {"unquoted type-1 reach name after 2 reservoirs",
       [] {
         RedBuilder b;
         b.embalse("E1", 1).embalse("E2", 2).tramo1("A", 1, 2);
         b.t1[0][0] = "Rio Alto 100 1 2";
         return b;
       },
       5 + 13 * 2 + 1},
      {"decimal point in an integer of reservoir record 2",
       [] {
         RedBuilder b;
         b.embalse("E", 1);
         // A decimal point where an integer is due fails record 2 of the reservoir: 5 + 2.
         b.embalses[0][1] = "2 3.0 1 1";
         return b;
       },
       7},
      {"type-5 reach after a type-4 reach: its 3 closing records count",
       [] {
         RedBuilder b;
         b.tramo4("A", 1, 2).tramo5("B", 2, 3);
         // The type-4 reach counts 8 records, so record 2 of the type-5 reach is 5 + 8 + 2 = 15.
         b.t5[0][1] = "2 x";
         return b;
       },
       5 + 8 + 2},
      {"blank lines before a closing record do not count",
       [] {
         RedBuilder b;
         b.tramo4("A", 1, 2).tramo5("B", 2, 3);
         // Blank and blank-only lines placed before the seventh type-4 record leave the counter
         // where the previous case had it.
         b.t4[0][6] = "\n   \n" + b.t4[0][6];
         b.t5[0][1] = "2 x";
         return b;
       },
       5 + 8 + 2},
      {"a demand without intakes takes 5 records",
       [] {
         RedBuilder b;
         // Two demands with no intakes; the failing record is the second demand's record 2.
         b.demanda("D1", {}).demanda("D2", {});
         b.demandas[1][1] = "x";
         return b;
       },
       5 + 5 + 2},
      {"a demand with 2 intakes takes 17 records",
       [] {
         RedBuilder b;
         b.demanda("D", {{"T1", 1}, {"T2", 2}}).retorno("R", 3);
         b.retornos[0][1] = "x";
         return b;
       },
       5 + 17 + 2},
      {"an error in the second intake of the second demand",
       [] {
         RedBuilder b;
         b.demanda("D1", {{"T1", 1}}).demanda("D2", {{"T2", 2}, {"T3", 3}});
         // Index 5 + 6 + 3 is the fourth record of D2's second intake. The counter adds 5 header
         // records, 11 for D1, D2's own 5, 6 for its first intake and 4.
         b.demandas[1][5 + 6 + 3] = "1 x 0";
         return b;
       },
       5 + 11 + 5 + 6 + 4},
      {"a plant without a reservoir takes 4 records",
       [] {
         RedBuilder b;
         // Reservoir 0, so no minimum-level record follows and the inflow's record 2 is 5 + 4 + 2.
         b.central("C", 1, 2, 0).aportacion("A", 1, 1);
         b.aportaciones[0][1] = "x 1";
         return b;
       },
       5 + 4 + 2},
      {"a plant with a reservoir takes 5 records",
       [] {
         RedBuilder b;
         b.central("C", 1, 2, 3, 400).aportacion("A", 1, 1);
         b.aportaciones[0][1] = "x 1";
         return b;
       },
       5 + 5 + 2},
      {"a negative number of intakes of a demand",
       [] {
         RedBuilder b;
         b.demanda("D", {});
         // A negative intake count fails its own record, the demand's fifth.
         b.demandas[0][4] = "-1";
         return b;
       },
       5 + 5},
      // A count that announces more records than the rest of the file holds
      // is the error of the record that holds it.
      {"a reservoir cut short: the count of record 5",
       [] {
         RedBuilder b;
         b.embalse("E", 1);
         // Records 1 to 10 remain and the level curve holds only 6 of its 10 values.
         b.embalses[0].resize(10);
         b.embalses[0][9] = "500 501 502 503 504 505";
         return b;
       },
       5},
      {"end of file inside a curve record that blank lines hide from the count",
       [] {
         RedBuilder b;
         b.embalse("E", 1);
         b.embalses[0].resize(10);
         // The blank lines after the six levels are not counted, so the counter stands at the
         // level record: 5 + 10.
         b.embalses[0][9] = "500 501 502 503 504 505\n\n\n\n";
         return b;
       },
       5 + 10},
      {"end of file before the last record of the last pumping element",
       [] {
         RedBuilder b;
         b.acuifero("A", 8).bombeo("B", 1, 2);
         // Drops the pumping element's second record, yet the counter reads 5, not the aquifer's
         // or the pumping element's records.
         b.bombeos[0].pop_back();
         return b;
       },
       5},
      {"end of file before a closing record of a type-5 reach",
       [] {
         RedBuilder b;
         b.tramo5("A", 1, 2);
         b.t5[0].pop_back();
         return b;
       },
       5},
      {"end of file before the intake that NUMTOMASDEM announces",
       [] {
         RedBuilder b;
         b.demanda("D", {{"T1", 1}});
         // The count says 2 intakes while only one follows; the counter is the demand's count
         // record, 5 + 5.
         b.demandas[0][4] = "2";
         return b;
       },
       5 + 5},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Lectura l(c.fichero());
    EXPECT_EQ(l.parada, "error");
    EXPECT_EQ(tornal_test::log_lines(l.m), read_error_lines(c.contador));
  }
}

// Counts are bounded where they are read, before any array is sized by them,
// and element references are checked at their record: each fault is the
// read error of the record that holds it, never an exhausted memory, an
// overflow or an index error later in the run.
TEST(NetworkFile, CountsAndReferencesAreCheckedWhereTheyAreRead) {
  struct Caso {
    const char* nombre;
    std::function<std::string()> fichero;
    int filas_resultados;  // lines of the monthly results file; -1: no such file
    int contador;          // 0: read; -1: stopped after the notes of its curves
    // The notes of the points of the reservoirs' curves: no curve (or an
    // area that falls), reservoir, point.
    std::vector<std::tuple<bool, int, int>> puntos = {};
  };
  // Reservoirs E1, E2, ... whose curves are the builder's but for the
  // levels, areas and volumes given ("" keeps the builder's).
  auto curvas = [](const std::vector<std::array<const char*, 3>>& dadas) {
    RedBuilder b;
    for (std::size_t i = 0; i < dadas.size(); ++i) {
      b.embalse("E" + std::to_string(i + 1), static_cast<int>(i) + 1);
      // Levels, areas and volumes are records 10 to 12, indices 9 to 11, of each reservoir block.
      for (std::size_t j = 0; j < 3; ++j)
        if (*dadas[i][j]) b.embalses[i][9 + j] = dadas[i][j];
    }
    return b.text();
  };
  // Replaces record 2 and, when given, record 5, which is found as the line starting with the node
  // count 30.
  auto con_cabecera = [](const std::string& registro2, const std::string& registro5) {
    RedBuilder b;
    std::string t = b.text();
    t.replace(t.find("2 2000"), 6, registro2);
    if (!registro5.empty()) {
      const std::size_t p = t.find("\n30 ");
      // p is the newline before record 5; the replaced span runs from the next character up to the
      // following newline.
      t.replace(p + 1, t.find('\n', p + 1) - p - 1, registro5);
    }
    return t;
  };
  // Fifteen blank-led zeros; substr(2) drops one, so 30 and 10000000 followed by the remaining 14
  // make 16 counts.
  const std::string ceros = " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
  // 178956971 years make 2147483652 months, above the 32-bit maximum of 2147483647, while
  // 178956970 years make 2147483640, just within it. The failing cases report record 2.
  const std::vector<Caso> casos = {
      {"a negative NUMANYOS", [&] { return con_cabecera("-1 2000", ""); }, -1, 2},
      {"no months: read", [&] { return con_cabecera("0 2000", ""); }, 0, 0},
      {"NUMANYOS that the results file holds", [&] { return con_cabecera("2 2000", ""); }, 24, 0},
      // Years beyond the rows of the results file are that file's read error
      // (comprobar_filas_resultados), not this file's.
      {"NUMANYOS beyond the rows of the results file: read", [&] { return con_cabecera("3 2000", ""); }, 35, 0},
      {"NUMANYOS of ten million: read", [&] { return con_cabecera("10000000 2000", ""); }, 24, 0},
      {"months beyond the integer range", [&] { return con_cabecera("178956971 2000", ""); }, 24, 2},
      {"months beyond the integer range, no results file", [&] { return con_cabecera("178956971 2000", ""); }, -1, 2},
      {"the most months of an integer, no results file: read", [&] { return con_cabecera("178956970 2000", ""); }, -1,
       0},
      {"ten million reservoirs", [&] { return con_cabecera("2 2000", "30 10000000" + ceros.substr(2)); }, -1, 5},
      {"five reach counts whose sum overflows 32 bits",
       [&] {
         // Each count alone fits an int, but their sum, 5 * 2147483647, does not; the error is
         // record 5.
         return con_cabecera("2 2000", "30 0 2147483647 2147483647 2147483647 2147483647 2147483647 0 0 0 0 0 0 0 0 0");
       },
       -1, 5},
      {"a number of intakes far beyond the file",
       [] {
         RedBuilder b;
         b.demanda("D", {});
         // The demand's fifth record, so the counter is 5 + 5.
         b.demandas[0][4] = "100000000";
         return b.text();
       },
       -1, 5 + 5},
      {"an intake whose return does not exist",
       [] {
         RedBuilder b;
         // Return 2 with only one return given fails the intake's return record: 5 header records,
         // 5 demand records and the intake's fifth.
         b.demanda("D", {{"T1", 1, 2}}).retorno("R", 3);
         return b.text();
       },
       -1, 5 + 5 + 5},
      {"an intake with a negative return",
       [] {
         RedBuilder b;
         b.demanda("D", {{"T1", 1, -1}});
         return b.text();
       },
       -1, 5 + 5 + 5},
      {"an intake that returns to the last return: read",
       [] {
         RedBuilder b;
         // With two returns, return 2 is the highest valid number and the file reads.
         b.demanda("D", {{"T1", 1, 2}}).retorno("R1", 3).retorno("R2", 4);
         return b.text();
       },
       -1, 0},
      {"a pumping element of an aquifer that does not exist",
       [] {
         RedBuilder b;
         // Aquifer 2 with one aquifer given fails the pumping element's record 2, after the
         // aquifer's 2 records.
         b.acuifero("A", 8).bombeo("B", 2, 6);
         return b.text();
       },
       -1, 5 + 2 + 2},
      {"a pumping element of aquifer 0",
       [] {
         RedBuilder b;
         b.acuifero("A", 8).bombeo("B", 0, 6);
         return b.text();
       },
       -1, 5 + 2 + 2},
      // Every bad point of every reservoir's curve is named before the
      // stop; an area that falls is only named.
      {"a volume and an area below 0 at point 1, a volume, a level and an area that fall, in three reservoirs",
       [&] {
         // Reservoir 1 has volume -1 at point 1 and 40 after 60 at point 7. Reservoir 2 has level
         // 501 after 502 at point 4. Reservoir 3 has area -0.5 at point 1 and 2 after 3.5 at point
         // 5.
         return curvas({{"", "", "-1 1 4 9 16 60 40 56 76 100"},
                        {"500 501 502 501 504 505 506 507 508 509", "", ""},
                        {"", "-0.5 1.5 2.5 3.5 2 5.5 6.5 7.5 8.5 9.5", ""}});
       },
       -1,
       -1,
       {{true, 1, 1}, {true, 1, 7}, {true, 2, 4}, {true, 3, 1}, {false, 3, 5}}},
      {"equal neighbouring points and a curve of zeros: read",
       [&] {
         // Equal neighbours (levels 500 500 and 507 507) and an all-zero curve pass with no note.
         return curvas({{"500 500 501 502 503 504 505 506 507 507", "1 1 2 3 4 5 6 7 8 8", "0 0 1 2 3 4 5 6 7 7"},
                        {"0 0 0 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0 0 0"}});
       },
       -1, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    tornal_test::TempDir dir;
    Modelo m;
    tornal_test::prepare(m, dir.path());
    if (c.filas_resultados >= 0) {
      std::string filas;
      // One row per month, so 24 rows cover NUMANYOS 2.
      for (int k = 0; k < c.filas_resultados; ++k) filas += "0 0 0\n";
      m.conf.PATHARCHIVO2 = tornal::padded(dir.write("resultados.dat", filas), tornal::LONGRUTA);
    }
    const std::string ruta = dir.write("red.dat", c.fichero());
    const std::string parada = tornal_test::stop_message([&] { tornal::leer_archivo_fisico(m, ruta); });
    std::vector<std::string> notas;
    for (const auto& [mala, embalse, punto] : c.puntos) {
      char numero[16];
      // %12d right-aligns the point number in 12 characters, e.g. point 7 becomes 11 blanks and 7.
      std::snprintf(numero, sizeof numero, "%12d", punto);
      notas.insert(notas.end(),
                   {tornal::latin1(mala ? "Curva cota-sup-vol no válida"
                                        : "Curva cota-sup-vol con superficie que decrece al subir la cota"),
                    "Archivo: " + ruta, "Embalse: E" + std::to_string(embalse), std::string("Punto:") + numero});
    }
    // For contador 0 or -1 the log holds only the curve notes, empty when there are none; -1 also
    // expects the stop.
    if (c.contador <= 0) {
      EXPECT_EQ(parada, c.contador == 0 ? "" : "error");
      EXPECT_EQ(tornal_test::log_lines(m), notas);
    } else {
      EXPECT_EQ(parada, "error");
      EXPECT_EQ(tornal_test::log_lines(m), read_error_lines(c.contador));
    }
  }
}

TEST(NetworkFile, HeaderReadErrorsAndEndsOfFile) {
  struct Caso {
    const char* nombre;
    std::string contenido;
    int contador;
  };
  // 16 values: node count 30 and fifteen zero counts.
  const std::string r5 = "30 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
  // An empty or blank file fails record 1, and a file that ends after the title fails record 2,
  // the next one due.
  const std::vector<Caso> casos = {
      {"empty file", "", 1},
      {"only blank lines", "\n\n  \n", 1},
      {"decimal point in NUMANYOS", "'T'\n2.0 2000\n", 2},
      {"letters in record 3", "'T'\n2 2000\n0 0 x 0 0\n", 3},
      {"end of file after the title", "'T'\n", 2},
      {"record 5 one count short", "'T'\n2 2000\n0 0 0 0 0\n'S'\n30 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n", 5},
      {"header only, no sections: read", "'T'\n2 2000\n0 0 0 0 0\n'S'\n" + r5 + "\n", 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Lectura l(c.contenido);
    if (c.contador == 0) {
      EXPECT_EQ(l.parada, "");
      EXPECT_TRUE(l.m.log.lines().empty());
      // With no demands, the intake array stays empty.
      EXPECT_EQ(l.red().NUMTOMA.size(), 0);
      continue;
    }
    EXPECT_EQ(l.parada, "error");
    EXPECT_EQ(tornal_test::log_lines(l.m), read_error_lines(c.contador));
  }
}

TEST(NetworkFile, NegativeHeaderCountIsAReadErrorOfRecord5) {
  // The -1 takes each of the first 14 of the 16 places in turn while the others are 1. With no
  // blocks written, the error must still be record 5 rather than a later section that the 1s
  // announce.
  for (int posicion = 0; posicion < 14; ++posicion) {
    SCOPED_TRACE(posicion);
    std::string r5;
    for (int v = 0; v < 16; ++v) r5 += (v ? " " : "") + std::string(v == posicion ? "-1" : "1");
    RedBuilder b;
    b.registro5 = r5;
    Lectura l(b);
    EXPECT_EQ(l.parada, "error");
    EXPECT_EQ(tornal_test::log_lines(l.m), read_error_lines(5));
  }
}

// Aquifer groups followed by a pumping element whose record 2 fails: the
// counter shows how many records the aquifer took.
TEST(NetworkFile, AquiferTypeDecidesItsNumberOfRecords) {
  struct Caso {
    int tipo;
    Block resto;
    int registros;
  };
  // A filler record for the records an aquifer type takes beyond its first two.
  const std::string d = "'linea descartada' 1 2";
  // Each case gives resto as many records as the type takes, so registros = 2 + resto.size(); for
  // example, type 1 with 9 1 2 takes 12 records and with 0 2 0 takes 10.
  const std::vector<Caso> casos = {
      {8, {}, 2},
      {0, {}, 2},
      {-3, {}, 2},
      {1, {"0 2 0", d, d, d, d, d, d, d}, 10},
      {1, {"9 1 2", d, d, d, d, d, d, d, d, d}, 12},
      {1, {"0 -3 1", d, d, d, d, d}, 8},
      {2, {d, d}, 4},
      {3, {d, d, d}, 5},
      {4, {d, d, d}, 5},
      {5, {"1", d, d, d, d, d}, 8},
      {6, {"2", d, d, d, d, d, d, d}, 10},
      {7, {"4 0", d, d, d}, 6},
      {7, {"0 1", d, d, d, "x", "5.5/"}, 8},
      {11, {d, "/", ",", d}, 6},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    SCOPED_TRACE(c.registros);
    RedBuilder b;
    b.acuifero("A", c.tipo, c.resto).bombeo("B", 1, 2);
    // The third value of pumping record 2 fails, at 5 + registros + 2.
    b.bombeos[0][1] = "1 2 x";
    Lectura l(b);
    EXPECT_EQ(l.parada, "error");
    EXPECT_EQ(tornal_test::log_lines(l.m), read_error_lines(5 + c.registros + 2));
  }
}

TEST(NetworkFile, IntakesAreNumberedOverAllDemands) {
  struct Caso {
    std::vector<int> tomas_por_demanda;
  };
  const std::vector<Caso> casos = {
      {{2, 3}},     {{7, 0}}, {{0, 0, 4}}, {{8}},  // more than 5 times the number of demands: all are held
      {{3, 12, 0}}, {{}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(::testing::PrintToString(c.tomas_por_demanda));
    RedBuilder b;
    // k numbers intakes across demands, so intake k of the whole file has node 100 + k, returns to
    // return k and has a name giving its demand.
    int k = 0;
    int total = 0;
    for (std::size_t d = 0; d < c.tomas_por_demanda.size(); ++d) {
      std::vector<Toma> tomas;
      for (int j = 0; j < c.tomas_por_demanda[d]; ++j) {
        ++k;
        tomas.push_back({"Toma " + std::to_string(k) + " de la demanda " + std::to_string(d + 1), 100 + k, k});
      }
      total += c.tomas_por_demanda[d];
      b.demanda("D" + std::to_string(d + 1), tomas);
    }
    // One return per intake and at least one, so every return number k is valid; all returns sit
    // at node 9.
    for (int n = 0; n < std::max(total, 1); ++n) b.retorno("R" + std::to_string(n + 1), 9);
    Lectura l(b);
    ASSERT_EQ(l.parada, "");
    Red& r = l.red();
    EXPECT_EQ(r.NUMTOMAS, total);
    EXPECT_EQ(r.NUMTOMASFIS, total);
    ASSERT_EQ(r.NUMTOMA.size(), total);
    // PUNTAMENSTOMA's first dimension is also the total number of intakes.
    ASSERT_EQ(r.PUNTAMENSTOMA.size(1), total);
    k = 0;
    for (std::size_t d = 0; d < c.tomas_por_demanda.size(); ++d) {
      EXPECT_EQ(r.NUMTOMASDEM(static_cast<int>(d + 1)), c.tomas_por_demanda[d]);
      for (int j = 0; j < c.tomas_por_demanda[d]; ++j) {
        ++k;
        EXPECT_EQ(r.NUMTOMA(k), 100 + k);
        EXPECT_EQ(r.NUMRETTOMA(k), k);
        EXPECT_EQ(r.NOMTOMA(k),
                  tornal::padded("Toma " + std::to_string(k) + " de la demanda " + std::to_string(d + 1), 250));
      }
    }
    EXPECT_EQ(r.NUDORET(1), 9);
  }
}

TEST(NetworkFile, NamesKeepTheirLength) {
  // 260 characters, of which the stored name keeps the first 250.
  const std::string largo(260, 'n');
  const std::string toma40 = "Toma con un nombre de cuarenta letras xx";
  ASSERT_EQ(toma40.size(), 40u);
  RedBuilder b;
  // \xED is a single Latin-1 byte and the return name is expected back byte for byte, padded to
  // 250.
  b.embalse(largo, 1).demanda("D", {{toma40, 3}}).retorno("R\xEDo abajo", 4);
  b.demandas[0][0] = "Regadio de la Vega";  // unquoted: its first word, the rest of the line ignored
  Lectura l(b);
  ASSERT_EQ(l.parada, "");
  Red& r = l.red();
  EXPECT_EQ(r.NOMEMB(1), largo.substr(0, 250));
  // Intake names keep 30 characters and are then padded to 250.
  EXPECT_EQ(r.NOMTOMA(1), tornal::padded(toma40.substr(0, 30), 250));
  EXPECT_EQ(r.NOMTOMA(1).size(), 250u);
  EXPECT_EQ(r.NOMDEM(1), tornal::padded("Regadio", 250));
  // The demand's second record is still read as its monthly values, since the unquoted name's
  // extra words are dropped with the rest of that line.
  EXPECT_DOUBLE_EQ(r.DEMMENS(1, 1), 0.1);
  EXPECT_EQ(r.NOMRET(1), tornal::padded("R\xEDo abajo", 250));
}

TEST(NetworkFile, SlashEndsARecordAndLeavesTheRestAtZero) {
  RedBuilder b;
  b.embalse("E", 1);
  // Record 7 holds VMAXEMB. The slash ends it after 3 values, so months 4 to 12 stay 0 and the
  // values after the slash are not carried into record 8.
  b.embalses[0][6] = "1 2 3 / 4 5 6 7 8 9 10 11 12";
  Lectura l(b);
  ASSERT_EQ(l.parada, "");
  EXPECT_DOUBLE_EQ(l.red().VMAXEMB(1, 3), 3);
  EXPECT_DOUBLE_EQ(l.red().VMAXEMB(1, 4), 0);
  EXPECT_DOUBLE_EQ(l.red().VOBJEMB(1, 1), 201);
}

TEST(NetworkFile, OptimisationModelDataSwitchOffDemandsAndIntakes) {
  for (bool brundel : {true, false}) {
    SCOPED_TRACE(brundel);
    tornal_test::TempDir dir;
    Modelo m;
    tornal_test::prepare(m, dir.path());
    RedBuilder b;
    // 2 + 3 + 4 + 0 = 9 intakes over 4 demands.
    b.demanda("D1", {{"T1", 1}, {"T2", 2}})
        .demanda("D2", {{"T3", 3}, {"T4", 4}, {"T5", 5}})
        .demanda("D3", {{"T6", 6}, {"T7", 7}, {"T8", 8}, {"T9", 9}})
        .demanda("D4", {});
    const std::string red = dir.write("red.dat", b.text());
    // With the tag in the XML, all demands and intakes are still read and sized, but NUMDEMANDAS
    // and NUMTOMAS are 0 while the counts read stay in NUMDEMANDASFIS and NUMTOMASFIS.
    const std::string xml = dir.write("red.xml", brundel ? "<KELMAR>\n  <BRUNDEL>\n</KELMAR>\n" : "<KELMAR>\n");
    ASSERT_EQ(tornal_test::stop_message([&] { tornal::LEERARCHFISSUB(m, red, xml); }), "");
    EXPECT_EQ(tornal_test::log_lines(m),
              std::vector<std::string>{tornal::latin1("Lectura de archivo de KELMAR_ XML realizada con éxito")});
    const Red& r = m.red;
    EXPECT_EQ(r.INDMODELOOPTIM, brundel);
    EXPECT_EQ(r.NUMDEMANDASFIS, 4);
    EXPECT_EQ(r.NUMTOMASFIS, 9);
    EXPECT_EQ(r.NUMDEMANDAS, brundel ? 0 : 4);
    EXPECT_EQ(r.NUMTOMAS, brundel ? 0 : 9);
    EXPECT_EQ(r.NOMDEM.size(), 4);
    EXPECT_EQ(r.NUMTOMA.size(), 9);
    EXPECT_EQ(r.NUMTOMA(9), 9);
    EXPECT_EQ(trimmed(r.NOMDEM(4)), "D4");
  }
}

TEST(NetworkFile, MissingFileIsAnAccessError) {
  tornal_test::TempDir dir;
  Modelo m;
  tornal_test::prepare(m, dir.path());
  // The path carries trailing blanks, and the log names it without them.
  EXPECT_EQ(tornal_test::stop_message([&] { tornal::leer_archivo_fisico(m, dir.file("no_existe.dat") + "   "); }),
            "error");
  EXPECT_EQ(tornal_test::log_lines(m),
            (std::vector<std::string>{"Error en el acceso al archivo de datos fisicos de Kelmar",
                                      "Archivo: " + dir.file("no_existe.dat")}));
}

TEST(NetworkFile, PathWithTrailingBlanksIsOpened) {
  tornal_test::TempDir dir;
  Modelo m;
  tornal_test::prepare(m, dir.path());
  RedBuilder b;
  b.retorno("R", 3);
  // Padded to 255 characters; the trailing blanks are not taken as part of the file name.
  const std::string ruta = tornal::padded(dir.write("red.dat", b.text()), 255);
  EXPECT_EQ(tornal_test::stop_message([&] { tornal::leer_archivo_fisico(m, ruta); }), "");
  EXPECT_EQ(m.red.NUDORET(1), 3);
}

}  // namespace
