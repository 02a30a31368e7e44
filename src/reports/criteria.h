// The compliance criteria of the reaches, in three stages: the criteria file
// "Criterios.txt", read before the first month (leer_criterios), then, in
// CRITERIOSUB after the months, the evaluation of the outlet concentrations
// against it and the report "Criterios.csv". The stages share the arrays of
// TrabajoCriterios, which the model keeps from the reading to the report.
#pragma once

#include <string>

#include "common/array.h"
#include "modelo/modelo.h"
#include "reports/trabajo_criterios.h"

namespace tornal {

// A verdict text, always 10 characters.
inline constexpr const char* CUMPLE = "CUMPLE    ";
inline constexpr const char* NO_CUMPLE = "NO CUMPLE ";

// Whether the criteria judge a reach of result option INRESCOND: the reaches
// that the river-reach model does not solve are left out.
inline bool conduccion_informada(int INRESCOND) { return INRESCOND != -1 && INRESCOND != 2; }

// Sizes the per-constituent and per-reach arrays for the counts of the
// network and the quality data, and builds the reach label list.
void preparar_criterios(const Modelo& m, TrabajoCriterios& cr);

// Reads "Criterios.txt" into the criteria arrays; false, after the run log's
// line "No existe archivo de criterios", when the file does not exist. One
// that exists and cannot be opened (a folder of that name included) stops the
// run with the file's access error; a record that cannot be read, or that the
// file ends before, with the file's read error and the record's number.
bool leer_archivo_criterios(Modelo& m, TrabajoCriterios& cr);

// Judges the outlet concentrations CONDUCCCS of every reported reach against
// the criteria: failure counts, window tests and verdicts.
void evaluar_criterios(const Modelo& m, TrabajoCriterios& cr);

// Writes the report "Criterios.csv"; a file that cannot be opened or
// written stops the run with "error".
void escribir_informe_criterios(Modelo& m, const TrabajoCriterios& cr);

}  // namespace tornal
