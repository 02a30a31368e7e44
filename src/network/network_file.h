// The allocation model's network data: the XML data file first, then the
// network data file, into the network data model.
#pragma once

#include <string>

#include "modelo/modelo.h"

namespace tornal {

// Reads the XML data file (PATHARCHIVOKELMARXML) and then the network data
// file (PATHARCHIVO) into m.red; stops the run on an access or read error.
void LEERARCHFISSUB(Modelo& m, const std::string& PATHARCHIVO, const std::string& PATHARCHIVOKELMARXML);

// The XML data file alone: NUMPARCTROLTOTAL and INDMODELOOPTIM.
void leer_archivo_xml(Modelo& m, const std::string& PATHARCHIVOKELMARXML);

// The network data file alone (the XML data file already read).
void leer_archivo_fisico(Modelo& m, const std::string& PATHARCHIVO);

// Once the coefficients file and the monthly results are read, before the
// first month and before any volume is turned into calculation units. A
// reservoir whose whole curve holds more than 10 times, or less than a tenth
// of, the volume of its areas and rises is in another unit: every such
// reservoir is named, and the run stops. Otherwise it names in the run log
// each reservoir with a pair of points whose volume does not match its areas
// and rise beyond the unit its volumes are written in, and then each
// reservoir whose initial volume, or a volume of the monthly results, stands
// above its curve's last point, with the file that holds it; the run goes on.
void comprobar_volumenes_curvas(Modelo& m);

}  // namespace tornal
