#include "security/enciphered_files.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "config/settings.h"
#include "security/aes_blocks.h"
#include "security/cipher.h"
#include "security/file_in_pieces.h"
#include "security/password_hashes.h"
#include "security/question_text_judge.h"
#include "util/control_characters.h"
#include "util/files.h"
#include "util/text_encoding.h"

namespace qm {

namespace {

const unsigned char* bytesOf(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

bool containsQuestionTag(std::string_view text) { return text.find("[Q]") != std::string_view::npos; }

// Large buffers ask for huge pages: where page faults are dear (virtual
// machines) faulting in a big file 4 KiB at a time costs more than reading it.
void adviseHugePages(char* data, size_t size) {
  constexpr uintptr_t kPage = 4096;
  if (size < (size_t{4} << 20)) return;
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(kPage - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void printInvalidFile(const std::string& name, const char* ending) {
  std::fputs("The file provided isn't a valid file", stderr);
  if (!name.empty()) std::fprintf(stderr, " (%s)", escapeControlCharacters(name).c_str());
  std::fputs(ending, stderr);
}

// A file that opened under no key, whose first bytes are `start`: a UTF-16
// one is named as such rather than blamed on the password.
void printNotOpened(const std::string& name, std::string_view start) {
  if (isUtf16Text(start))
    std::fputs(utf16RefusalLine(name).c_str(), stderr);
  else
    printInvalidFile(name, ", or the password is wrong...\n");
}


// Whether bytes may be plain (or shifted) text: no 0x00 byte, and no UTF-16
// byte-order mark, whose two bytes may spell characters that look like tags.
bool mayBePlainText(std::string_view bytes) {
  return std::memchr(bytes.data(), 0, bytes.size()) == nullptr && !startsWithUtf16ByteOrderMark(bytes);
}

// Whether the whole of a file that opened under no key is a text that was
// never enciphered: UTF-8 text without a NUL byte, which enciphered bytes,
// whole or cut short, practically never are.
bool plainTextWithoutQuestion(std::string_view bytes) {
  return mayBePlainText(bytes) && !isUtf16Text(bytes) && firstLineNotUtf8(bytes) == 0;
}

// How one key's attempt on a file went.
enum class Attempt { kOpened, kNotOpened, kUnreadable };

// Deciphers the file under the first 32 bytes of `keyText` a piece at a time
// (`piece` is the buffer), judging the bytes as they come and handing the
// text to `sink`; gives up as soon as the judge does.
Attempt decipherInPieces(const FileInPieces& file, const std::string& keyText, bool unshift, DecipheredTextSink& sink,
                         std::string& piece) {
  const size_t n = file.size();
  if (n == 0 || n % kAesBlockSize != 0 || keyText.size() < kAesKeySize) return Attempt::kNotOpened;
  const unsigned char* key = bytesOf(keyText);
  QuestionTextJudge judge(n, unshift, false);
  bool unreadable = false;
  const bool framed = judge.findEnds([&](size_t from, size_t length, unsigned char* out) {
    unreadable = !file.read(from, length, reinterpret_cast<char*>(out));
    return !unreadable && aesEcbDecrypt(key, out, length, out);
  });
  if (unreadable) return Attempt::kUnreadable;
  if (!framed) return Attempt::kNotOpened;

  // Bytes past the shortest result wait for the verdict.
  const size_t shortest = judge.shortestLength();
  std::string held;
  sink.begin(n);
  for (size_t from = 0; from < n;) {
    const size_t length = std::min(piece.size(), n - from);
    char* data = piece.data();
    unsigned char* bytes = reinterpret_cast<unsigned char*>(data);
    if (!file.read(from, length, data)) return Attempt::kUnreadable;
    if (!aesEcbDecrypt(key, bytes, length, bytes)) return Attempt::kNotOpened;
    judge.feed(std::string_view(data, length));
    if (judge.hopeless()) return Attempt::kNotOpened;
    if (unshift) unshiftBytes(data, length);
    const size_t given = from >= shortest ? 0 : std::min(length, shortest - from);
    if (given > 0) sink.append(std::string_view(data, given));
    held.append(data + given, length - given);
    from += length;
  }
  const std::optional<size_t> length = judge.textLength();
  if (!length) return Attempt::kNotOpened;
  if (!file.endsWhereItDid()) return Attempt::kUnreadable;
  if (*length > shortest) sink.append(std::string_view(held).substr(0, *length - shortest));
  return Attempt::kOpened;
}

// Whether the file is plain text: no 0x00 byte anywhere and "[Q]" somewhere.
// Ciphertext nearly always holds a 0x00 byte early, which ends the search.
std::optional<bool> isPlainTextFile(const FileInPieces& file, std::string& piece) {
  TagAndZeroScan scan("[Q]");
  for (size_t from = 0; from < file.size() && scan.firstZero() == std::string_view::npos;) {
    const size_t length = std::min(piece.size(), file.size() - from);
    if (!file.read(from, length, piece.data())) return std::nullopt;
    scan.feed(std::string_view(piece.data(), length));
    from += length;
  }
  return scan.firstZero() == std::string_view::npos && scan.firstTagEnd() != std::string_view::npos;
}

}  // namespace

std::string readFileBuffer(const std::string& name, std::string* whyUnreadable) {
  const FileInPieces file(name);
  const size_t size = file.size();
  std::string bytes;
  bytes.reserve(size);
  adviseHugePages(bytes.data(), size);
  bytes.resize(size);
  if (!file.read(0, size, bytes.data()) || !file.endsWhereItDid()) bytes.clear();
  if (whyUnreadable) *whyUnreadable = file.whyUnreadable();
  return bytes;
}

std::string readFileTail(const std::string& name, size_t length, size_t& size) {
  const FileInPieces file(name);
  size = file.size();
  std::string tail(std::min(length, size), '\0');
  if (!file.read(size - tail.size(), tail.size(), tail.data()) || !file.endsWhereItDid()) {
    size = 0;
    tail.clear();
  }
  return tail;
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
  // Deciphering the last blocks first settles a wrong key without
  // deciphering the whole file.
  QuestionTextJudge judge(n, unshift, acceptEmpty);
  if (!judge.findEnds([&](size_t from, size_t length, unsigned char* out) {
        return aesEcbDecrypt(key, data + from, length, out);
      }) ||
      !aesEcbDecrypt(key, data, n, data))
    return false;
  // Judged before the inverse shift, which cannot be undone; enciphering
  // again gives the bytes back exactly.
  judge.feed(bytes);
  const std::optional<size_t> length = judge.textLength();
  if (!length) {
    aesEcbEncrypt(key, data, n, data);
    return false;
  }
  bytes.resize(*length);
  if (unshift) unshiftBytes(bytes);
  return true;
}

bool decipherAndValidate(DecipheredTextSink& sink, const std::string& name, const std::string& password,
                         bool unshift, bool verbose, std::string* validPassword, size_t pieceSize) {
  return decipherAndValidate(sink, FileInPieces(name), name, password, unshift, verbose, validPassword, pieceSize);
}

bool decipherAndValidate(DecipheredTextSink& sink, const FileInPieces& file, const std::string& name,
                         const std::string& password, bool unshift, bool verbose, std::string* validPassword,
                         size_t pieceSize) {
  const size_t size = file.size();
  // Whole blocks, no more than the file needs.
  const size_t blocks = (std::min(pieceSize, size) + kAesBlockSize - 1) / kAesBlockSize;
  std::string piece(std::max(blocks, size_t{1}) * kAesBlockSize, '\0');
  // The first bytes, for the UTF-16 check; an unreadable file is taken as empty.
  std::string start(std::min<size_t>(size, 32), '\0');
  const std::optional<bool> plain = file.read(0, start.size(), start.data()) ? isPlainTextFile(file, piece) : std::nullopt;
  if (plain && *plain && mayBePlainText(start)) {
    if (verbose) std::fputs("This file isn't encrypted, it is already a decrypted file!\n", stderr);
    return false;
  }
  // Reports are enciphered under the report password of the exam's password.
  for (const std::string& candidate : {password, reportPasswordFor(examFiles().currentPassword)}) {
    const Attempt attempt =
        plain ? decipherInPieces(file, derivedKeyText(candidate), unshift, sink, piece) : Attempt::kUnreadable;
    if (attempt == Attempt::kOpened) {
      if (validPassword) *validPassword = candidate;
      return true;
    }
    if (attempt == Attempt::kUnreadable) {
      start.clear();
      break;
    }
  }
  if (verbose) printNotOpened(name, start);
  return false;
}

bool decipherAndValidate(std::string& out, const std::string& name, const std::string& password, bool unshift,
                         bool verbose, std::string* validPassword) {
  class Collected : public DecipheredTextSink {
   public:
    void begin(size_t size) override {
      text.clear();
      text.reserve(size);
    }
    void append(std::string_view piece) override { text.append(piece); }
    std::string text;
  } collected;
  if (!decipherAndValidate(collected, name, password, unshift, verbose, validPassword)) return false;
  out = std::move(collected.text);
  return true;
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
  std::string whyUnreadable;
  text = readFileBuffer(files.currentFile, &whyUnreadable);
  if (!whyUnreadable.empty()) {
    std::fprintf(stderr, "%s\n", unreadableFileLine(files.currentFile, whyUnreadable).c_str());
    return false;
  }
  if (text.empty()) {
    printInvalidFile(files.currentFile, "...\n");
    return false;
  }
  switch (readQuestionText(text, files.currentPassword)) {
    case QuestionTextSource::kNotOpened:
      // Notes or a [CONFIG] block alone: no password would open questions.
      if (plainTextWithoutQuestion(text))
        std::fprintf(stderr, "The file provided (%s) holds no question ([Q])...\n",
                     escapeControlCharacters(files.currentFile).c_str());
      else
        printNotOpened(files.currentFile, text);
      text.clear();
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
