// The network data file of the allocation model KELMAR, read record by record
// into the network data model: the header of counts, the reservoirs, the
// river reaches of types 1 to 5 with their global numbering, the demands
// with their intakes, the returns, the hydro plants, the recharges, the
// inflows, the aquifers and the pumping elements. LEERARCHFISSUB reads the
// XML data file first (kelmar_xml.cpp) and this file after it.
#include "network/network_file.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "common/counted_reader.h"
#include "common/failures.h"
#include "common/free_reader.h"
#include "common/latin1.h"
#include "common/stop.h"
#include "network/results_file.h"

namespace tornal {

namespace {

const char* const ERROR_ACCESO = "Error en el acceso al archivo de datos fisicos de Kelmar";
const char* const ERROR_LECTURA = "Error en la lectura del archivo de datos fisicos de Kelmar";

// Length of the header titles and of the intake names as they are held.
constexpr std::size_t LONGTITULO = 30;
constexpr std::size_t LONGNOMTOMA = 30;

// The network data file is read with its record counter NUMLINEA: the number
// of the record being read, counting every record of the file once from 1 at
// the title, however many lines it spans.

// Lines of the allocation model's data that this system passes over: each is
// a record of one text value, the first word of the next line holding one;
// the rest of that line is ignored.
void discard(CountedReader& f, int count = 1) {
  for (int n = 0; n < count; ++n) f.record([](Statement& st) { st.skip(); });
}

// Values 1 to n of row i of a monthly or curve array.
void row(Statement& st, Array2<double>& a, int i, int n) {
  for (int j = 1; j <= n; ++j) st.real(a(i, j));
}

// An intake as it is read, before the total number of intakes is known.
struct TomaLeida {
  std::string NOMTOMA = blanks(LONGNOMTOMA);
  int NUMTOMA = 0;
  double COTATOMA = 0.0;
  double DOTANUTOMA = 0.0;
  double COEFRETTOMA = 0.0;
  double COEFCONSTOMA = 0.0;
  int NUMPRIORTOMA = 0;
  int INDALARTOMA = 0;
  int INDALARTOMAB = 0;
  int NUMRETTOMA = 0;
  std::array<double, 12> PUNTAMENSTOMA{};
};

// Creates every array of the network data model but the intake arrays, each
// sized by its count; names are held blank.
void crear_arrays(Red& r) {
  const std::string nombre = blanks(LONGNOMBRE);

  r.NOMEMB.resize_filled(nombre, r.NUMEMBALSES);
  r.NUMNUDOEMB.resize(r.NUMEMBALSES);
  r.NUMNUDVERTEMB.resize(r.NUMEMBALSES);
  r.NUMCOLAPOREMB.resize(r.NUMEMBALSES);
  r.NUMCOLEVEMB.resize(r.NUMEMBALSES);
  r.NUMPRIOREMB.resize(r.NUMEMBALSES);
  r.COEFINFAEMB.resize(r.NUMEMBALSES);
  r.COEFINFBEMB.resize(r.NUMEMBALSES);
  r.COEFINFCEMB.resize(r.NUMEMBALSES);
  r.NUMACUINFEMB.resize(r.NUMEMBALSES);
  r.NUMACELEEMB.resize(r.NUMEMBALSES);
  r.VOLINIEMB.resize(r.NUMEMBALSES);
  r.QMAXSUELEMB.resize(r.NUMEMBALSES);
  r.VMAXEMB.resize(r.NUMEMBALSES, 12);
  r.VOBJEMB.resize(r.NUMEMBALSES, 12);
  r.VMIN.resize(r.NUMEMBALSES, 12);
  r.COTAEMB.resize(r.NUMEMBALSES, 10);
  r.SUPERFEMB.resize(r.NUMEMBALSES, 10);
  r.VOLEMB.resize(r.NUMEMBALSES, 10);
  r.UNIDADVOLEMB.resize(r.NUMEMBALSES, 10);
  r.EVAP.resize(r.NUMEMBALSES, 12);

  r.CONDUCCIONES.resize(r.NUMCONDUCCIONES, 3);
  r.NOMCONDUCC.resize_filled(nombre, r.NUMCONDUCCIONES);

  const int n1 = r.NUMCONDUCCIONEST1;
  r.NOMCONDT1.resize_filled(nombre, n1);
  r.VOLMAXCONDT1.resize(n1);
  r.RESTRCONDT1.resize(n1);
  r.TIPORESTRCONDT1.resize(n1);
  r.NUDOINICONDT1.resize(n1);
  r.NUDOFINCONDT1.resize(n1);
  r.PRIORQMINCONDT1.resize(n1);
  r.INDCOSTCONDT1.resize(n1);
  r.COSTCONDT1.resize(n1);
  r.CAUMINCONDT1.resize(n1, 12);
  r.NIVELFALLQMINCONDT1.resize(n1);
  r.QMAXCONDT1.resize(n1, 12);

  const int n2 = r.NUMCONDUCCIONEST2;
  r.NOMCONDT2.resize_filled(nombre, n2);
  r.NUDOINICONDT2.resize(n2);
  r.NUDOFINCONDT2.resize(n2);
  r.PRIORQMINCONDT2.resize(n2);
  r.QMINCONDT2.resize(n2, 12);
  r.NIVELFALLOQMINCONDT2.resize(n2);
  r.QMAXCONDT2.resize(n2, 12);
  r.NUMACUCONDT2.resize(n2);
  r.NUMACCELEMCONDT2.resize(n2);
  r.COEFACONDT2.resize(n2);
  r.COEFBCONDT2.resize(n2);
  r.COEFCCONDT2.resize(n2);

  const int n3 = r.NUMCONDUCCIONEST3;
  r.NOMCONDT3.resize_filled(nombre, n3);
  r.NUDOINICONDT3.resize(n3);
  r.NUDOFINCONDT3.resize(n3);
  r.PRIORQMINCONDT3.resize(n3);
  r.QMINCONDT3.resize(n3, 12);
  r.NIVELFALLOQMINCONDT3.resize(n3);
  r.QMAXCONDT3.resize(n3, 12);
  r.NUMACUCONDT3.resize(n3);
  r.NUMPARCONTROLCONDT3.resize(n3);
  r.NUMACCELEMCONDT3.resize(n3);

  const int n4 = r.NUMCONDUCCIONEST4;
  r.NOMCONDT4.resize_filled(nombre, n4);
  r.QMAXANUCONDT4.resize(n4);
  r.NUDOINICONDT4.resize(n4);
  r.NUDOFINCONDT4.resize(n4);
  r.PRIORQMINCONDT4.resize(n4);
  r.INDCOSTECONDT4.resize(n4);
  r.COSTEFLUJOCONDT4.resize(n4);
  r.QMINCONDT4.resize(n4, 12);
  r.NIVELFALLOQMINCONDT4.resize(n4);
  r.QMAXCONDT4.resize(n4, 12);
  r.COTAENTRCONDT4.resize(n4);
  r.COTASALCONDT4.resize(n4);

  const int n5 = r.NUMCONDUCCIONEST5;
  r.NOMCONDT5.resize_filled(nombre, n5);
  r.NUDOINICONDT5.resize(n5);
  r.NUDOFINCONDT5.resize(n5);
  r.COTAENTRCONDT5.resize(n5);
  r.COTASALCONDT5.resize(n5);

  const int nd = r.NUMDEMANDAS;
  r.NOMDEM.resize_filled(nombre, nd);
  r.DEMMENS.resize(nd, 12);
  r.ACURECDEM.resize(nd);
  r.ACCELEMRECDEM.resize(nd);
  r.ACUBOMBDEM.resize(nd);
  r.PARCTRLCOMBDEM.resize(nd);
  r.UMBRALPARCTRLDEM.resize(nd);
  r.QMAXBOMBDEM.resize(nd);
  r.NUMTOMASDEM.resize(nd);
  r.GARANTIASDEM.resize(nd, 6);

  r.NOMRET.resize_filled(nombre, r.NUMRETORNOS);
  r.NUDORET.resize(r.NUMRETORNOS);

  const int nc = r.NUMCENTRALES;
  r.NOMCEN.resize_filled(nombre, nc);
  r.NUDTOMACEN.resize(nc);
  r.NUDREINCEN.resize(nc);
  r.QMINCEN.resize(nc);
  r.QMAXCEN.resize(nc);
  r.PRIORCENT.resize(nc);
  r.QOBJCEN.resize(nc, 12);
  r.NUMEMBCEN.resize(nc);
  r.SALTOCEN.resize(nc);
  r.COEFPRODCEN.resize(nc);
  r.COTAMIN.resize(nc);

  r.NOMREC.resize_filled(nombre, r.NUMRECARGAS);
  r.NUDOREC.resize(r.NUMRECARGAS);
  r.ACUREC.resize(r.NUMRECARGAS);
  r.ACCELEMREC.resize(r.NUMRECARGAS);
  r.QMAXREC.resize(r.NUMRECARGAS);

  r.NOMAPO.resize_filled(nombre, r.NUMAPORTACIONES);
  r.NUDOAPO.resize(r.NUMAPORTACIONES);
  r.COLAPO.resize(r.NUMAPORTACIONES);

  r.NOMACU.resize_filled(nombre, r.NUMACUIFEROS);
  r.TIPOACU.resize(r.NUMACUIFEROS);

  const int nb = r.NUMBOMBEOS;
  r.NOMBOMB.resize_filled(nombre, nb);
  r.ACUBOMB.resize(nb);
  r.ACCELEMBOMB.resize(nb);
  r.PARCTRLBOMB.resize(nb);
  r.UMBRALBOMB.resize(nb);
  r.QMAXBOMB.resize(nb);
  r.NUDOBOMB.resize(nb);
  r.PRIORBOMB.resize(nb);
  r.MAXSUMBOMB.resize(nb);
}

// Header records 1 to 5. NUMANYOS and the counts of record 5 may not be
// negative; the 12 x NUMANYOS months of the run form an integer, and each
// element of record 5 takes its records of this file. Such a count is
// reported as a read error of the record that holds it, before any array is
// sized by it. The months are held against the rows of the monthly results
// file once the network is read (comprobar_filas_resultados).
void leer_cabecera(CountedReader& f, Red& r) {
  std::string titulo = blanks(LONGTITULO);
  int libre[5] = {};
  f.text(titulo, LONGTITULO);
  f.record([&](Statement& st) { st.integer(r.NUMANYOS).integer(r.ANYOINICIAL); },
           [&] { return r.NUMANYOS >= 0 && 12LL * r.NUMANYOS <= INT_MAX; });
  f.record([&](Statement& st) {
    for (int& v : libre) st.integer(v);
  });
  f.text(titulo, LONGTITULO);
  int* const cuentas[] = {&r.NUMNUDOSFIS,       &r.NUMEMBALSES,       &r.NUMCONDUCCIONEST1, &r.NUMCONDUCCIONEST2,
                          &r.NUMCONDUCCIONEST3, &r.NUMCONDUCCIONEST4, &r.NUMCONDUCCIONEST5, &r.NUMAPORTACIONES,
                          &r.NUMDEMANDAS,       &r.NUMCENTRALES,      &r.NUMRECARGAS,       &r.NUMACUIFEROS,
                          &r.NUMBOMBEOS,        &r.NUMRETORNOS};
  f.record(
      [&](Statement& st) {
        for (int* c : cuentas) st.integer(*c);
        st.integer(libre[0]).integer(libre[1]);
      },
      [&] {
        for (const int* c : cuentas)
          if (*c < 0) return false;
        return true;
      });
  // The fewest records each element takes in the rest of the file.
  using ll = long long;
  f.announce(13LL * r.NUMEMBALSES + 4LL * r.NUMCONDUCCIONEST1 + 5LL * r.NUMCONDUCCIONEST2 + 5LL * r.NUMCONDUCCIONEST3 +
             8LL * r.NUMCONDUCCIONEST4 + 6LL * r.NUMCONDUCCIONEST5 + 5LL * r.NUMDEMANDAS + 2LL * r.NUMRETORNOS +
             4LL * r.NUMCENTRALES + 2LL * r.NUMRECARGAS + 2LL * r.NUMAPORTACIONES + 2LL * r.NUMACUIFEROS +
             2LL * r.NUMBOMBEOS);
  // Bounded by the lines of the file, the sum fits an integer.
  r.NUMCONDUCCIONES = static_cast<int>(ll{r.NUMCONDUCCIONEST1} + r.NUMCONDUCCIONEST2 + r.NUMCONDUCCIONEST3 +
                                       r.NUMCONDUCCIONEST4 + r.NUMCONDUCCIONEST5);
}

void leer_embalses(CountedReader& f, Red& r) {
  for (int i = 1; i <= r.NUMEMBALSES; ++i) {
    f.text(r.NOMEMB(i), LONGNOMBRE);
    f.record([&](Statement& st) {
      st.integer(r.NUMNUDOEMB(i)).integer(r.NUMNUDVERTEMB(i)).integer(r.NUMCOLAPOREMB(i)).integer(r.NUMCOLEVEMB(i));
    });
    f.record([&](Statement& st) { st.integer(r.NUMPRIOREMB(i)); });
    f.record([&](Statement& st) {
      st.real(r.COEFINFAEMB(i)).real(r.COEFINFBEMB(i)).real(r.COEFINFCEMB(i));
      st.integer(r.NUMACUINFEMB(i)).integer(r.NUMACELEEMB(i));
    });
    f.record([&](Statement& st) { st.real(r.VOLINIEMB(i)); });
    f.record([&](Statement& st) { st.real(r.QMAXSUELEMB(i)); });
    f.row(r.VMAXEMB, i, 12);
    f.row(r.VOBJEMB, i, 12);
    f.row(r.VMIN, i, 12);
    f.row(r.COTAEMB, i, 10);
    f.row(r.SUPERFEMB, i, 10);
    f.row(r.VOLEMB, r.UNIDADVOLEMB, i, 10);
    f.row(r.EVAP, i, 12);
  }
}

// The five reach sections. Each reach takes the next global number once all
// records of its block have been read.
void leer_conducciones(CountedReader& f, Red& r) {
  int k = 0;
  auto numerar = [&](int inicial, int final_, int tipo, const std::string& nombre) {
    ++k;
    r.CONDUCCIONES(k, 1) = inicial;
    r.CONDUCCIONES(k, 2) = final_;
    r.CONDUCCIONES(k, 3) = tipo;
    r.NOMCONDUCC(k) = nombre;
  };

  for (int i = 1; i <= r.NUMCONDUCCIONEST1; ++i) {
    f.record([&](Statement& st) {
      st.text(r.NOMCONDT1(i), LONGNOMBRE).real(r.VOLMAXCONDT1(i)).integer(r.RESTRCONDT1(i));
      st.integer(r.TIPORESTRCONDT1(i));
    });
    f.record([&](Statement& st) {
      st.integer(r.NUDOINICONDT1(i)).integer(r.NUDOFINCONDT1(i)).integer(r.PRIORQMINCONDT1(i));
      st.integer(r.INDCOSTCONDT1(i)).real(r.COSTCONDT1(i));
    });
    f.record([&](Statement& st) {
      row(st, r.CAUMINCONDT1, i, 12);
      st.real(r.NIVELFALLQMINCONDT1(i));
    });
    f.row(r.QMAXCONDT1, i, 12);
    numerar(r.NUDOINICONDT1(i), r.NUDOFINCONDT1(i), 1, r.NOMCONDT1(i));
  }

  for (int i = 1; i <= r.NUMCONDUCCIONEST2; ++i) {
    f.text(r.NOMCONDT2(i), LONGNOMBRE);
    f.record([&](Statement& st) {
      st.integer(r.NUDOINICONDT2(i)).integer(r.NUDOFINCONDT2(i)).integer(r.PRIORQMINCONDT2(i));
    });
    f.record([&](Statement& st) {
      row(st, r.QMINCONDT2, i, 12);
      st.real(r.NIVELFALLOQMINCONDT2(i));
    });
    f.row(r.QMAXCONDT2, i, 12);
    f.record([&](Statement& st) {
      st.real(r.NUMACUCONDT2(i)).real(r.NUMACCELEMCONDT2(i));
      st.real(r.COEFACONDT2(i)).real(r.COEFBCONDT2(i)).real(r.COEFCCONDT2(i));
    });
    numerar(r.NUDOINICONDT2(i), r.NUDOFINCONDT2(i), 2, r.NOMCONDT2(i));
  }

  for (int i = 1; i <= r.NUMCONDUCCIONEST3; ++i) {
    f.text(r.NOMCONDT3(i), LONGNOMBRE);
    f.record([&](Statement& st) {
      st.integer(r.NUDOINICONDT3(i)).integer(r.NUDOFINCONDT3(i)).integer(r.PRIORQMINCONDT3(i));
    });
    f.record([&](Statement& st) {
      row(st, r.QMINCONDT3, i, 12);
      st.real(r.NIVELFALLOQMINCONDT3(i));
    });
    f.row(r.QMAXCONDT3, i, 12);
    f.record(
        [&](Statement& st) { st.real(r.NUMACUCONDT3(i)).real(r.NUMPARCONTROLCONDT3(i)).real(r.NUMACCELEMCONDT3(i)); });
    numerar(r.NUDOINICONDT3(i), r.NUDOFINCONDT3(i), 3, r.NOMCONDT3(i));
  }

  for (int i = 1; i <= r.NUMCONDUCCIONEST4; ++i) {
    f.record([&](Statement& st) { st.text(r.NOMCONDT4(i), LONGNOMBRE).real(r.QMAXANUCONDT4(i)); });
    f.record([&](Statement& st) {
      st.integer(r.NUDOINICONDT4(i)).integer(r.NUDOFINCONDT4(i)).integer(r.PRIORQMINCONDT4(i));
      st.integer(r.INDCOSTECONDT4(i)).real(r.COSTEFLUJOCONDT4(i));
    });
    f.record([&](Statement& st) {
      row(st, r.QMINCONDT4, i, 12);
      st.real(r.NIVELFALLOQMINCONDT4(i));
    });
    f.row(r.QMAXCONDT4, i, 12);
    f.record([&](Statement& st) { st.real(r.COTAENTRCONDT4(i)).real(r.COTASALCONDT4(i)); });
    discard(f, 3);
    numerar(r.NUDOINICONDT4(i), r.NUDOFINCONDT4(i), 4, r.NOMCONDT4(i));
  }

  for (int i = 1; i <= r.NUMCONDUCCIONEST5; ++i) {
    f.text(r.NOMCONDT5(i), LONGNOMBRE);
    f.record([&](Statement& st) { st.integer(r.NUDOINICONDT5(i)).integer(r.NUDOFINCONDT5(i)); });
    f.record([&](Statement& st) { st.real(r.COTAENTRCONDT5(i)).real(r.COTASALCONDT5(i)); });
    discard(f, 3);
    numerar(r.NUDOINICONDT5(i), r.NUDOFINCONDT5(i), 5, r.NOMCONDT5(i));
  }
}

// The demands, each followed by its intakes. The intakes are numbered through
// all demands and held as they are read, in storage that grows, since their
// total is known only at the end; then the intake arrays are made of them. A
// negative number of intakes of a demand is reported as a read error of the
// record that holds it.
void leer_demandas(CountedReader& f, Red& r) {
  std::vector<TomaLeida> tomas;
  r.NUMTOMAS = 0;
  for (int i = 1; i <= r.NUMDEMANDAS; ++i) {
    f.text(r.NOMDEM(i), LONGNOMBRE);
    f.row(r.DEMMENS, i, 12);
    f.record([&](Statement& st) {
      st.integer(r.ACURECDEM(i)).integer(r.ACCELEMRECDEM(i)).integer(r.ACUBOMBDEM(i)).integer(r.PARCTRLCOMBDEM(i));
      st.real(r.UMBRALPARCTRLDEM(i)).real(r.QMAXBOMBDEM(i));
    });
    f.row(r.GARANTIASDEM, i, 5);
    f.count(r.NUMTOMASDEM(i), 6, 0);
    for (int j = 1; j <= r.NUMTOMASDEM(i); ++j) {
      TomaLeida& t = tomas.emplace_back();
      f.text(t.NOMTOMA, LONGNOMTOMA);
      f.record([&](Statement& st) { st.integer(t.NUMTOMA).real(t.COTATOMA); });
      f.record([&](Statement& st) { st.real(t.DOTANUTOMA).real(t.COEFRETTOMA).real(t.COEFCONSTOMA); });
      f.record([&](Statement& st) { st.integer(t.NUMPRIORTOMA).integer(t.INDALARTOMA).integer(t.INDALARTOMAB); });
      // The return that receives the intake's water: 0 (none) or a return.
      f.record([&](Statement& st) { st.integer(t.NUMRETTOMA); },
               [&] { return t.NUMRETTOMA >= 0 && t.NUMRETTOMA <= r.NUMRETORNOS; });
      f.record([&](Statement& st) {
        for (double& v : t.PUNTAMENSTOMA) st.real(v);
      });
    }
    r.NUMTOMAS += r.NUMTOMASDEM(i);
  }

  const int n = r.NUMTOMAS;
  r.NOMTOMA.resize_filled(blanks(LONGNOMBRE), n);
  r.NUMTOMA.resize(n);
  r.COTATOMA.resize(n);
  r.DOTANUTOMA.resize(n);
  r.COEFRETTOMA.resize(n);
  r.COEFCONSTOMA.resize(n);
  r.NUMPRIORTOMA.resize(n);
  r.INDALARTOMA.resize(n);
  r.INDALARTOMAB.resize(n);
  r.NUMRETTOMA.resize(n);
  r.PUNTAMENSTOMA.resize(n, 12);
  for (int k = 1; k <= n; ++k) {
    const TomaLeida& t = tomas[static_cast<std::size_t>(k - 1)];
    r.NOMTOMA(k) = padded(t.NOMTOMA, LONGNOMBRE);
    r.NUMTOMA(k) = t.NUMTOMA;
    r.COTATOMA(k) = t.COTATOMA;
    r.DOTANUTOMA(k) = t.DOTANUTOMA;
    r.COEFRETTOMA(k) = t.COEFRETTOMA;
    r.COEFCONSTOMA(k) = t.COEFCONSTOMA;
    r.NUMPRIORTOMA(k) = t.NUMPRIORTOMA;
    r.INDALARTOMA(k) = t.INDALARTOMA;
    r.INDALARTOMAB(k) = t.INDALARTOMAB;
    r.NUMRETTOMA(k) = t.NUMRETTOMA;
    for (int mes = 1; mes <= 12; ++mes) r.PUNTAMENSTOMA(k, mes) = t.PUNTAMENSTOMA[static_cast<std::size_t>(mes - 1)];
  }
}

// The records that follow the first two of an aquifer, by its type; their
// values are not kept. A count of pairs of 0 or less gives no pairs.
void leer_resto_acuifero(CountedReader& f, int TIPOACU) {
  auto pares = [&](int n) {
    for (int p = 1; p <= n; ++p) discard(f, 2);
  };
  int libre = 0;
  int n1 = 0;
  int n2 = 0;
  switch (TIPOACU) {
    case 1:
      f.record([&](Statement& st) { st.integer(libre).integer(n1).integer(n2); });
      discard(f, 3);
      pares(n1);
      pares(n2);
      break;
    case 2:
      discard(f, 2);
      break;
    case 3:
    case 4:
      discard(f, 3);
      break;
    case 5:
    case 6:
      f.record([&](Statement& st) { st.integer(n1); });
      discard(f, 3);
      pares(n1);
      break;
    case 7:
      f.record([&](Statement& st) { st.integer(libre).integer(n1); });
      discard(f, 3);
      pares(n1);
      break;
    case 11:
      discard(f, 4);
      break;
    default:
      break;
  }
}

// Returns, hydro plants, recharges, inflows, aquifers and pumping elements.
void leer_otros_elementos(CountedReader& f, Red& r) {
  for (int i = 1; i <= r.NUMRETORNOS; ++i) {
    f.text(r.NOMRET(i), LONGNOMBRE);
    f.record([&](Statement& st) { st.integer(r.NUDORET(i)); });
  }

  for (int c = 1; c <= r.NUMCENTRALES; ++c) {
    f.text(r.NOMCEN(c), LONGNOMBRE);
    f.record([&](Statement& st) {
      st.integer(r.NUDTOMACEN(c)).integer(r.NUDREINCEN(c)).real(r.QMINCEN(c)).real(r.QMAXCEN(c));
      st.integer(r.PRIORCENT(c));
    });
    f.row(r.QOBJCEN, c, 12);
    f.record([&](Statement& st) { st.integer(r.NUMEMBCEN(c)).real(r.SALTOCEN(c)).real(r.COEFPRODCEN(c)); });
    // Only a plant with a reservoir has its minimum level.
    if (r.NUMEMBCEN(c) > 0) f.record([&](Statement& st) { st.real(r.COTAMIN(c)); });
  }

  for (int i = 1; i <= r.NUMRECARGAS; ++i) {
    f.text(r.NOMREC(i), LONGNOMBRE);
    f.record([&](Statement& st) {
      st.integer(r.NUDOREC(i)).integer(r.ACUREC(i)).integer(r.ACCELEMREC(i)).real(r.QMAXREC(i));
    });
  }

  for (int a = 1; a <= r.NUMAPORTACIONES; ++a) {
    f.text(r.NOMAPO(a), LONGNOMBRE);
    f.record([&](Statement& st) { st.integer(r.NUDOAPO(a)).integer(r.COLAPO(a)); });
  }

  for (int a = 1; a <= r.NUMACUIFEROS; ++a) {
    f.text(r.NOMACU(a), LONGNOMBRE);
    f.record([&](Statement& st) { st.integer(r.TIPOACU(a)); });
    leer_resto_acuifero(f, r.TIPOACU(a));
  }

  // A pumping element pumps from one of the aquifers.
  for (int b = 1; b <= r.NUMBOMBEOS; ++b) {
    f.text(r.NOMBOMB(b), LONGNOMBRE);
    f.record(
        [&](Statement& st) {
          st.integer(r.ACUBOMB(b)).integer(r.ACCELEMBOMB(b)).integer(r.PARCTRLBOMB(b));
          st.real(r.UMBRALBOMB(b)).real(r.QMAXBOMB(b));
          st.integer(r.NUDOBOMB(b)).integer(r.PRIORBOMB(b)).real(r.MAXSUMBOMB(b));
        },
        [&] { return r.ACUBOMB(b) >= 1 && r.ACUBOMB(b) <= r.NUMACUIFEROS; });
  }
}

// The level-area-volume curve of every reservoir, its ten points as the file
// gives them. A point whose area or volume is below 0, or whose level or
// volume is lower than the point before, is no point of a curve: each is
// named with the file, the reservoir and the point, and once every curve is
// looked at the run stops. Equal neighbouring points stand (the lookup takes
// a segment of no width), and so does a curve of zeros. An area that falls
// as the level rises is named and the run goes on.
void comprobar_curvas(Modelo& m, const std::string& PATHARCHIVO) {
  const Red& r = m.red;
  bool parar = false;
  auto nota = [&](const char* mensaje, int i, int n) {
    m.log.write({mensaje});
    file_line(m.log, PATHARCHIVO);
    m.log.write({"Embalse: ", trimmed(r.NOMEMB(i))});
    m.log.write({"Punto:", n});
  };
  for (int i = 1; i <= r.NUMEMBALSES; ++i) {
    for (int n = 1; n <= 10; ++n) {
      const bool anterior = n > 1;
      const bool mala = !(r.SUPERFEMB(i, n) >= 0.0) || !(r.VOLEMB(i, n) >= 0.0) ||
                        (anterior && !(r.COTAEMB(i, n) >= r.COTAEMB(i, n - 1))) ||
                        (anterior && !(r.VOLEMB(i, n) >= r.VOLEMB(i, n - 1)));
      if (mala) {
        nota("Curva cota-sup-vol no válida", i, n);
        parar = true;
      } else if (anterior && r.SUPERFEMB(i, n) < r.SUPERFEMB(i, n - 1)) {
        nota("Curva cota-sup-vol con superficie que decrece al subir la cota", i, n);
      }
    }
  }
  if (parar) stop("error");
}

// The unit of volume of reservoir i's curve between points a and b: the
// coarser of the units of their volumes as written (UNIDADVOLEMB).
double unidad_volumen(const Red& r, int i, int a, int b) {
  double u = 0.0;
  for (int n = a; n <= b; ++n) u = std::max(u, r.UNIDADVOLEMB(i, n));
  return u;
}

// The pair of reservoir i's curve ending at point n, when its level rises and
// its mean area is above 0: the curve's volume between the points (times
// FACTORVOLUMEN) in `vc`, and the mean area (ha, times 10,000) times the rise
// in `vs`, both in m3. False for a pair that holds no volume to judge.
bool par_de_la_curva(const Red& r, double FACTORVOLUMEN, int i, int n, double& vc, double& vs) {
  const double subida = r.COTAEMB(i, n) - r.COTAEMB(i, n - 1);
  const double media = (r.SUPERFEMB(i, n - 1) + r.SUPERFEMB(i, n)) / 2.0;
  if (!(subida > 0.0) || !(media > 0.0)) return false;
  vc = (r.VOLEMB(i, n) - r.VOLEMB(i, n - 1)) * FACTORVOLUMEN;
  vs = media * 10000.0 * subida;
  return true;
}

// Reservoir i's whole curve taken against its areas: over every pair of
// neighbouring points whose level rises and whose mean area is above 0, the
// sum of the curve's volumes between them (times FACTORVOLUMEN) over the sum
// of their mean areas (times 10,000) times their rise, in `cociente`. True
// when that ratio is above 10 or below a tenth: a curve whose volumes, or
// whose areas, are in another unit than the volume factor and the hectares
// take them in, or a wrong factor. A curve whose two sums differ by no more
// than the coarsest unit of its volumes as written (times the factor) gets
// no verdict: a small curve rounded to whole hm3 may hold no volume at all.
bool curva_en_otra_unidad(const Red& r, double FACTORVOLUMEN, int i, double& cociente) {
  double VCURVA = 0.0, VSUPERFICIES = 0.0;
  for (int n = 2; n <= 10; ++n) {
    double vc = 0.0, vs = 0.0;
    if (!par_de_la_curva(r, FACTORVOLUMEN, i, n, vc, vs)) continue;
    VCURVA += vc;
    VSUPERFICIES += vs;
  }
  if (!(VSUPERFICIES > 0.0) || std::abs(VCURVA - VSUPERFICIES) <= unidad_volumen(r, i, 1, 10) * FACTORVOLUMEN)
    return false;
  cociente = VCURVA / VSUPERFICIES;
  return !(cociente >= 0.1 && cociente <= 10.0);
}

// Between two neighbouring points of reservoir i's curve whose level rises
// and whose mean area is above 0, the curve's volume against the mean area
// times the rise, both in m3 (the areas in ha, the volumes times the volume
// factor FACTORVOLUMEN). Each pair is judged on its own: the totals of the
// whole curve would hide a single bad pair. A pair whose two volumes differ
// by no more than the unit the curve's volumes are written in (the coarser of
// the pair's two, times the factor) is not judged: rounding alone puts it
// there (a pair 0 to 0 hm3 under 0 to 9.9 ha). A ratio beyond 3 either way (a
// mistyped point, or a pair of another unit) is named once, at the pair
// farthest from 1; the run goes on.
void volumenes_y_superficies(Modelo& m, int i) {
  const Red& r = m.red;
  const double FACTORVOLUMEN = m.cal.FACTORVOLUMEN;
  int peor = 0;  // the second point of the pair farthest from 1
  double lejania = 0.0, VCURVA = 0.0, VSUPERFICIES = 0.0;
  for (int n = 2; n <= 10; ++n) {
    double vc = 0.0, vs = 0.0;
    if (!par_de_la_curva(r, FACTORVOLUMEN, i, n, vc, vs)) continue;
    if (std::abs(vc - vs) <= unidad_volumen(r, i, n - 1, n) * FACTORVOLUMEN) continue;
    const double cociente = vc / vs;
    if (cociente >= 1.0 / 3.0 && cociente <= 3.0) continue;
    // A ratio of 0 or below, or of no finite value, is as far as any.
    const double l = cociente > 0.0 && std::isfinite(cociente) ? std::max(cociente, 1.0 / cociente)
                                                               : std::numeric_limits<double>::infinity();
    if (peor == 0 || l > lejania) {
      peor = n;
      lejania = l;
      VCURVA = vc;
      VSUPERFICIES = vs;
    }
  }
  if (peor == 0) return;
  m.log.write({"Curva cota-sup-vol con volúmenes que no corresponden a sus superficies"});
  file_line(m.log, m.conf.PATHARCHIVO);
  m.log.write({"Embalse: ", trimmed(r.NOMEMB(i))});
  m.log.write({"Puntos:", peor - 1, peor});
  m.log.write({"Volumen de la curva entre los puntos (m3):", VCURVA});
  m.log.write({"Superficie media por subida de cota (m3):", VSUPERFICIES});
  m.log.write({"Cociente:", VCURVA / VSUPERFICIES});
  m.log.write({"Factor de volumen:", FACTORVOLUMEN});
}

// The first volume of reservoir i that stands above its curve's last point:
// its initial volume (of the network data file), or else the first
// end-of-month volume of the monthly results (the month of the run, 1 for the
// first October: the row of the results file), both as the files hold them,
// each named with its file. Above that point a volume is read along the
// curve's last segment, and the level of a thermocline may then lie above the
// curve, which stops the run in that month.
void volumenes_sobre_la_curva(Modelo& m, int i) {
  const Red& r = m.red;
  const double tope = r.VOLEMB(i, 10);
  auto nota = [&](const std::string& archivo, const FreeItem& mes, double volumen) {
    m.log.write({"Volumen superior al del último punto de la curva"});
    m.log.write({"Embalse: ", trimmed(r.NOMEMB(i))});
    file_line(m.log, archivo);
    m.log.write({"Mes:", mes});
    m.log.write({"Volumen:", volumen});
    m.log.write({"Volumen del último punto:", tope});
  };
  if (r.VOLINIEMB(i) > tope) {
    nota(m.conf.PATHARCHIVO, " volumen inicial", r.VOLINIEMB(i));
    return;
  }
  for (long y = 1; y <= r.VOLFINEMB.size(3); ++y) {
    for (int mes = 1; mes <= 12; ++mes) {
      if (r.VOLFINEMB(i, mes, y) > tope) {
        nota(m.conf.PATHARCHIVO2, 12 * (y - 1) + mes, r.VOLFINEMB(i, mes, y));
        return;
      }
    }
  }
}

}  // namespace

void comprobar_volumenes_curvas(Modelo& m) {
  const Red& r = m.red;
  const double FACTORVOLUMEN = m.cal.FACTORVOLUMEN;
  // The reservoirs whose whole curve is in another unit, with its ratio.
  std::vector<std::pair<int, double>> otra_unidad;
  for (int i = 1; i <= r.NUMEMBALSES; ++i) {
    double cociente = 0.0;
    if (curva_en_otra_unidad(r, FACTORVOLUMEN, i, cociente))
      otra_unidad.emplace_back(i, cociente);
    else
      volumenes_y_superficies(m, i);
  }
  if (!otra_unidad.empty()) {
    m.log.begin_stop();
    for (const auto& [i, cociente] : otra_unidad) {
      m.log.write({"Curva cota-sup-vol en otra unidad que sus superficies"});
      file_line(m.log, m.conf.PATHARCHIVO);
      m.log.write({"Embalse: ", trimmed(r.NOMEMB(i))});
      m.log.write({"Cociente de la curva entera:", cociente});
      m.log.write({"Factor de volumen:", FACTORVOLUMEN});
      // Two lines, at its comma: one would be cut within a word at the
      // line's 79 characters.
      m.log.write({"Revise las unidades de los volúmenes y de las superficies,"});
      m.log.write({"y el factor de volumen"});
    }
    stop("error");
  }
  for (int i = 1; i <= r.NUMEMBALSES; ++i) volumenes_sobre_la_curva(m, i);
}

// LEERARCHFISSUB: the allocation model's network data, the XML data file
// (NUMPARCTROLTOTAL, INDMODELOOPTIM) and then the network data file, into
// m.red. Stops the run on an access or read error of either file.
void LEERARCHFISSUB(Modelo& m, const std::string& PATHARCHIVO, const std::string& PATHARCHIVOKELMARXML) {
  leer_archivo_xml(m, PATHARCHIVOKELMARXML);
  leer_archivo_fisico(m, PATHARCHIVO);
  // Before the quality data size their monthly series by NUMANYOS: a results
  // file too short for the years of the network stops the run here, as the
  // read error of that file at the row it lacks.
  comprobar_filas_resultados(m, m.conf.PATHARCHIVO2);
}

// The network data file at PATHARCHIVO, from its header to its last pumping
// element, into m.red. At its end NUMTOMASFIS and NUMDEMANDASFIS keep the
// counts of the file and, for data prepared for the optimisation model
// (INDMODELOOPTIM), NUMDEMANDAS and NUMTOMAS become 0 while the demand and
// intake arrays keep what was read. Writes nothing to the run log unless a
// read fails or a reservoir's curve is not one (comprobar_curvas).
void leer_archivo_fisico(Modelo& m, const std::string& PATHARCHIVO) {
  Red& r = m.red;
  CountedReader f(m.log, ERROR_LECTURA, "Numero de linea:");
  f.open(PATHARCHIVO, ERROR_ACCESO);
  leer_cabecera(f, r);
  crear_arrays(r);
  leer_embalses(f, r);
  leer_conducciones(f, r);
  leer_demandas(f, r);
  leer_otros_elementos(f, r);
  comprobar_curvas(m, PATHARCHIVO);

  r.NUMTOMASFIS = r.NUMTOMAS;
  r.NUMDEMANDASFIS = r.NUMDEMANDAS;
  if (r.INDMODELOOPTIM) {
    r.NUMDEMANDAS = 0;
    r.NUMTOMAS = 0;
  }
}

}  // namespace tornal
