#include "session/question_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qm {
namespace {

std::shared_ptr<Obj_Block> question(const std::string& text) {
  auto q = std::make_shared<Obj_Block>();
  q->text = text;
  return q;
}

// The texts asked, "|" where a pass over the questions that came back begins;
// `again` names those that come back each time they are asked.
std::string asked(QuestionQueue& queue, const std::vector<std::string>& again, size_t stopAfter = 100) {
  std::string order;
  bool retryPassBegins = false;
  for (size_t count = 0; count < stopAfter; ++count) {
    const std::shared_ptr<Obj_Block> next = queue.next(retryPassBegins);
    if (!next) break;
    if (retryPassBegins) order += "|";
    order += next->text;
    if (std::find(again.begin(), again.end(), next->text) != again.end()) queue.askAgain(next);
  }
  return order;
}

TEST(QuestionQueueTest, PassesOverWhatComesBack) {
  const QuestionList abc = {question("a"), question("b"), question("c")};
  QuestionQueue once(abc);
  EXPECT_EQ(asked(once, {}), "abc");
  QuestionQueue twice(abc);
  // "c" comes back for ever: the queue never ends by itself.
  EXPECT_EQ(asked(twice, {"a", "c"}, 8), "abc|ac|ac|a");
  QuestionQueue none({});
  EXPECT_EQ(asked(none, {"a"}), "");
}

TEST(QuestionQueueTest, AStoppedQueueHandsOutNothingMore) {
  QuestionQueue queue({question("a"), question("b")});
  bool retryPassBegins = true;
  ASSERT_TRUE(queue.next(retryPassBegins));
  EXPECT_FALSE(retryPassBegins);
  queue.askAgain(question("a"));
  queue.stop();
  EXPECT_FALSE(queue.next(retryPassBegins));
}

}  // namespace
}  // namespace qm
