// SPDX-License-Identifier: MIT
#include "report/report_header.h"

namespace gradix {

// Wraps the address between a language-dependent opening and a closing bracket.
std::string reportHeader(Language language, std::string_view email) {
    // Every language other than English gets the Russian opening.
    std::string header =
        language == Language::English
            ? "Calculations were carried out(spent) Borvin Mestrago's by program ( "
            : "Вычисления были проведены программой Местраго Борвина Тальмировича ( ";
    // Inserted as given: an empty address leaves "(  )".
    header += email;
    header += " )";
    return header;
}

} // namespace gradix
