#include "security/question_text_encipher.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "security/aes_blocks.h"
#include "security/byte_view.h"
#include "security/cipher.h"
#include "security/enciphered_files.h"
#include "security/independent_trailer.h"
#include "security/password_hashes.h"
#include "security/question_text_judge.h"
#include "security/text_damage.h"
#include "util/text_encoding.h"

namespace qm {

namespace {

// Whether `read` is `text` as a run reads it back: through the byte shift and
// back (0xFF returns as 0x00), without a UTF-8 byte-order mark.
bool readsBackAs(std::string_view read, std::string_view text) {
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  if (read.size() != text.size()) return false;
  auto [r, t] = std::mismatch(read.begin(), read.end(), text.begin());
  while (r != read.end()) {
    if (*r != '\0' || static_cast<unsigned char>(*t) != 0xFF) return false;
    std::tie(r, t) = std::mismatch(r + 1, read.end(), t + 1);
  }
  return true;
}

// The text with `added` line breaks at `place`.
class WithLineBreaks : public QuestionTextPieces {
 public:
  WithLineBreaks(QuestionTextPieces& text, size_t place, size_t added) : text_(text), place_(place), added_(added) {}
  size_t size() const override { return text_.size() + added_; }
  bool read(size_t from, size_t length, char* out) override {
    const size_t before = from < place_ ? std::min(length, place_ - from) : 0;
    if (before > 0 && !text_.read(from, before, out)) return false;
    const size_t end = from + length, breaksEnd = place_ + added_;
    const size_t breaks = end > place_ && from + before < breaksEnd ? std::min(end, breaksEnd) - (from + before) : 0;
    std::memset(out + before, '\n', breaks);
    const size_t done = before + breaks;
    return done == length || text_.read(from + done - added_, length - done, out + done);
  }

 private:
  QuestionTextPieces& text_;
  size_t place_, added_;
};

// Where a text can end at the earliest in a file of `size` bytes: before its
// framing (2 to 17 bytes) at the end of the file, or before the framing and
// a trailer's 128 bytes. A key that deciphers a 0x00 byte before that opens
// no file, whatever the rest holds: a text holds no 0x00 byte.
size_t earliestTextEnd(size_t size) {
  return size > kIndependentTrailerSize + 17 ? size - kIndependentTrailerSize - 17 : 0;
}

// Whether a run reads the file being written back as the text, settled piece
// by piece as it is written, where that can be. A run (questionTextOfRun)
// takes a trailer's start hash as its password, then tries the file as plain
// text (no 0x00 byte), then the password as a key, then its derived key. The
// file reads back as the text when:
// - it is not taken for plain text: it holds a 0x00 byte, or starts with a
//   UTF-16 byte-order mark, or holds "[Q]" neither as it is nor shifted;
// - its last 128 bytes are the trailer it was given, or none;
// - every key the run tries before the one the text is enciphered under fails:
//   it deciphers a 0x00 byte before any place where a text could end, or its
//   bytes end in no framing;
// - that key gives the framed text back, byte for byte; the text then holds
//   "[Q]" and no 0x00 byte (the shift makes none), so it opens;
// - in a password-independent file, the text's last byte is not one that the
//   cut of the trailer takes with the framing (0x7F, 0xFB).
// Anything else (a file that may be taken for plain text, a trailer where
// none was put, a key that might open the file) is left to a reading of the
// whole file.
class ReadBackCheck {
 public:
  enum class Verdict { kReadsBack, kDoesNot, kUnsettled };

  // `size` bytes in all: a text enciphered under `password`, then `trailer`,
  // to be read by a run given `runPassword`. `settleable` when the text holds
  // "[Q]"; `lastByte` is its last byte.
  // `scratch` holds `scratchSize` bytes, as many as the longest piece fed.
  // `keys` must outlive the check.
  ReadBackCheck(const ExamKeys& keys, size_t size, const std::string& password, const std::string& trailer,
                const std::string& runPassword, bool settleable, unsigned char lastByte, char* scratch,
                size_t scratchSize)
      : keys_(keys),
        size_(size),
        independent_(!trailer.empty()),
        trailerHash_(independent_ ? startHash(keys, password) : std::string()),
        settleable_(settleable),
        lastByte_(lastByte),
        scratch_(scratch),
        scratchSize_(scratchSize) {
    const std::string key = derivedKeyText(keys, password).substr(0, kAesKeySize);
    // The run's password: the trailer's start hash takes its place.
    const std::string given = independent_ ? trailerHash_ : runPassword;
    std::vector<Attempt> attempts;
    if (given.size() >= kAesKeySize) attempts.push_back({given.substr(0, kAesKeySize), false});
    attempts.push_back({derivedKeyText(keys, given).substr(0, kAesKeySize), true});
    for (Attempt& attempt : attempts) {
      if (attempt.key == key) {
        key_ = key;
        return;
      }
      earlierKeys_.push_back(std::move(attempt));
    }
  }

