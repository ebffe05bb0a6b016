// The bridge between a command's worker thread and the user-interface
// thread: answers arrive while the event loop runs, calls keep their order,
// and shutting it frees a waiting worker.
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/gui/ui_call_bridge.h"

namespace kv::gui {
namespace {

using IntReply = UiCallBridge::Reply<int>;

TEST(UiCallBridge, WorkerWaitsForAnAnswerGivenLaterOnTheUiThread) {
  QObject context;
  UiCallBridge bridge(&context);
  std::atomic<int> answer{0};
  std::atomic<bool> startedOnUi{false};
  std::thread worker([&] {
    answer = bridge.Ask<int>(
        [&](IntReply reply) {
          startedOnUi = bridge.OnUiThread();
          // Answered from a timer: the event loop keeps running meanwhile.
          QTimer::singleShot(50, &context, [reply] {
            reply(7);
            reply(8);  // only the first answer counts
          });
        },
        -1);
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return answer != 0; }, 5000));
  worker.join();
  EXPECT_EQ(answer, 7);
  EXPECT_TRUE(startedOnUi);
}

TEST(UiCallBridge, PostsRunInOrderAndNothingRunsAfterShut) {
  QObject context;
  UiCallBridge bridge(&context);
  std::vector<int> seen;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) bridge.Post([&seen, i] { seen.push_back(i); });
  });
  worker.join();
  EXPECT_TRUE(QTest::qWaitFor([&] { return seen.size() == 100; }, 5000));
  std::vector<int> expected(100);
  for (int i = 0; i < 100; ++i) expected[i] = i;
  EXPECT_EQ(seen, expected);

  // Queued before the shut, dropped when its turn comes.
  std::thread late([&] { bridge.Post([&seen] { seen.push_back(-1); }); });
  late.join();
  bridge.Shut();
  QCoreApplication::processEvents();
  EXPECT_EQ(seen.size(), 100u);
}

TEST(UiCallBridge, ShutFreesAWaitingWorkerWithTheFallback) {
  QObject context;
  UiCallBridge bridge(&context);
  std::atomic<bool> asked{false};
  std::atomic<int> answer{0};
  std::thread worker([&] {
    answer = bridge.Ask<int>([&](IntReply) { asked = true; }, -1);  // never answered
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return asked.load(); }, 5000));
  bridge.Shut();
  worker.join();
  EXPECT_EQ(answer, -1);
  // Later questions are not even asked.
  std::atomic<bool> askedAgain{false};
  std::thread again([&] { answer = bridge.Ask<int>([&](IntReply r) { askedAgain = true; r(3); }, -2); });
  again.join();
  QCoreApplication::processEvents();
  EXPECT_EQ(answer, -2);
  EXPECT_FALSE(askedAgain);
}

TEST(UiCallBridge, OnTheUiThreadOnlyAnImmediateAnswerCounts) {
  QObject context;
  UiCallBridge bridge(&context);
  EXPECT_EQ(bridge.Ask<int>([](IntReply reply) { reply(5); }, -1), 5);
  EXPECT_EQ(bridge.Ask<int>([](IntReply) {}, -1), -1);
  int ran = 0;
  bridge.Post([&] { ++ran; });
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace kv::gui
