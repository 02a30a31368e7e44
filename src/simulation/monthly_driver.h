// The monthly calculation driver.
#pragma once

#include <string>

#include "modelo/modelo.h"

namespace tornal {

// The messages of the partial result files (and "balances.csv", which
// shares that of reservoirs) when they cannot be opened or closed; the path
// follows on a line of its own.
inline constexpr const char* ERRORCONDPAR = "Error en el acceso al archivo de resultados parciales de conduccion";
inline constexpr const char* ERROREMBPAR = "Error en el acceso al archivo de resultados parciales de embalses";

// Runs the whole monthly simulation of the network.
void CALCULOSUB(Modelo& m, const std::string& NOMARCHCONDPAR1, const std::string& NOMARCHEMBPAR1,
                const std::string& PATHARCHIVO23, int OPCIONCALIBCOND, const std::string& PATHARCHIVO22,
                int OPCIONCALIBEMB, int VALORREGISTRO22);

}  // namespace tornal
