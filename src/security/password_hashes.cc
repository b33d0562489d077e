#include "security/password_hashes.h"

#include "security/sha256.h"
#include "util/utf8.h"

namespace qm {

std::string derivedKeyText(const ExamKeys& keys, const std::string& password) {
  return sha256Hex(keys.passwordSalt + password);
}

std::string startHash(const ExamKeys& keys, const std::string& password) {
  return derivedKeyText(keys, password).substr(0, 32);
}

std::string reportPasswordFor(const ExamKeys& keys, const std::string& password) {
  return sha256Hex(keys.passwordSalt + "report" + password);
}

std::string settingsFingerprint(const ExamKeys& keys) {
  // The values are printable ASCII: the line breaks keep them apart, and the
  // first line keeps this digest from being any other that the program makes.
  return sha256Hex("Quizmill installation settings fingerprint\ndefaultPassword=" + keys.defaultPassword +
                   "\npasswordSalt=" + keys.passwordSalt + "\nindependentMarker=" + keys.independentMarker + "\n")
      .substr(0, 8);
}

std::string maskedPassword(const std::string& password) {
  std::string stars;
  for (unsigned char c : password)
    if (!isUtf8Continuation(c)) stars += '*';  // one star per character, not per byte
  return stars;
}

}  // namespace qm
