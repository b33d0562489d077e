#include "questions/question_parser.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <iterator>
#include <memory>

#include "config/settings.h"
#include "questions/left_out_questions.h"
#include "questions/question_list.h"
#include "util/accents.h"
#include "util/float_range.h"
#include "util/load_memory.h"
#include "util/text.h"
#include "util/unicode_spaces.h"

namespace qm {

namespace {

// In graphical mode the loading trace stops with the 27th "[Q]".
constexpr int64_t kGuiTraceQuestions = 26;

constexpr std::string_view kAlternativeSeparator = "[||]";
constexpr std::string_view kClosingTag = "[E]";

TagKind tagOf(std::string_view word);

// A bracketed word that is a tag once its accents are folded ("[Ê]") is that
// tag, whether the texts are kept folded or as written: the questions are the
// same either way.
TagKind foldedTagOf(std::string_view word) {
  const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
  if (word.size() <= 3 || std::all_of(word.begin(), word.end(), ascii)) return kNoTag;
  std::string folded(word);
  stripAccents(folded);
  return folded.size() == 3 ? tagOf(folded) : kNoTag;
}

TagKind tagOf(std::string_view word) {
  if (word.size() != 3) return foldedTagOf(word);
  if (word[0] != '[' || word[2] != ']') return kNoTag;
  switch (word[1]) {
    case 'S': return kSectionTag;
    case 'Q': return kQuestionTag;
    case '1': return kRightTag;
    case '0': return kWrongTag;
    case 'W': return kWrittenTag;
    case 'I': return kInfoTag;
    case 'L': return kLinkTag;
    case 'T': return kTextTTag;
    case 'D': return kTextDTag;
    case 'F': return kImageTag;
    case 'P': return kPointsTag;
    case 'E': return kEndTag;
    case 'A': return kAuthorTag;
    default: return kNoTag;
  }
}

std::string_view trimmed(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && isAsciiSpace(text[begin])) ++begin;
  while (end > begin && isAsciiSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// An alternative of a written answer loses the Unicode spaces at its ends
// too: the typed line it is matched with loses them as blanks.
std::string_view trimmedAnswer(std::string_view text) { return trimSpaces(text, " \t\n\v\f\r"); }

// appendWrittenAnswerLines with the room for one line's alternatives kept by
// the caller from one call to the next.
void appendAnswerLines(std::vector<std::vector<std::string>>& lines, std::string_view text,
                       std::vector<std::string_view>& pieces) {
  if (trimmedAnswer(text).empty()) return;
  // Room for the whole text at once, so that an answer of many lines costs one
  // allocation; the room at least doubles, so that a question of many "[W]"
  // tags does not copy its lines again for each of them.
  const size_t needed = lines.size() + static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  if (needed > lines.capacity()) lines.reserve(std::max(needed, 2 * lines.capacity()));
  size_t lineStart = 0;
  while (true) {
    const size_t lineEnd = text.find('\n', lineStart);
    const std::string_view line =
        text.substr(lineStart, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - lineStart);
    pieces.clear();
    size_t pieceStart = 0;
    while (true) {
      const size_t pieceEnd = line.find(kAlternativeSeparator, pieceStart);
      const std::string_view piece = trimmedAnswer(line.substr(
          pieceStart, pieceEnd == std::string_view::npos ? std::string_view::npos : pieceEnd - pieceStart));
      if (!piece.empty()) pieces.push_back(piece);
      if (pieceEnd == std::string_view::npos) break;
      pieceStart = pieceEnd + kAlternativeSeparator.size();
    }
    lines.emplace_back(pieces.begin(), pieces.end());
    if (lineEnd == std::string_view::npos) break;
    lineStart = lineEnd + 1;
  }
}

// The line-break bytes are the only ones the fast paths below need to stop at
// besides the brackets.
enum ByteClass : uint8_t { kPlain, kOpen, kClose, kLineBreak };

constexpr std::array<uint8_t, 256> makeByteClasses() {
  std::array<uint8_t, 256> classes{};
  classes['['] = kOpen;
  classes[']'] = kClose;
  classes['\r'] = kLineBreak;
  classes['\n'] = kLineBreak;
  return classes;
}
constexpr std::array<uint8_t, 256> kByteClasses = makeByteClasses();

// The "[Q]" tags the scanner would meet in `text`, read from outside a tag: a
// "[" met inside a bracketed word is part of it, so "[x[Q]" is no tag.
int64_t questionTagsFrom(std::string_view text) {
  int64_t tags = 0;
  bool inside = false;
  for (size_t i = text.find_first_of("[]"); i != std::string_view::npos; i = text.find_first_of("[]", i + 1)) {
    if (text[i] == ']') {
      inside = false;
    } else {
      if (!inside && text.substr(i, 3) == "[Q]") ++tags;
      inside = true;
    }
  }
  return tags;
}

class TagScanner {
 public:
  TagScanner(const ParseOptions& options, ParsedQuestions& parsed)
      : intro_(parsed.trace), parsed_(parsed), options_(options) {}

  /// Reads the first `length` bytes of `text`, which runs on to the end of
  /// the question text; false once the scan has ended (a question beyond
  /// stopAt), when the "[Q]" tags in the rest of `text` are counted instead.
  bool feed(std::string_view text, size_t length) {
    const char* bytes = text.data();
    const size_t n = length;
    size_t i = 0;
    while (i < n && !ended_) {
      switch (kByteClasses[static_cast<uint8_t>(bytes[i])]) {
        case kOpen:
          buffer_ += '[';
          inside_ = true;
          ++i;
          continue;
        case kClose: {
          buffer_ += ']';
          ++i;
          const TagKind kind = tagOf(buffer_);
          if (kind == kNoTag) {
            collected_ += buffer_;
            buffer_.clear();
            inside_ = false;
          } else {
            handleTag(kind);
            if (ended_) questionTags_ += questionTagsFrom(text.substr(i));
          }
          continue;
        }
        default:
          break;
      }
      // A run of ordinary bytes, appended at once.
      size_t end = i;
      if (inside_) {
        while (end < n && !isBracket(bytes[end])) ++end;
        buffer_.append(bytes + i, end - i);
      } else if (dropsLineBreaks()) {
        while (end < n && kByteClasses[static_cast<uint8_t>(bytes[end])] == kPlain) ++end;
        collected_.append(bytes + i, end - i);
        while (end < n && kByteClasses[static_cast<uint8_t>(bytes[end])] == kLineBreak) ++end;
      } else {
        while (end < n && !isBracket(bytes[end])) ++end;
        collected_.append(bytes + i, end - i);
      }
      i = end;
    }
    return !ended_;
  }

  /// Hands the last question its options; called once the text is read.
  void finish() { flushOptions(); }

  /// Reads the closing "[E]" that follows every text. A "[" left open before
  /// it would swallow it, and the last tag's text with it; up to there the open
  /// word is plain text instead. Whatever a tag buffer then still holds is
  /// dropped.
  void close() {
    if (ended_) return;
    if (inside_) {
      collected_ += buffer_;
      buffer_.clear();
      inside_ = false;
    }
    feed(kClosingTag, kClosingTag.size());
  }

  /// The "[Q]" tags the scan met, those after stopAt included.
  int64_t questionTags() const { return questionTags_; }

 private:
  static bool isBracket(char c) { return c == '[' || c == ']'; }

  // The tag in the buffer as the trace shows it: "[Ê]" as "[E]".
  std::string foldedTagText() const {
    std::string text = buffer_;
    stripAccents(text);
    return text;
  }

  // The lines of an option are joined with nothing between.
  bool dropsLineBreaks() const { return previous_ == kRightTag || previous_ == kWrongTag; }

  // A question beyond stopAt ends the scan.
  void handleTag(TagKind kind) {
    if (!options_.inWindow || questionCounter_ <= kGuiTraceQuestions) {
      if (kind == kRightTag || kind == kWrongTag || kind == kWrittenTag)
        intro_ += "[0]";
      else if (buffer_.size() == 3)
        intro_ += buffer_;
      else
        intro_ += foldedTagText();
    }
    if (previous_ != kNoTag && !collected_.empty()) commit(kind);
    if (kind == kQuestionTag) {
      flushOptions();
      ++questionCounter_;
      ++questionTags_;
      if (questionCounter_ > options_.stopAt) {
        ended_ = true;
        return;
      }
      if (questionCounter_ >= options_.startAt) {
        current_ = std::make_shared<Obj_Block>();
        parsed_.questions.push_back(current_);
      }
    }
    if (current_) {
      if (kind == kWrittenTag) {
        current_->hasWritten = true;
        if (!options_.mentalMode) current_->checkWritten = true;
      } else if (kind == kPointsTag) {
        current_->points = 0;
        current_->pointsGiven = false;
      } else if (kind == kImageTag) {
        // An "[F]" without a text names no image.
        current_->image.clear();
      }
    }
    collected_.clear();
    buffer_.clear();
    inside_ = false;
    previous_ = kind;
  }

  // Stores the collected text of the previous tag in the current question.
  void commit(TagKind incoming) {
    // [T] and [D] hold the teacher's own notes: nothing keeps them.
    if (previous_ == kTextTTag || previous_ == kTextDTag) return;
    std::string& text = collected_;
    // Line ends of either style, so that a file saved with CRLF line ends reads
    // as the same questions (a written answer gains no empty last line).
    if (incoming != kWrittenTag)
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!current_) {
      // The section and the author name the exam, not the question they
      // follow: one that the range leaves out still gives them. Before the
      // first question they name nothing.
      if (questionCounter_ > 0 && (previous_ == kSectionTag || previous_ == kAuthorTag)) {
        if (options_.foldAccents) stripAccents(text);
        keepExamText(trimmed(text));
      }
      return;
    }
    // Accents are folded in what is compared and shown, not in what names a
    // file or an address.
    if (options_.foldAccents && previous_ != kImageTag && previous_ != kLinkTag) stripAccents(text);
    Obj_Block& question = *current_;
    if (previous_ == kWrittenTag) {
      appendAnswerLines(question.writtenAnswers, text, pieces_);
      return;
    }
    const std::string_view value = trimmed(text);
    switch (previous_) {
      case kSectionTag:
        keepExamText(value);
        break;
      case kQuestionTag: question.text = value; break;
      // An option of blanks only is no option: there would be nothing to
      // show or choose.
      case kRightTag:
        if (value.empty()) break;
        rightOptions_.emplace_back(value);
        rightInFileOrder_.push_back(true);
        break;
      case kWrongTag:
        if (value.empty()) break;
        wrongOptions_.emplace_back(value);
        rightInFileOrder_.push_back(false);
        break;
      case kInfoTag: question.info = value; break;
      case kLinkTag: question.link = value; break;
      case kImageTag: question.image = value; break;
      case kPointsTag: {
        const std::optional<float> points = readPointsText(value);
        question.pointsGiven = points && *points >= 0;
        question.points = points.value_or(0);
        break;
      }
      case kAuthorTag: keepExamText(value); break;
      default: break;
    }
  }

  // The text of an "[S]" or "[A]" just read, where the whole exam reads it.
  void keepExamText(std::string_view value) {
    if (previous_ == kSectionTag) parsed_.sectionTitle = std::string(value);
    if (previous_ == kAuthorTag) parsed_.examAuthor = std::string(value);
  }

  // The current question's options are gathered here and handed over once
  // the question ends, so that its lists take one block of the exact size.
  void flushOptions() {
    if (!current_) return;
    moveInto(current_->rightOptions, rightOptions_);
    moveInto(current_->wrongOptions, wrongOptions_);
    if (rightInFileOrder_.empty()) return;
    current_->rightInFileOrder = RightFlags(rightInFileOrder_);
    rightInFileOrder_.clear();
  }

  static void moveInto(std::vector<std::string>& to, std::vector<std::string>& from) {
    if (from.empty()) return;
    to.reserve(to.size() + from.size());
    std::move(from.begin(), from.end(), std::back_inserter(to));
    from.clear();
  }

  std::string buffer_;  // the bracketed word being read
  std::string& intro_;
  ParsedQuestions& parsed_;
  const ParseOptions options_;
  bool inside_ = false;
  bool ended_ = false;
  std::string collected_;
  std::vector<std::string_view> pieces_;  // of one written-answer line
  std::vector<std::string> rightOptions_, wrongOptions_;
  std::vector<bool> rightInFileOrder_;
  TagKind previous_ = kNoTag;
  int64_t questionCounter_ = 0;
  int64_t questionTags_ = 0;
  std::shared_ptr<Obj_Block> current_;
};

// Questions that ask something and were given no points of their own share
// what the others left of 100, and nothing when the others took 100 or more,
// so that a right answer never lowers the grade. A question that asks
// nothing (an information page, or one without a text, which is never asked)
// is worth nothing, whatever its "[P]": a perfect run scores 100%.
struct PointsShare {
  double given = 0;        // the points the questions gave themselves
  bool sharedOut = false;  // some question took a share
};

bool asksSomething(const Obj_Block& question) { return !question.text.empty() && !isInformationPage(question); }

PointsShare shareOutPoints(QuestionList& questions) {
  PointsShare result;
  int64_t asking = 0, withPoints = 0;
  for (const auto& question : questions) {
    if (!asksSomething(*question)) {
      question->points = 0;
      continue;
    }
    ++asking;
    if (question->pointsGiven) {
      ++withPoints;
      result.given += question->points;
    }
  }
  if (asking == withPoints) return result;
  result.sharedOut = true;
  // Points near the float limit can leave a rest beyond it; it stays finite.
  const float rest = clampToFloat(100.0 - result.given);
  const float share = std::max(0.0f, rest / static_cast<float>(asking - withPoints));
  for (const auto& question : questions)
    if (asksSomething(*question) && !question->pointsGiven) question->points = share;
  return result;
}

// One line after the "Quizz: " line when the points go beyond the whole exam.
std::string pointsBeyondTheWholeLine(const PointsShare& share) {
  if (!(share.given > 100)) return {};
  std::string line = "Attention!!! The points of the questions add up to " + formatDecimal(share.given, 2) +
                     "%, more than 100%";
  line += share.sharedOut ? ", so the questions without points are worth 0%...\n" : "...\n";
  return line;
}

}  // namespace

ParseOptions withRunSettings(ParseOptions options, const RunSettings& run) {
  options.startAt = run.startAt;
  options.stopAt = run.stopAt;
  options.inWindow = runsInWindow(run);
  options.mentalMode = run.mentalMode;
  return options;
}

void appendWrittenAnswerLines(std::vector<std::vector<std::string>>& lines, std::string_view text) {
  std::vector<std::string_view> pieces;
  appendAnswerLines(lines, text, pieces);
}

std::optional<float> readPointsText(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const bool startsWithNumber =
      i < text.size() && (isAsciiDigit(text[i]) || (text[i] == '.' && i + 1 < text.size() && isAsciiDigit(text[i + 1])));
  if (!startsWithNumber) return std::nullopt;
  double value = 0;
  if (std::from_chars(text.data() + i, text.data() + text.size(), value).ec != std::errc() || value > FLT_MAX)
    return std::nullopt;
  return static_cast<float>(negative ? -value : value);
}

namespace {

// One line after the "Quizz: " line when the default stop left questions out:
// a teacher who chose a stop knows it.
std::string defaultStopLine(int64_t questionTags, int64_t stop) {
  if (stop != RunSettings{}.stopAt) return {};
  return questionsLeftOutLine(questionTags, 1, stop);
}

// The points shared out and the lines that close the loading trace, once the
// scan is over.
void finishReading(ParsedQuestions& parsed, int64_t questionTags, const ParseOptions& options) {
  const PointsShare share = parsed.questions.empty() ? PointsShare{} : shareOutPoints(parsed.questions);
  std::string& intro = parsed.trace;
  intro += "\n\nQuizz: ";
  if (parsed.sectionTitle) intro += *parsed.sectionTitle;
  intro += std::to_string(parsed.kept());
  intro += " questions loaded!\n";
  intro += pointsBeyondTheWholeLine(share);
  intro += defaultStopLine(questionTags, options.stopAt);
}

}  // namespace

ParsedQuestions readQuestions(std::string_view text, const ParseOptions& options) {
  ParsedQuestions parsed;
  TagScanner scanner(options, parsed);
  const std::string_view body = text.ends_with(kClosingTag) ? text.substr(0, text.size() - kClosingTag.size()) : text;
  if (scanner.feed(body, body.size()) && body.size() < text.size()) scanner.close();
  scanner.finish();
  finishReading(parsed, scanner.questionTags(), options);
  return parsed;
}

ParsedQuestions readQuestionsOnce(std::string&& text, const ParseOptions& options, size_t expectedQuestions) {
  // The records of a question take about twice its text and more.
  reserveHeapForLoad(3 * text.size());
  ParsedQuestions parsed;
  parsed.questions.reserve(expectedQuestions);
  TagScanner scanner(options, parsed);
  // The scanner keeps its own copy of what it still needs, so each part read
  // can go at once.
  constexpr size_t kPart = size_t{512} << 10;
  char* const data = text.data();
  bool reading = true;
  for (size_t at = 0; at < text.size() && reading; at += kPart) {
    const size_t part = std::min(kPart, text.size() - at);
    reading = scanner.feed(std::string_view(data + at, text.size() - at), part);
    releaseReadMemory(data, text.size(), at + part);
  }
  if (reading) scanner.close();
  scanner.finish();
  std::string().swap(text);
  finishReading(parsed, scanner.questionTags(), options);
  return parsed;
}

int64_t countQuestionTags(std::string_view text) {
  int64_t tags = 0;
  for (size_t at = text.find("[Q]"); at != std::string_view::npos; at = text.find("[Q]", at + 3)) ++tags;
  return tags;
}

}  // namespace qm
