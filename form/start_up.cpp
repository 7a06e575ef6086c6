// SPDX-License-Identifier: MIT
#include "form/start_up.h"

#include "i18n/interface_texts.h"
#include "i18n/language_file.h"
#include "i18n/problem_texts.h"
#include "report/report_location.h"
#include "sysinfo/system_queries.h"
#include "sysinfo/user_paths.h"

#include <string_view>

namespace gradix {

// Runs two steps in a fixed order, and a failure in the first does not stop the second. Each
// failure only adds an entry to the returned answer, the language file's before the unknown
// system's, and nothing is shown or logged here.
StartUp startUp(Form& form) {
    StartUp found;
    found.languageFilePath = languageFilePath();
    const LanguageLoad loaded = loadLanguageFlag(found.languageFilePath);
    // Handed over before the problem is looked at, so the form gets a flag after a failed load
    // too.
    form.languageLoaded(loaded.flag);
    if (!loaded.problem.none())
        found.answer.emplace_back(form_step::LogProblem{languageFileProblemText(loaded.problem)});

    const std::string user = userName();
    ReportLocationQuery query;
    query.nt = isNtFamily();
    query.userName = user;
    query.candidates = desktopCandidates(user);
    query.nonNtPath = nonNtReportPath();
    query.folderExists = [](std::string_view path) {
        return folderExists(path);
    };
    query.separator = pathSeparator();
    found.reportPath = chooseReportPath(query);
    if (found.reportPath.empty())
        found.answer.emplace_back(form_step::Tell{unknownSystemMessage(), false});
    return found;
}

} // namespace gradix