  // The next bytes written: enciphered `cipher`, and the framed text they
  // encipher (`framed`, before the shift is undone), none for the trailer.
  void feed(std::string_view cipher, std::string_view framed) {
    if (start_.size() < 2) start_.append(cipher.substr(0, 2 - start_.size()));
    if (plainTags_.firstZero() == std::string_view::npos) {
      plainTags_.feed(cipher);
      shiftedTags_.feed(cipher);
    }
    tail_.append(cipher.substr(cipher.size() - std::min(cipher.size(), kTail)));
    tail_.erase(0, tail_.size() - std::min(tail_.size(), kTail));
    for (Attempt& attempt : earlierKeys_) {
      // Such a key gives a 0x00 byte within the first few blocks.
      const size_t step = std::min<size_t>(4096, scratchSize_);
      for (size_t from = 0; attempt.firstZero == std::string_view::npos && from < cipher.size(); from += step) {
        const size_t length = std::min(step, cipher.size() - from);
        failed_ |= !aesEcbDecrypt(bytesOf(attempt.key), bytesOf(cipher) + from, length, bytesOf(scratch_));
        if (const void* zero = std::memchr(scratch_, 0, length))
          attempt.firstZero = fed_ + from + static_cast<size_t>(static_cast<const char*>(zero) - scratch_);
      }
    }
    if (!framed.empty() && !key_.empty()) {
      failed_ |= !aesEcbDecrypt(bytesOf(key_), bytesOf(cipher), cipher.size(), bytesOf(scratch_));
      differs_ |= std::memcmp(scratch_, framed.data(), framed.size()) != 0;
    }
    fed_ += cipher.size();
  }

  Verdict verdict() const {
    if (!settleable_ || key_.empty() || failed_ || differs_ || fed_ != size_ || mayBeTakenForPlainText())
      return Verdict::kUnsettled;
    const std::string_view tail =
        size_ > kIndependentTrailerSize + kAesBlockSize
            ? std::string_view(tail_).substr(tail_.size() - kIndependentTrailerSize)
            : std::string_view();
    // The marker where a trailer would begin: older programs take the file
    // for password-independent, whatever follows it.
    if (!independent_ && markerOpensIn(keys_, tail)) return Verdict::kDoesNot;
    if (startHashInTrailer(keys_, tail) != trailerHash_) return Verdict::kUnsettled;
    for (const Attempt& attempt : earlierKeys_)
      if (attempt.firstZero >= earliestTextEnd(size_) && endsInFraming(attempt)) return Verdict::kUnsettled;
    return independent_ && (lastByte_ == 0x7F || lastByte_ == 0xFB) ? Verdict::kDoesNot : Verdict::kReadsBack;
  }

 private:
  struct Attempt {
    std::string key;
    bool acceptEmpty;
    size_t firstZero = std::string_view::npos;
  };
  // The file's last bytes: the trailer, and the two blocks before each place
  // where a text may end.
  static constexpr size_t kTail = kIndependentTrailerSize + 2 * kAesBlockSize;

  // Whether a run may read the file as plain text: it holds no 0x00 byte,
  // does not start with a UTF-16 byte-order mark, and holds "[Q]" as it is
  // or as the shift writes it. (Repeated blocks encipher alike, so a large
  // file may well hold no 0x00 byte.)
  bool mayBeTakenForPlainText() const {
    return plainTags_.firstZero() == std::string_view::npos && !startsWithUtf16ByteOrderMark(start_) &&
           (plainTags_.firstTagEnd() != std::string_view::npos ||
            shiftedTags_.firstTagEnd() != std::string_view::npos);
  }

