// Shared set-up of the exam screens' tests: each starts from the program's
// first settings, with no [CONFIG] entries, and puts them back afterwards
// (the screens' own state lives in the test window's loop); and the turns
// the screens are given.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/settings.h"
#include "questions/config_section.h"
#include "session/exam_engine.h"

namespace qmtest {

class GuiExamTest : public ::testing::Test {
 protected:
  void SetUp() override { qm::initGlobalState(); }
  void TearDown() override { qm::initGlobalState(); }
};

/// Makes the window show `turn`'s question as `shownText`, which ends in the
/// blank the window puts after a question's text.
inline void showText(qm::ExamTurn& turn, const std::string& shownText) {
  EXPECT_TRUE(shownText.ends_with(' ')) << shownText;
  turn.question->text = shownText.substr(0, shownText.size() - 1);
}

/// A turn whose question the window shows as `shownText` (see showText),
/// with `options` in that order (the first one right) and its information
/// shown, as a practice run shows it.
inline qm::ExamTurn shownTurn(const std::string& shownText, const std::vector<std::string>& options = {}) {
  qm::ExamTurn turn;
  turn.question = std::make_shared<qm::Obj_Block>();
  showText(turn, shownText);
  turn.options.texts = options;
  for (size_t i = 0; i < options.size(); ++i) turn.options.right.push_back(i == 0);
  turn.infoShown = turn.linkShown = true;
  return turn;
}

}  // namespace qmtest
