#include "security/file_refusal.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "security/aes_blocks.h"
#include "security/byte_view.h"
#include "security/cipher.h"
#include "security/enciphered_files.h"
#include "security/independent_trailer.h"
#include "security/password_hashes.h"
#include "security/question_text_judge.h"
#include "security/text_damage.h"
#include "util/control_characters.h"
#include "util/utf8.h"

namespace qm {

namespace {

// As much of a file's start as tells a right key from a wrong one.
constexpr size_t kHeadBytes = 4096;
// The largest file whose line ends are undone to see whether that opens it.
constexpr size_t kMaxLineEndsUndone = size_t{64} << 20;
constexpr size_t kPiece = size_t{1} << 20;

const unsigned char* keyOf(const std::string& keyText) {
  return reinterpret_cast<const unsigned char*>(keyText.data());
}

// Whether the first blocks of `cipher` deciphered under `keyText` read as
// text, block by block: at least half of them, and one at the least.
bool readsAsText(std::string_view cipher, const std::string& keyText) {
  std::string plain(cipher.substr(0, std::min(cipher.size(), kHeadBytes) / kAesBlockSize * kAesBlockSize));
  if (plain.empty() || keyText.size() < kAesKeySize ||
      !aesEcbDecrypt(keyOf(keyText), bytesOf(plain.data()), plain.size(), bytesOf(plain.data())))
    return false;
  unshiftBytes(plain);
  TextDamageCheck check;
  check.feed(plain);
  check.damagedAt();
  return check.textBlocks() >= 1 && 2 * check.textBlocks() >= check.blocks();
}

// The start of a file that reads as text, or random bytes: cut before a
// character that the end of `head` cut short.
bool headReadsAsText(std::string head) {
  for (size_t back = 1; back <= 3 && back <= head.size(); ++back) {
    const auto byte = static_cast<unsigned char>(head[head.size() - back]);
    if (isUtf8Continuation(byte)) continue;
    if (utf8LeadLength(byte) > back) head.resize(head.size() - back);
    break;
  }
  if (head.find('\0') == std::string::npos && !textDamagedAt(head)) return true;
  // Text with a stray byte or two: most of its blocks read as text.
  TextDamageCheck check;
  check.feed(head);
  check.damagedAt();
  return check.blocks() >= 2 && 2 * check.textBlocks() > check.blocks();
}

// The bytes with every CR LF turned back into LF, when they hold any and are
// not too large to be held; nothing otherwise.
std::optional<std::string> lineEndsUndone(size_t size, const FileBytes& read) {
  if (size > kMaxLineEndsUndone) return std::nullopt;
  std::string bytes(size, '\0');
  if (!read(0, size, bytes.data()) || bytes.find("\r\n") == std::string::npos) return std::nullopt;
  size_t out = 0;
  for (size_t i = 0; i < size; ++i)
    if (!(bytes[i] == '\r' && i + 1 < size && bytes[i + 1] == '\n')) bytes[out++] = bytes[i];
  bytes.resize(out);
  return bytes;
}

// Whether the bytes, their line ends undone, open under one of the keys:
// whole blocks, text at their start and the framing at their end.
bool opensWithLineEndsUndone(size_t size, const FileBytes& read, const std::vector<std::string>& keyTexts) {
  std::optional<std::string> undone = lineEndsUndone(size, read);
  if (!undone || undone->empty() || undone->size() % kAesBlockSize != 0) return false;
  for (const std::string& keyText : keyTexts) {
    if (!readsAsText(*undone, keyText)) continue;
    std::string last = undone->substr(undone->size() - std::min(undone->size(), 2 * kAesBlockSize));
    if (aesEcbDecrypt(keyOf(keyText), bytesOf(last.data()), last.size(), bytesOf(last.data())) &&
        framingTailLength(last) != 0)
      return true;
  }
  return false;
}

// The file deciphered under the right key, `end` bytes of it (a trailer
// left out): damaged, cut short, or sound but without a question.
FileRefusal judgeUnderKey(size_t end, const FileBytes& read, const std::string& keyText) {
  std::string last(std::min(end, 2 * kAesBlockSize), '\0');
  const bool lastRead = read(end - last.size(), last.size(), last.data()) &&
                        aesEcbDecrypt(keyOf(keyText), bytesOf(last.data()), last.size(), bytesOf(last.data()));
  const size_t framing = lastRead ? framingTailLength(last) : 0;
  const size_t textEnd = end - framing;
  TextDamageCheck check;
  std::string piece(std::min(kPiece, end), '\0');
  for (size_t from = 0; from < textEnd; from += piece.size()) {
    const size_t length = std::min(piece.size(), end - from);
    if (!read(from, length, piece.data()) ||
        !aesEcbDecrypt(keyOf(keyText), bytesOf(piece.data()), length, bytesOf(piece.data())))
      return {FileFault::kWrongPassword};
    unshiftBytes(piece.data(), length);
    check.feed(std::string_view(piece.data(), std::min(length, textEnd - from)));
  }
  if (const std::optional<size_t> at = check.damagedAt()) return {FileFault::kDamaged, *at};
  return {framing == 0 ? FileFault::kCutShort : FileFault::kNoQuestion};
}

}  // namespace

FileRefusal diagnoseUnopened(const ExamKeys& keys, size_t size, const FileBytes& read,
                             const std::vector<std::string>& keyTexts) {
  if (size == 0) return {FileFault::kNotEnciphered};
  std::string head(std::min(size, kHeadBytes), '\0');
  if (!read(0, head.size(), head.data())) return {FileFault::kWrongPassword};
  // Enciphered bytes, whole or cut, practically never read as text.
  if (headReadsAsText(head)) return {FileFault::kNotEnciphered};

  if (size % kAesBlockSize == 0 && size > kIndependentTrailerSize) {
    std::string tail(kIndependentTrailerSize, '\0');
    if (read(size - tail.size(), tail.size(), tail.data())) {
      switch (keyBlockState(keys, tail, size)) {
        case KeyBlockState::kOtherSettings: return {FileFault::kOtherSettingsIndependent};
        case KeyBlockState::kDamaged: return {FileFault::kDamaged, size - tail.size()};
        case KeyBlockState::kOpens:
        case KeyBlockState::kNone: break;
      }
    }
  }
  if (opensWithLineEndsUndone(size, read, keyTexts)) return {FileFault::kLineEndsConverted};
  if (size % kAesBlockSize != 0) return {FileFault::kNotWholeBlocks};

  for (const std::string& keyText : keyTexts) {
    if (!readsAsText(head, keyText)) continue;
    // A trailer that opens here is no part of the text.
    std::string tail(std::min(size, kIndependentTrailerSize), '\0');
    const bool trailer = read(size - tail.size(), tail.size(), tail.data()) &&
                         keyBlockState(keys, tail, size) == KeyBlockState::kOpens;
    return judgeUnderKey(trailer ? size - kIndependentTrailerSize : size, read, keyText);
  }
  return {FileFault::kWrongPassword};
}

FileRefusal diagnoseUnopened(const ExamKeys& keys, const std::string& bytes, const std::vector<std::string>& keyTexts) {
  return diagnoseUnopened(
      keys, bytes.size(),
      [&](size_t from, size_t length, char* out) {
        if (from > bytes.size() || length > bytes.size() - from) return false;
        std::memcpy(out, bytes.data() + from, length);
        return true;
      },
      keyTexts);
}

std::string refusalLine(const ExamKeys& keys, const std::string& name, const FileRefusal& refusal,
                        bool passwordGiven) {
  const std::string file = "The file provided (" + escapeControlCharacters(name) + ") ";
  const std::string settings = escapeControlCharacters(keys.settingsFile);
  switch (refusal.fault) {
    case FileFault::kNotEnciphered:
      return file + "isn't an encrypted file...\n";
    case FileFault::kNotWholeBlocks:
      return file + "is cut short or was changed on the way: an encrypted file is made of whole blocks of 16 bytes" +
             " (copy it again)...\n";
    case FileFault::kLineEndsConverted:
      return file + "had its line ends changed on the way (LF into CR LF), as a copy in text mode does: copy it " +
             "again as a binary file...\n";
    case FileFault::kCutShort:
      return file + "is cut short: its end is missing (copy it again)...\n";
    case FileFault::kDamaged:
      return file + "is damaged at byte " + std::to_string(refusal.at) + " (copy it again)...\n";
    case FileFault::kNoQuestion:
      return file + "holds no question ([Q])...\n";
    case FileFault::kOtherSettingsIndependent:
      return file + "was made password-independent under other installation settings than " + settings + "...\n";
    case FileFault::kWrongPassword:
      return file + (passwordGiven ? "doesn't open: the password is wrong" : "doesn't open: it needs its password (--password)") +
             ", or the file was made with other installation settings than " + settings + "...\n";
  }
  return {};
}

std::vector<std::string> runKeyTexts(const ExamKeys& keys, const std::string& password) {
  std::vector<std::string> texts;
  if (password.size() >= kAesKeySize) texts.push_back(password);
  texts.push_back(derivedKeyText(keys, password));
  return texts;
}

}  // namespace qm
