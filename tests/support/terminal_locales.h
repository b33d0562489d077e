// A locale whose character set is not UTF-8, made for the tests that type
// at a terminal set up as one (the machines that run the tests carry only C
// and C.UTF-8).
#pragma once

#include <string>

namespace qmtest {

/// The folder (for LOCPATH) that holds pt_PT.ISO-8859-1, made with localedef
/// on the first call and kept in the tests' working folder for later runs;
/// empty when it cannot be made here (no localedef, no locale sources).
std::string latin1LocaleFolder();

/// The name of that locale, for LC_ALL.
inline constexpr const char* kLatin1Locale = "pt_PT.ISO-8859-1";

}  // namespace qmtest
