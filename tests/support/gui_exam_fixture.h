// Shared set-up of the exam screens' tests: each starts from the program's
// first settings, with no [CONFIG] entries and the screens' own state fresh,
// and puts them back afterwards.
#pragma once

#include <gtest/gtest.h>

#include "config/settings.h"
#include "gui/exam/gui_exam_state.h"
#include "questions/config_section.h"

namespace qmtest {

class GuiExamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::initGlobalState();
    qm::loadedConfig().clear();
    qm::resetGuiExamStateForTests();
  }
  void TearDown() override {
    qm::resetGuiExamStateForTests();
    qm::initGlobalState();
  }
};

}  // namespace qmtest
