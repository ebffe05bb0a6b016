// The progress of a long command: shown after a moment unless the command
// shows a dialog of its own, counting what it reports, with a Cancel that
// the command hears at its next report.
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

#include "app/gui/command_progress.h"
#include "app/gui/qt_ui_port.h"

namespace kv::gui {
namespace {

// The progress asks the first lambda how many dialogs the command has open and calls the second on
// Cancel; the test steers both through its locals.
TEST(CommandProgress, ShownAfterAMomentHiddenBehindDialogsAndCancelled) {
  QWidget owner;
  owner.show();
  int dialogsOpen = 0;
  int cancels = 0;
  CommandProgress progress(&owner, Language::English, [&] { return dialogsOpen; }, [&] { ++cancels; });
  QProgressDialog* dialog = progress.dialog();

  progress.Begin();
  // Begin only starts a delay, so a command that ends before it runs out shows nothing.
  EXPECT_FALSE(dialog->isVisible());  // quick commands never show it
  EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 3000));
  progress.Report(2, 5);
  EXPECT_EQ(dialog->maximum(), 5);
  EXPECT_EQ(dialog->value(), 2);
  // The label counts the item in work, so done 2 of 5 reads "3 of 5".
  EXPECT_EQ(dialog->labelText().toStdString(), "Working... 3 of 5");

  // While the command has a dialog open the progress hides, and it comes back once the count drops
  // to zero.
  dialogsOpen = 1;
  EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 3000));
  dialogsOpen = 0;
  EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 3000));

  QPushButton* cancel = dialog->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->text().toStdString(), "Cancel");
  cancel->click();
  EXPECT_EQ(cancels, 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 3000));
  // End closes this command's progress, so the next Begin must start the delay again.
  progress.End();

  // The next command starts afresh.
  progress.Begin();
  EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 3000));
  progress.End();
  EXPECT_FALSE(dialog->isVisible());
}

TEST(QtUiPort, ProgressAnswersCancelAndLaterQuestionsAreNotAsked) {
  QWidget owner;
  UiCallBridge bridge(&owner);
  QtUiPort port(bridge, &owner, Language::English);
  std::vector<std::pair<int, int>> reports;
  // Progress is called on a worker thread and reaches onProgress later through the bridge, hence
  // the waits below.
  port.onProgress = [&](int done, int total) { reports.emplace_back(done, total); };

  bool goOn = false;
  std::thread worker([&] { goOn = port.Progress(1, 4); });
  worker.join();
  EXPECT_TRUE(goOn);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !reports.empty(); }, 3000));
  EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{1, 4}}));

  // After SetCancelled, each call returns its cancel answer at once. No question is asked, so
  // openDialogs stays 0.
  port.SetCancelled(true);
  ViewResult view = ViewResult::Next;
  // Starting from accepted shows that the cancelled call really overwrote it.
  KeyDialogAnswer key{true, "x", SecretText("y")};
  std::string folder = "/home";
  FolderAnswer folderAnswer = FolderAnswer::Ok;
  std::thread cancelled([&] {
    goOn = port.Progress(2, 4);
    view = port.ShowSignature(SignatureView{});
    key = port.RunKeyDialog("/", SecretText());
    folderAnswer = port.PickFolder("Please select an export folder:", folder);
  });
  cancelled.join();
  EXPECT_FALSE(goOn);
  EXPECT_EQ(view, ViewResult::Cancel);
  EXPECT_FALSE(key.accepted);
  EXPECT_EQ(folderAnswer, FolderAnswer::Cancel);
  EXPECT_EQ(port.openDialogs(), 0);
}

// Hashing and writing report bytes; the progress counts them in megabytes,
// and Cancel stops them as it stops the signature walks.
TEST(QtUiPort, ByteReportsReachTheProgressInMegabytes) {
  QWidget owner;
  UiCallBridge bridge(&owner);
  QtUiPort port(bridge, &owner, Language::English);
  std::vector<std::pair<int, int>> reports;
  port.onProgress = [&](int done, int total) { reports.emplace_back(done, total); };

  std::vector<bool> answers;
  std::thread worker([&] {
    // The total is 4.5 MiB and shows as 5. Done bytes of 0, 3 MiB and 4.5 MiB show as 0, 3 and 5.
    answers.push_back(port.ProgressBytes(0, (9u << 20) / 2));
    answers.push_back(port.ProgressBytes(3u << 20, (9u << 20) / 2));
    answers.push_back(port.ProgressBytes((9u << 20) / 2, (9u << 20) / 2));
  });
  worker.join();
  EXPECT_TRUE(QTest::qWaitFor([&] { return reports.size() == 3; }, 3000));
  EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{0, 5}, {3, 5}, {5, 5}}));
  EXPECT_EQ(answers, (std::vector<bool>{true, true, true}));

  port.SetCancelled(true);
  bool goOn = true;
  // Cancel reaches byte reports too: the worker gets false.
  std::thread cancelled([&] { goOn = port.ProgressBytes(1u << 20, 2u << 20); });
  cancelled.join();
  EXPECT_FALSE(goOn);
}

}  // namespace
}  // namespace kv::gui
