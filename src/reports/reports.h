// The result files of a run: the tagged monthly concentration file, the
// result tables for graphics, the compliance criteria and the risk report.
#pragma once

#include <string>

#include "modelo/modelo.h"

namespace tornal {

// The tagged monthly concentration file; nothing in a risk run.
void ESCRIBIRARCHXMLSUB(Modelo& m, const std::string& NOMARCHIVO);
// The result table for graphics, "TablaCal.txt" and "TablaCal.dir";
// nothing in a risk run.
void ESCRIBIRTABLACALSUB(Modelo& m, const std::string& NOMARCHIGRF);
// Whether "Criterios.txt", when present, can be opened, asked at the start
// of the run: one that exists and cannot be opened (a folder of that name,
// no read permission) stops the run with the file's access error. Writes
// nothing otherwise; the file is read by leer_criterios.
void comprobar_archivo_criterios(Modelo& m);
// Reads "Criterios.txt", when present, into m.criterios before the first
// month, with the messages of its reading: "No existe archivo de criterios"
// when it is not there, its access error or its read error (a stop).
void leer_criterios(Modelo& m);
// The compliance criteria read by leer_criterios (read now when the run has
// not looked for them), judged on the reaches' outlet concentrations, into
// "Criterios.csv"; nothing when "Criterios.txt" was not there.
void CRITERIOSUB(Modelo& m);
// The risk report "Riesgocal.csv"; only in a risk run.
void ESCRIBIRRIESGOSUB(Modelo& m);

// The messages of "Criterios.csv" and "Riesgocal.csv" when they cannot be
// opened; the path follows on a line of its own.
inline constexpr const char* ERROR_ACCESO_CRITERIOS = "Error en el acceso al arcchivo de resultados de criterios";
inline constexpr const char* ERROR_ACCESO_RIESGO = "Error en el acceso al arcchivo de resultados de riesgo";

}  // namespace tornal
