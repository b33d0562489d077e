#include "security/enciphered_files.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "security/aes_blocks.h"
#include "security/byte_view.h"
#include "security/cipher.h"
#include "security/file_in_pieces.h"
#include "security/file_refusal.h"
#include "security/independent_trailer.h"
#include "security/password_hashes.h"
#include "security/question_text_judge.h"
#include "security/text_damage.h"
#include "util/control_characters.h"
#include "util/files.h"
#include "util/text_encoding.h"

namespace qm {

namespace {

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

std::string invalidFileLine(const std::string& name, const char* ending) {
  std::string line = "The file provided isn't a valid file";
  if (!name.empty()) line += " (" + escapeControlCharacters(name) + ")";
  return line + ending;
}

void printRefusal(const ExamKeys& keys, const std::string& name, const FileRefusal& refusal) {
  std::fputs(refusalLine(keys, name, refusal, keys.currentPassword != keys.defaultPassword).c_str(), stderr);
}

// The refusal of a file whose last bytes (`tail`, of a file of `size`) are a
// trailer that does not open under these settings.
std::optional<FileRefusal> keyBlockRefusal(const ExamKeys& keys, std::string_view tail, size_t size) {
  switch (keyBlockState(keys, tail, size)) {
    case KeyBlockState::kOtherSettings: return FileRefusal{FileFault::kOtherSettingsIndependent};
    case KeyBlockState::kDamaged: return FileRefusal{FileFault::kDamaged, size - kIndependentTrailerSize};
    case KeyBlockState::kOpens:
    case KeyBlockState::kNone: break;
  }
  return std::nullopt;
}

// The last 128 bytes of a file (all of a shorter one).
std::string_view tailOf(std::string_view bytes) {
  return bytes.substr(bytes.size() - std::min(bytes.size(), kIndependentTrailerSize));
}

std::string tailOf(const FileInPieces& file) {
  std::string tail(std::min(file.size(), kIndependentTrailerSize), '\0');
  if (!file.read(file.size() - tail.size(), tail.size(), tail.data())) tail.clear();
  return tail;
}

std::optional<FileRefusal> keyBlockRefusal(const ExamKeys& keys, const FileInPieces& file) {
  return keyBlockRefusal(keys, tailOf(file), file.size());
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
struct Attempt {
  enum Kind { kOpened, kNotOpened, kDamaged, kUnreadable } kind = kNotOpened;
  size_t damagedAt = 0;                       // kDamaged: the first damaged byte
  KeyBlockState keyBlock = KeyBlockState::kNone;  // kOpened: the trailer after the text
};

// Deciphers the file under the first 32 bytes of `keyText` a piece at a time
// (`piece` is the buffer), judging the bytes as they come and handing the
// text to `sink`; gives up as soon as the judge does. A text that the
// framing ends but that holds bytes no text holds is damaged.
Attempt decipherInPieces(const ExamKeys& keys, const FileInPieces& file, const std::string& keyText, bool unshift, DecipheredTextSink& sink,
                         std::string& piece) {
  const size_t n = file.size();
  if (n == 0 || n % kAesBlockSize != 0 || keyText.size() < kAesKeySize) return {};
  const unsigned char* key = bytesOf(keyText);
  QuestionTextJudge judge(n, unshift, false);
  bool unreadable = false;
  const bool framed = judge.findEnds([&](size_t from, size_t length, unsigned char* out) {
    unreadable = !file.read(from, length, reinterpret_cast<char*>(out));
    return !unreadable && aesEcbDecrypt(key, out, length, out);
  });
  if (unreadable) return {Attempt::kUnreadable};
  if (!framed) return {};

  // Bytes past the shortest result wait for the verdict; those past the
  // earliest end of the text wait to be judged as text.
  const size_t shortest = judge.shortestLength(), earliest = judge.earliestTextEnd();
  std::string held, unjudged;
  TextDamageCheck damage;
  sink.begin(n);
  for (size_t from = 0; from < n;) {
    const size_t length = std::min(piece.size(), n - from);
    char* data = piece.data();
    unsigned char* bytes = reinterpret_cast<unsigned char*>(data);
    if (!file.read(from, length, data)) return {Attempt::kUnreadable};
    if (!aesEcbDecrypt(key, bytes, length, bytes)) return {};
    judge.feed(std::string_view(data, length));
    if (judge.hopeless()) return {};
    if (unshift) unshiftBytes(data, length);
    const size_t judged = from >= earliest ? 0 : std::min(length, earliest - from);
    damage.feed(std::string_view(data, judged));
    unjudged.append(data + judged, length - judged);
    const size_t given = from >= shortest ? 0 : std::min(length, shortest - from);
    if (given > 0) sink.append(std::string_view(data, given));
    held.append(data + given, length - given);
    from += length;
  }
  const std::optional<size_t> length = judge.textLength(), textEnd = judge.textEnd();
  if (!length || !textEnd) return {};
  if (!file.endsWhereItDid()) return {Attempt::kUnreadable};
  if (unshift) {
    damage.feed(std::string_view(unjudged).substr(0, *textEnd - earliest));
    if (const std::optional<size_t> at = damage.damagedAt()) return {Attempt::kDamaged, *at};
  }
  // What follows the text's framing is a trailer, or bytes joined to the file.
  const KeyBlockState keyBlock =
      *textEnd < *length ? keyBlockState(keys, tailOf(file), n) : KeyBlockState::kNone;
  if (*textEnd < *length && (keyBlock == KeyBlockState::kNone || keyBlock == KeyBlockState::kDamaged))
    return {Attempt::kDamaged, n - kIndependentTrailerSize};
  if (*length > shortest) sink.append(std::string_view(held).substr(0, *length - shortest));
  return {Attempt::kOpened, 0, keyBlock};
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

bool writeEncryptedFile(const ExamKeys& keys, const std::string& name, const std::string& password, std::string data,
                        bool shift) {
  std::string cipher;
  return aesEncryptBytes(keys, data, password, cipher, shift) && replaceFileContents(name + ".qm", cipher);
}

bool decipherQuestionText(const ExamKeys& keys, std::string& bytes, const std::string& keyText, bool unshift,
                          bool acceptEmpty, std::optional<size_t>* damagedAt) {
  const size_t n = bytes.size();
  if (n == 0 || n % kAesBlockSize != 0 || keyText.size() < kAesKeySize) return false;
  const unsigned char* key = bytesOf(keyText);
  unsigned char* data = reinterpret_cast<unsigned char*>(bytes.data());
  const KeyBlockState keyBlock = keyBlockState(keys, tailOf(bytes), n);
  const bool trailer = keyBlock == KeyBlockState::kOpens || keyBlock == KeyBlockState::kOtherSettings;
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
  const std::optional<size_t> length = judge.textLength(), textEnd = judge.textEnd();
  std::optional<size_t> damaged;
  if (length && unshift) {
    // Judged as the text it unshifts to, a piece at a time.
    TextDamageCheck check;
    std::string piece;
    for (size_t from = 0; from < *textEnd; from += piece.size()) {
      piece.assign(bytes, from, std::min<size_t>(size_t{1} << 16, *textEnd - from));
      unshiftBytes(piece);
      check.feed(piece);
    }
    damaged = check.damagedAt();
    // Bytes after the text's framing that are no trailer were joined to the
    // file.
    if (!damaged && *textEnd < *length && !trailer) damaged = n - kIndependentTrailerSize;
  }
  if (!length || damaged) {
    if (damagedAt) *damagedAt = damaged;
    aesEcbEncrypt(key, data, n, data);
    return false;
  }
  bytes.resize(*length);
  if (unshift) unshiftBytes(bytes);
  return true;
}

bool decipherAndValidate(const ExamKeys& keys, DecipheredTextSink& sink, const std::string& name,
                         const std::string& password, bool unshift, bool verbose, DecipherOutcome* outcome,
                         size_t pieceSize) {
  return decipherAndValidate(keys, sink, FileInPieces(name), name, password, unshift, verbose, outcome, pieceSize);
}

bool decipherAndValidate(const ExamKeys& keys, DecipheredTextSink& sink, const FileInPieces& file,
                         const std::string& name, const std::string& password, bool unshift, bool verbose,
                         DecipherOutcome* outcome, size_t pieceSize) {
  DecipherOutcome local;
  DecipherOutcome& result = outcome ? *outcome : local;
  result = DecipherOutcome{};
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
  const auto refuse = [&](const FileRefusal& refusal) {
    result.refusal = refusal;
    if (verbose) printRefusal(keys, name, refusal);
    return false;
  };
  if (!plain || !file.whyUnreadable().empty()) {
    if (verbose) std::fprintf(stderr, "%s\n", unreadableFileLine(name, file.whyUnreadable()).c_str());
    return false;
  }
  // Reports are enciphered under the report password of the exam's password.
  const std::string candidates[] = {password, reportPasswordFor(keys, keys.currentPassword)};
  for (const std::string& candidate : candidates) {
    const Attempt attempt = decipherInPieces(keys, file, derivedKeyText(keys, candidate), unshift, sink, piece);
    switch (attempt.kind) {
      case Attempt::kOpened:
        result.validPassword = candidate;
        result.keyBlock = attempt.keyBlock;
        return true;
      case Attempt::kDamaged:
        return refuse({FileFault::kDamaged, attempt.damagedAt});
      case Attempt::kUnreadable:
        if (verbose) std::fprintf(stderr, "%s\n", unreadableFileLine(name, file.whyUnreadable()).c_str());
        return false;
      case Attempt::kNotOpened:
        break;
    }
  }
  // The UTF-16 byte-order mark may begin a ciphertext too: only now is it
  // UTF-16 text.
  if (isUtf16Text(start)) {
    if (verbose) std::fputs(utf16RefusalLine(name).c_str(), stderr);
    return false;
  }
  // A trailer that does not open here tells more than the password can.
  if (const std::optional<FileRefusal> refusal = keyBlockRefusal(keys, file)) return refuse(*refusal);
  return refuse(diagnoseUnopened(
      keys, size, [&](size_t from, size_t length, char* out) { return file.read(from, length, out); },
      {derivedKeyText(keys, candidates[0]), derivedKeyText(keys, candidates[1])}));
}

bool decipherAndValidate(const ExamKeys& keys, std::string& out, const std::string& name, const std::string& password,
                         bool unshift, bool verbose, DecipherOutcome* outcome) {
  class Collected : public DecipheredTextSink {
   public:
    void begin(size_t size) override {
      text.clear();
      text.reserve(size);
    }
    void append(std::string_view piece) override { text.append(piece); }
    std::string text;
  } collected;
  if (!decipherAndValidate(keys, collected, name, password, unshift, verbose, outcome)) return false;
  out = std::move(collected.text);
  return true;
}

QuestionTextSource readQuestionText(const ExamKeys& keys, std::string& bytes, const std::string& password,
                                    FileRefusal* refusal) {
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
  if (source == QuestionTextSource::kNotOpened) {
    // A trailer that does not open here: never read as the end of the text.
    std::optional<FileRefusal> refused = keyBlockRefusal(keys, tailOf(bytes), bytes.size());
    std::optional<size_t> damaged;
    if (!refused && decipherQuestionText(keys, bytes, password, true, false, &damaged))
      source = QuestionTextSource::kDirectKey;
    if (!refused && !damaged && source == QuestionTextSource::kNotOpened &&
        decipherQuestionText(keys, bytes, derivedKeyText(keys, password), true, true, &damaged))
      source = QuestionTextSource::kDerivedKey;
    if (damaged) refused = FileRefusal{FileFault::kDamaged, *damaged};
    if (source == QuestionTextSource::kNotOpened && refusal)
      *refusal = refused ? *refused : diagnoseUnopened(keys, bytes, runKeyTexts(keys, password));
  }
  // Editors may start a UTF-8 file with a byte-order mark; before "[CONFIG]"
  // it would hide the block.
  if (source != QuestionTextSource::kNotOpened) dropUtf8ByteOrderMark(bytes);
  return source;
}

std::optional<QuestionTextSource> loadQuestionFileContent(const ExamInUse& exam, std::string& text,
                                                          std::string* said) {
  const ExamInUse& files = exam;
  std::string line;
  const auto fail = [&]() -> std::optional<QuestionTextSource> {
    std::fputs(line.c_str(), stderr);
    if (said) *said = line;
    text.clear();
    return std::nullopt;
  };
  std::string whyUnreadable;
  text = readFileBuffer(files.currentFile, &whyUnreadable);
  if (!whyUnreadable.empty()) {
    line = unreadableFileLine(files.currentFile, whyUnreadable) + "\n";
    return fail();
  }
  if (text.empty()) {
    line = invalidFileLine(files.currentFile, "...\n");
    return fail();
  }
  FileRefusal refusal;
  const QuestionTextSource source = readQuestionText(files, text, files.currentPassword, &refusal);
  switch (source) {
    case QuestionTextSource::kNotOpened:
      // Notes or a [CONFIG] block alone: no password would open questions.
      if (plainTextWithoutQuestion(text)) {
        line = "The file provided (" + escapeControlCharacters(files.currentFile) + ") holds no question ([Q])...\n";
        return fail();
      }
      if (isUtf16Text(text)) {
        line = utf16RefusalLine(files.currentFile);
        return fail();
      }
      line = refusalLine(files, files.currentFile, refusal, files.currentPassword != files.defaultPassword);
      return fail();
    case QuestionTextSource::kPlain:
    case QuestionTextSource::kDerivedKey:
    case QuestionTextSource::kShifted:
    case QuestionTextSource::kDirectKey:
      return source;
  }
  return std::nullopt;
}

}  // namespace qm
