// SPDX-License-Identifier: MIT
#pragma once

#include "form/form.h"

#include <string>

namespace gradix {

// What the window's start-up found, before the window is first shown.
struct StartUp {
    std::string languageFilePath;
    // Where the report file goes; empty on a system the program knows no
    // place for (the answer then tells so).
    std::string reportPath;
    // What to say: a language file that could not be read goes to standard
    // error; an unknown system is told in a plain message box.
    FormAnswer answer;
};

// The start-up sequence: the language file is read and its flag given to
// `form` (Timer4 applies it), then the system queries choose the report
// file's place. What a crash left beside the report file is for the caller
// to sweep, through its report outputs, once the place is known.
StartUp startUp(Form& form);

} // namespace gradix
