// What an exam run showed and left behind, written as one text and compared
// byte for byte with a file under tests/golden/exam_runs/: the transcript,
// the report files and the forms posted, each under a "== name ==" line, with
// what changes from run to run (times, dates, file stamps, ports) masked.
// Running the tests with QM_UPDATE_GOLDEN set in the environment writes the
// files instead, to record a change made on purpose. Test thread only.
#pragma once

#include <string>

#include "support/http_server.h"

namespace qmtest {

/// `text` with times, dates, file stamps and local ports replaced by tags.
std::string maskRunDetails(const std::string& text);

/// "== <name> ==\n" and `content`, with a line end when it lacks one.
std::string section(const std::string& name, const std::string& content);

/// The reports that a run left in `folder`: the final one, plain (its
/// enciphered twin must hold the same text), and the temporary one, plain or,
/// when only its enciphered form was written, deciphered with
/// `reportPassword`. A report that is not there is said so.
std::string reportSections(const std::string& folder, const std::string& reportPassword);

/// The last form posted to each path of `server`, by path, a field a line
/// (the uploads run side by side, so their order is not the program's).
std::string postedSections(const HttpServer& server);

/// Takes the lines that say the grade and the report uploads arrived out
/// of `record`, failing the test when one is missing: each upload runs on a
/// thread of its own, so their lines come in either order.
void dropUploadLines(std::string& record);

/// Compares `record` with tests/golden/exam_runs/<name>.txt.
void expectGoldenRun(const std::string& name, const std::string& record);

}  // namespace qmtest
