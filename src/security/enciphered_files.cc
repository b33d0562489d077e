#include "security/enciphered_files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/settings.h"
#include "security/aes_blocks.h"
#include "security/cipher.h"
#include "security/password_hashes.h"
#include "util/files.h"
#include "util/text_encoding.h"

namespace qm {

namespace {

const unsigned char* bytesOf(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

bool containsQuestionTag(std::string_view text) { return text.find("[Q]") != std::string_view::npos; }

// "[Q]" before the inverse shift; no other bytes turn into it.
constexpr std::string_view kShiftedQuestionTag = "\xDB\xD1\xDD";

// Plain and shifted text never hold a 0x00 byte; ciphertext nearly always does.
bool mayBePlainText(std::string_view bytes) { return std::memchr(bytes.data(), 0, bytes.size()) == nullptr; }

// The number of bytes the framing puts at the end of deciphered bytes (0x7C
// and 1 to 16 bytes 0x00), or 0 when they do not end that way.
size_t framingTailLength(std::string_view plain) {
  size_t zeros = 0;
  while (zeros < plain.size() && zeros <= 16 && plain[plain.size() - 1 - zeros] == '\0') ++zeros;
  if (zeros < 1 || zeros > 16 || zeros == plain.size() || plain[plain.size() - 1 - zeros] != '|') return 0;
  return zeros + 1;
}

// Large buffers ask for huge pages: where page faults are dear (virtual
// machines) faulting in a big file 4 KiB at a time costs more than reading it.
void adviseHugePages(char* data, size_t size) {
  constexpr uintptr_t kPage = 4096;
  if (size < (size_t{4} << 20)) return;
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(kPage - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void printInvalidFile(const char* ending) {
  const std::string& file = examFiles().currentFile;
  std::printf("The file provided isn't a valid file");
  if (!file.empty()) std::printf(" (%s)", file.c_str());
  std::printf("%s", ending);
}

// A file that opened under no key: a UTF-16 one is named as such rather
// than blamed on the password.
void printNotOpened(const std::string& name, std::string_view bytes) {
  if (isUtf16QuestionFile(bytes))
    printUtf16FileRefused(name);
  else
    printInvalidFile(", or the password is wrong...\n");
}

}  // namespace

bool isUtf16QuestionFile(std::string_view bytes) {
  return startsWithUtf16Units(bytes) || (startsWithUtf16ByteOrderMark(bytes) && bytes.size() % kAesBlockSize != 0);
}

void printUtf16FileRefused(const std::string& name) {
  std::printf("The file provided (%s) is UTF-16 text: save it as UTF-8 and try again...\n", name.c_str());
}

std::string readFileBuffer(const std::string& name) {
  // Look before opening: opening a pipe would wait for a writer.
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {};
  std::string bytes;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) < kMaxFileBufferSize) {
    const size_t size = static_cast<size_t>(st.st_size);
    bytes.reserve(size);
    adviseHugePages(bytes.data(), size);
    bytes.resize(size);
    size_t got = 0;
    while (got < size) {
      const ssize_t n = ::read(fd, bytes.data() + got, size - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    char more;
    if (got != size || ::read(fd, &more, 1) != 0) bytes.clear();  // changed while it was read
  }
  ::close(fd);
  return bytes;
}

bool writeEncryptedFile(const std::string& name, const std::string& password, std::string data, bool shift) {
  std::string cipher;
  return aesEncryptBytes(data, password, cipher, shift) && replaceFileContents(name + ".qm", cipher);
}

bool decipherQuestionText(std::string& bytes, const std::string& keyText, bool unshift, bool acceptEmpty) {
  const size_t n = bytes.size();
  if (n == 0 || n % kAesBlockSize != 0 || keyText.size() < kAesKeySize) return false;
  const unsigned char* key = bytesOf(keyText);
  unsigned char* data = reinterpret_cast<unsigned char*>(bytes.data());

  // Where the framed text may end: at the end of the file, or before a
  // trailer. Both places are judged in full: under the default password's key
  // the trailer itself ends the way the framing does. Deciphering the last
  // two blocks before each place settles a wrong key without deciphering the
  // whole file.
  struct FramedEnd {
    size_t end, tail;
  } ends[2];
  size_t endCount = 0;
  for (size_t end : {n, n >= kIndependentTrailerSize + kAesBlockSize ? n - kIndependentTrailerSize : 0}) {
    if (end == 0) continue;
    const size_t span = end < 2 * kAesBlockSize ? end : 2 * kAesBlockSize;
    unsigned char last[2 * kAesBlockSize];
    if (!aesEcbDecrypt(key, data + end - span, span, last)) return false;
    const size_t tail = framingTailLength(std::string_view(reinterpret_cast<const char*>(last), span));
    if (tail != 0) ends[endCount++] = {end, tail};
  }
  if (endCount == 0 || !aesEcbDecrypt(key, data, n, data)) return false;

  // Judged before the inverse shift, which cannot be undone; enciphering
  // again gives the bytes back exactly.
  for (size_t i = 0; i < endCount; ++i) {
    const std::string_view text(bytes.data(), ends[i].end - ends[i].tail);
    if (!mayBePlainText(text) || !((acceptEmpty && text.empty()) ||
                                   text.find(unshift ? kShiftedQuestionTag : "[Q]") != std::string_view::npos))
      continue;
    // Before a trailer the text keeps its framing and the trailer's bytes
    // after it, all of them: readers cut the trailer by its length.
    if (ends[i].end == n) bytes.resize(text.size());
    if (unshift) unshiftBytes(bytes);
    return true;
  }
  aesEcbEncrypt(key, data, n, data);
  return false;
}

bool decipherAndValidate(std::string& out, const std::string& name, const std::string& password, bool unshift,
                         bool verbose, std::string* validPassword) {
  std::string bytes = readFileBuffer(name);
  if (mayBePlainText(bytes) && containsQuestionTag(bytes)) {
    if (verbose) std::printf("This file isn't encrypted, it is already a decrypted file!\n");
    return false;
  }
  // Reports are enciphered under the report password of the exam's password.
  for (const std::string& candidate : {password, reportPasswordFor(examFiles().currentPassword)}) {
    if (decipherQuestionText(bytes, derivedKeyText(candidate), unshift, false)) {
      out = std::move(bytes);
      if (validPassword) *validPassword = candidate;
      return true;
    }
  }
  if (verbose) printNotOpened(name, bytes);
  return false;
}

QuestionTextSource readQuestionText(std::string& bytes, const std::string& password) {
  QuestionTextSource source = QuestionTextSource::kNotOpened;
  if (mayBePlainText(bytes)) {
    if (containsQuestionTag(bytes)) {
      source = QuestionTextSource::kPlain;
    } else {
      std::string unshifted = bytes;
      unshiftBytes(unshifted);
      if (containsQuestionTag(unshifted)) {
        bytes = std::move(unshifted);
        source = QuestionTextSource::kShifted;
      }
    }
  }
  if (source == QuestionTextSource::kNotOpened && decipherQuestionText(bytes, password, true, false))
    source = QuestionTextSource::kDirectKey;
  if (source == QuestionTextSource::kNotOpened && decipherQuestionText(bytes, derivedKeyText(password), true, true))
    source = QuestionTextSource::kDerivedKey;
  // Editors may start a UTF-8 file with a byte-order mark; before "[CONFIG]"
  // it would hide the block.
  if (source != QuestionTextSource::kNotOpened) dropUtf8ByteOrderMark(bytes);
  return source;
}

bool loadQuestionFileContent(std::string& text) {
  const ExamFileStrings& files = examFiles();
  text = readFileBuffer(files.currentFile);
  if (text.empty()) {
    printInvalidFile("...\n");
    return false;
  }
  switch (readQuestionText(text, files.currentPassword)) {
    case QuestionTextSource::kNotOpened:
      printNotOpened(files.currentFile, text);
      return false;
    case QuestionTextSource::kPlain:
    case QuestionTextSource::kDerivedKey:
      questionFileLoaded() = true;
      return true;
    case QuestionTextSource::kShifted:
    case QuestionTextSource::kDirectKey:
      return true;
  }
  return false;
}

bool& questionFileLoaded() {
  static bool loaded = false;
  return loaded;
}

}  // namespace qm
