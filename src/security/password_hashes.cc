#include "security/password_hashes.h"

#include "config/settings.h"
#include "security/sha256.h"
#include "util/utf8.h"

namespace qm {

std::string derivedKeyText(const std::string& password) { return sha256Hex(examFiles().passwordSalt + password); }

std::string startHash(const std::string& password) { return derivedKeyText(password).substr(0, 32); }

std::string reportPasswordFor(const std::string& password) {
  return sha256Hex(examFiles().passwordSalt + "report" + password);
}

std::string settingsFingerprint() {
  // The values are printable ASCII: the line breaks keep them apart, and the
  // first line keeps this digest from being any other that the program makes.
  const ExamFileStrings& files = examFiles();
  return sha256Hex("Quizmill installation settings fingerprint\ndefaultPassword=" + files.defaultPassword +
                   "\npasswordSalt=" + files.passwordSalt + "\nindependentMarker=" + files.independentMarker + "\n")
      .substr(0, 8);
}

std::string maskedPassword(const std::string& password) {
  std::string stars;
  for (unsigned char c : password)
    if (!isUtf8Continuation(c)) stars += '*';  // one star per character, not per byte
  return stars;
}

}  // namespace qm
