// What the process writes on standard error, kept back for a while.
//
// Libraries that the program tries, and that may not work here, print their
// reasons on standard error on their own, where the student would read them
// in place of the program's words. While a HeldErrorOutput lives, whatever is
// written on file descriptor 2 goes to a file in memory instead; passOn()
// writes it out after all, and without it the text is dropped when the object
// goes. When no such file can be made, nothing is held back.
//
// One owner, not copyable. REQUIRES: no other thread writes on standard error
// while it lives.
#pragma once

namespace qm {

class HeldErrorOutput {
 public:
  HeldErrorOutput();
  ~HeldErrorOutput();
  HeldErrorOutput(const HeldErrorOutput&) = delete;
  HeldErrorOutput& operator=(const HeldErrorOutput&) = delete;

  /// Gives standard error back and writes on it what was held; later
  /// writes go straight there.
  void passOn();

 private:
  void giveBack();

  int saved_ = -1;  // standard error as it was
  int held_ = -1;   // the file in memory that stands in for it
};

}  // namespace qm
