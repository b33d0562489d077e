// What a session learns about its exam while preparing it, kept for the
// rest of the run: a value the session driver owns and fills once per
// session, and hands on where the run needs it.
#pragma once

#include <string>

namespace qm {

struct SessionFlags {
  /// The question file carried a password-independent trailer.
  bool passwordIndependentInput = false;
  /// The start hash that trailer carries (empty without one).
  std::string trailerStartHash;
  /// "--removeRunOnlyOnceProtections" was accepted and the markers were
  /// removed (all that could be): the run that follows is the teacher's,
  /// and sends no grade and no report.
  bool followsRemoval = false;
  /// A request to remove the protections was refused (a wrong password), or
  /// a marker stayed: the run goes on, and its exit status says it failed.
  bool removalFailed = false;
  /// Lines about the run's files (a class list that cannot be read, a
  /// question file that is not UTF-8) that head the introduction text.
  std::string fileNotes;
};

}  // namespace qm