  // Whether the file's bytes, deciphered under the attempt's key, end in
  // framing at one of the places where a text may end.
  bool endsInFraming(const Attempt& attempt) const {
    QuestionTextJudge judge(size_, true, attempt.acceptEmpty);
    const size_t tailStart = size_ - tail_.size();
    return judge.findEnds([&](size_t from, size_t length, unsigned char* out) {
      return from >= tailStart &&
             aesEcbDecrypt(bytesOf(attempt.key), bytesOf(tail_) + (from - tailStart), length, out);
    });
  }

  const ExamKeys& keys_;
  size_t size_;
  bool independent_;
  std::string trailerHash_;  // what the file's trailer must carry: empty without one
  bool settleable_;
  unsigned char lastByte_;
  std::string key_;  // the key the text is enciphered under, when the run tries it
  std::vector<Attempt> earlierKeys_;  // the keys the run tries before it
  char* scratch_;
  size_t scratchSize_;
  std::string start_, tail_;  // the file's first two bytes and its last ones
  // "[Q]" in the file, as it is and as the shift writes it, while it holds no 0x00 byte.
  TagAndZeroScan plainTags_{"[Q]"}, shiftedTags_{"\xDB\xD1\xDD"};
  size_t fed_ = 0;
  bool differs_ = false, failed_ = false;
};

enum class Try { kReadsBack, kDoesNot, kUnreadable, kNotWritten };

// Everything one try needs besides the text.
struct Encipherment {
  const ExamKeys* keys = nullptr;
  std::string password, runPassword, trailer, key;
  size_t pieceSize;
  std::unique_ptr<char[]> plain, cipher, scratch;  // a piece each
};

// The whole file read back as a run reads it, against the whole text; a file
// without a trailer must not hold the marker where one would begin, which
// older programs take for one.
Try readBackWhole(const ExamKeys& keys, QuestionTextPieces& text, const std::string& runPassword, bool independent,
                  CipherTextSink& out) {
  std::optional<std::string> bytes = out.written();
  if (!bytes) return Try::kNotWritten;
  if (!independent && bytes->size() > kIndependentTrailerSize + kAesBlockSize &&
      markerOpensIn(keys, std::string_view(*bytes).substr(bytes->size() - kIndependentTrailerSize)))
    return Try::kDoesNot;
  std::string whole(text.size(), '\0');
  if (!text.read(0, whole.size(), whole.data())) return Try::kUnreadable;
  const std::optional<std::string> read = questionTextOfRun(keys, std::move(*bytes), runPassword);
  return read && readsBackAs(*read, whole) ? Try::kReadsBack : Try::kDoesNot;
}

// Enciphers the text into `out` a piece at a time, and answers whether a run
// reads it back. `tags` and `damage`, when given, are fed the text (`damage`
// as a run reads it back: a byte 0xFF returns as 0x00); `settleable` when the
// text holds "[Q]", or may (the first try, which finds out).
Try encipherOnce(QuestionTextPieces& text, Encipherment& e, CipherTextSink& out, TagAndZeroScan* tags,
                 TextDamageCheck* damage, bool settleable) {
  const size_t size = text.size(), framed = framedLength(size);
  char last = 0;
  if (size > 0 && !text.read(size - 1, 1, &last)) return Try::kUnreadable;
  ReadBackCheck check(*e.keys, framed + e.trailer.size(), e.password, e.trailer, e.runPassword,
                      settleable && size > 0, static_cast<unsigned char>(last), e.scratch.get(), e.pieceSize);
  out.restart();
  for (size_t from = 0; from < framed; from += e.pieceSize) {
    const size_t length = std::min(e.pieceSize, framed - from);
    const size_t textLength = from < size ? std::min(length, size - from) : 0;
    char* plain = e.plain.get();
    if (!text.read(from, textLength, plain)) return Try::kUnreadable;
    if (tags) tags->feed(std::string_view(plain, textLength));
    if (damage) {
      std::string readBack(plain, textLength);
      std::replace(readBack.begin(), readBack.end(), '\xFF', '\0');
      damage->feed(readBack);
    }
    shiftBytes(plain, textLength);
    // The terminator, then 0x00 bytes up to the end of the last block.
    std::memset(plain + textLength, 0, length - textLength);
    if (from + textLength == size && textLength < length) plain[textLength] = '|';
    if (!aesEcbEncrypt(bytesOf(e.key), bytesOf(plain), length, bytesOf(e.cipher.get()))) return Try::kDoesNot;
    const std::string_view cipher(e.cipher.get(), length);
    out.append(cipher);
    check.feed(cipher, std::string_view(plain, length));
  }
  out.append(e.trailer);
  check.feed(e.trailer, {});
  switch (check.verdict()) {
    case ReadBackCheck::Verdict::kReadsBack: return Try::kReadsBack;
    case ReadBackCheck::Verdict::kDoesNot: return Try::kDoesNot;
    case ReadBackCheck::Verdict::kUnsettled: break;
  }
  return readBackWhole(*e.keys, text, e.runPassword, !e.trailer.empty(), out);
}

class WholeText : public QuestionTextPieces {
 public:
  explicit WholeText(std::string text) : text_(std::move(text)) {}
  size_t size() const override { return text_.size(); }
  bool read(size_t from, size_t length, char* out) override {
    std::memcpy(out, text_.data() + from, length);
    return true;
  }

