// The arrays of the compliance criteria: the criteria of "Criterios.txt",
// read before the first month and kept in the model, and what CRITERIOSUB
// judges from them after the months (counts, flags and verdicts).
#pragma once

#include <string>

#include "common/array.h"

namespace tornal {

// Windows in months; thresholds in output units, as the criteria file and
// the outlet concentrations CONDUCCCS hold them.
struct TrabajoCriterios {
  // Whether "Criterios.txt" has been looked for, before the first month, and
  // whether it was there and read: only then are the criteria judged and
  // "Criterios.csv" written after the months.
  bool buscado = false;
  bool leido = false;
  int NUMCONDUCCIONES = 0;  // reaches of all five types
  // Per constituent, from the file: the window of the point-failure
  // criterion, the failures permitted in one drought period, the window of
  // the drought criterion and the two thresholds (output units).
  Array1<int> NUMMESPOSTPUNT{"NUMMESPOSTPUNT"};    // two failures closer than this fail the point criterion [month]
  Array1<int> NUMPERFALLOSSEQ{"NUMPERFALLOSSEQ"};  // failures permitted in one drought period
  Array1<int> NUMMESPOSTSEQ{"NUMMESPOSTSEQ"};      // two failures closer than this fail the drought criterion [month]
  Array1<double> UMBRALMAXG{"UMBRALMAXG"};         // a concentration above it fails [output units]
  Array1<double> UMBRALMING{"UMBRALMING"};         // a concentration below it fails [output units]
  // Per reach and constituent: the evaluation's counts, flags and verdicts.
  Array2<int> NUMFALLOSPUNT{"NUMFALLOSPUNT"};    // failures outside the drought periods
  Array2<int> CUMPLESEQ{"CUMPLESEQ"};            // 1: the window of the drought criterion holds, 0: not
  Array2<int> CUMPLEFP{"CUMPLEFP"};              // 1: the point-failure criterion holds, 0: not
  Array2<int> MAXFALLOSSEQ{"MAXFALLOSSEQ"};      // most failures in one drought period
  Array2<std::string> CUMPLESEQC{"CUMPLESEQC"};  // verdict of the drought criterion, CUMPLE or NO_CUMPLE
  Array2<std::string> CUMPLEFPC{"CUMPLEFPC"};    // verdict of the point-failure criterion, CUMPLE or NO_CUMPLE
  // Running months of the last failure outside and inside the drought
  // periods. Held in 64 bits, as the window tests are made: a start value
  // of minus a huge window never overflows.
  Array2<long long> UFP{"UFP"};      // last failure outside the drought periods [running month]
  Array2<long long> UFSEQ{"UFSEQ"};  // last failure inside a drought period [running month]
  // Reach names in global reach order, 255 characters each.
  Array1<std::string> NOMBREAUXCONDUCC{"NOMBREAUXCONDUCC"};  // (reach): name, blank-padded
  // The drought periods: first and last running month of each, both included.
  // A count of 0 or less means no drought period.
  int NUMSEQUIAS = 0;                  // drought periods
  Array1<int> MESINISEQ{"MESINISEQ"};  // (period): first running month
  Array1<int> MESFINSEQ{"MESFINSEQ"};  // (period): last running month
  // Failures counted to each drought period (period, reach, constituent).
  Array3<int> NUMFALLOSSEQ{"NUMFALLOSSEQ"};  // failures in the period
};

}  // namespace tornal
