#include "security/independent_files.h"

#include <cstdio>
#include <string_view>

#include "app/settings.h"
#include "security/cipher.h"
#include "security/enciphered_files.h"
#include "security/password_hashes.h"
#include "util/files.h"

namespace qm {

namespace {

// Offsets from the end of the file of the digits of the two records.
constexpr size_t kMarkerDigitsFromEnd = kIndependentTrailerSize, kMarkerDigitsLength = 64;
constexpr size_t kHashDigitsFromEnd = 48, kHashDigitsLength = 32;

std::string record(const std::string& digits) {
  std::string data = digits, cipher;
  aesEncryptBytes(data, examFiles().defaultPassword, cipher, true);
  return cipher;
}

}  // namespace

std::string trailerStartHash(const std::string& bytes) {
  if (bytes.size() <= kIndependentTrailerSize + 16) return {};
  const std::string_view tail = std::string_view(bytes).substr(bytes.size() - kIndependentTrailerSize);
  const std::string& password = examFiles().defaultPassword;
  std::string marker, hash;
  aesDecryptBytes(tail.substr(0, kMarkerDigitsLength), password, marker, true, true);
  if (marker != examFiles().independentMarker) return {};
  aesDecryptBytes(tail.substr(kMarkerDigitsFromEnd - kHashDigitsFromEnd, kHashDigitsLength), password, hash, true,
                  true);
  return hash;
}

std::string readIndependentKey(const std::string& name, bool verbose) {
  if (name.empty() || !fileExists(name)) {
    if (verbose) std::printf("Operation failed: Invalid file name or file doesn't exist...\n");
    return {};
  }
  const std::string bytes = readFileBuffer(name);
  if (bytes.size() <= kIndependentTrailerSize + 16) {
    if (verbose) std::printf("Operation failed: This file doesn't seem to have any questions...\n");
    return {};
  }
  return trailerStartHash(bytes);
}

bool makePasswordIndependent(const std::string& inputName, const std::string& outputName) {
  const ExamFileStrings& files = examFiles();
  std::string deciphered, validPassword;
  if (!decipherAndValidate(deciphered, inputName, files.currentPassword, true, true, &validPassword)) return false;
  std::printf("The password will remain as %s, although you won't need it to start the exams...\n",
              maskedPassword(files.currentPassword).c_str());

  std::string output = readFileBuffer(inputName);
  // A second trailer would end up inside the question text: replace the old one.
  if (!trailerStartHash(output).empty()) output.resize(output.size() - kIndependentTrailerSize);
  output += record(files.independentMarker);
  output += record(startHash(validPassword));
  if (!replaceFileContents(outputName, output)) {
    std::printf("Operation failed: The file %s couldn't be written...\n", outputName.c_str());
    return false;
  }
  std::printf("New password independent file saved as: %s\n", outputName.c_str());
  return true;
}

}  // namespace qm