 private:
  std::string text_;
};

}  // namespace

EncipherOutcome encipherQuestionText(const ExamKeys& keys, QuestionTextPieces& text, const std::string& password,
                                     bool independent, CipherTextSink& out, size_t pieceSize) {
  const size_t size = text.size();
  Encipherment e;
  e.keys = &keys;
  e.password = password;
  e.runPassword = independent ? keys.defaultPassword : password;
  e.trailer = independent ? independentTrailer(keys, password) : std::string();
  e.key = derivedKeyText(keys, password).substr(0, kAesKeySize);
  // Whole blocks, no more than the longest text needs.
  e.pieceSize = std::min(std::max(pieceSize / kAesBlockSize, size_t{1}) * kAesBlockSize,
                         framedLength(size + kMaxAddedLineBreaks));
  e.plain = std::make_unique_for_overwrite<char[]>(e.pieceSize);
  e.cipher = std::make_unique_for_overwrite<char[]>(e.pieceSize);
  e.scratch = std::make_unique_for_overwrite<char[]>(e.pieceSize);

  // The first try finds where line breaks may go: before the first "[Q]",
  // where no question has begun, so the tag scanner keeps nothing it reads
  // there (and a [CONFIG] block loses its line breaks when it is read). At
  // the end, a line break could become the text of the last tag (an empty
  // "[I]" would empty the information), so it goes there only after a last
  // byte that the cut of a trailer would take with the framing (0x7F, 0xFB),
  // which it keeps.
  char last = 0;
  if (size > 0 && !text.read(size - 1, 1, &last)) return EncipherOutcome::kUnreadable;
  const bool atEnd = last == '\x7F' || last == '\xFB';
  TagAndZeroScan tags("[Q]");
  TextDamageCheck damage;
  Try outcome = encipherOnce(text, e, out, &tags, &damage, true);
  const bool hasQuestion = tags.firstTagEnd() != std::string_view::npos;
  if (!hasQuestion && size > 0 && (outcome == Try::kReadsBack || outcome == Try::kDoesNot))
    return EncipherOutcome::kNoQuestion;
  // A run takes such a text for damage, however it is enciphered.
  if ((outcome == Try::kReadsBack || outcome == Try::kDoesNot) && damage.damagedAt())
    return EncipherOutcome::kNeverReadsBack;
  const size_t place = atEnd || !hasQuestion ? size : tags.firstTagEnd() - 3;
  for (size_t added = 1; outcome == Try::kDoesNot && added <= kMaxAddedLineBreaks; ++added) {
    WithLineBreaks more(text, place, added);
    outcome = encipherOnce(more, e, out, nullptr, nullptr, hasQuestion);
  }
  switch (outcome) {
    case Try::kReadsBack: return EncipherOutcome::kWritten;
    case Try::kDoesNot: return EncipherOutcome::kNeverReadsBack;
    case Try::kUnreadable: return EncipherOutcome::kUnreadable;
    case Try::kNotWritten: return EncipherOutcome::kNotWritten;
  }
  return EncipherOutcome::kNeverReadsBack;
}

std::optional<std::string> encipherQuestionText(const ExamKeys& keys, std::string text, const std::string& password,
                                                bool independent, size_t pieceSize) {
  WholeText whole(std::move(text));
  CipherTextString sink;
  if (encipherQuestionText(keys, whole, password, independent, sink, pieceSize) != EncipherOutcome::kWritten)
    return std::nullopt;
  return std::move(sink.bytes);
}

}  // namespace qm
