// Save All Files as the main window runs it: progress in the status bar, Esc and the close
// request stopping the walk, the window closed to other input meanwhile, and file names that
// try to leave the chosen folder.
#include "app/save/save_commands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "app/panes/status_area.h"
#include "app/save/save_all_dialog.h"
#include "app/save/save_all_progress.h"
#include "app/save_all_answer.h"
#include "app/viewer_window.h"
#include "testkit/archives.h"
#include "testkit/game_dir.h"
#include "testkit/game_session.h"
#include "testkit/hostile_names.h"
#include "testkit/scoped_env.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testkit::NamesIn;

void SaveWhenAsked() {
    apptest::AnswerSaveAllDialog("bSave");
}

// A window with a status bar and a button, a window of its own beside it (as the find dialog
// is), and a game whose folder "A" holds four members.
class SaveAllProgressTest : public ::testing::Test {
protected:
    SaveAllProgressTest() : dialog(saved, &window) {
        session.Write("x.xarc", testkit::BuildRootArchive({{1, 0, "A"}}));
        session.Write(
            "A/A.xarc",
            testkit::BuildXarc({{"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}, {"d.txt", "d"}}));
        session.OpenGame();
        out = session.dir.MakeDir("out") + "/";
        status = new StatusArea(&window);
        window.setStatusBar(status);
        button = new QPushButton("Other", &window);
        window.setCentralWidget(button);
        QObject::connect(button, &QPushButton::clicked, [this] { ++otherClicks; });
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), &window);
        shortcut->setContext(Qt::ApplicationShortcut);
        QObject::connect(shortcut, &QShortcut::activated, [this] { ++otherClicks; });
        window.show();
        QObject::connect(&elsewhere, &QPushButton::clicked, [this] { ++otherClicks; });
        elsewhere.show();
    }

    // Runs Save All Files on folder "A"; user acts at each turn of the event loop (counted
    // from 1), two per file.
    SaveAllSummary Run(std::function<void(int turn)> user) {
        SaveWhenAsked();
        session.services.AnswerSaveWith(out + "first");
        int turn = 0;
        session.services.onPendingEvents = [&] {
            texts.push_back(status->text().toStdString());
            user(++turn);
        };
        SaveAllProgress progress(window, dialog, *status, session.services,
                                 SaveAllProgress::Interval{0});
        SaveAllSummary summary =
            SaveAllFiles(session.browser, progress, &session.tree.Item("A\\A.xarc"), {});
        progress.Finish(summary);
        progress.CloseIfRequested();
        return summary;
    }

    testkit::ScopedEnvironment env;
    testkit::GameSession session;
    QMainWindow window;
    std::string saved;
    SaveAllDialog dialog;
    StatusArea* status = nullptr;
    QPushButton* button = nullptr;
    QPushButton elsewhere{"Elsewhere"};
    int otherClicks = 0;
    std::string out;
    std::vector<std::string> texts;
};

TEST_F(SaveAllProgressTest, TheStatusBarShowsTheEntryAndTheCountThenTheOutcome) {
    SaveAllSummary summary = Run([](int) {});
    EXPECT_EQ(summary.written, 4);
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[0], "Saving a.txt (0 files written)");
    EXPECT_EQ(texts[2], "Saving b.txt (1 file written)");
    EXPECT_EQ(texts[6], "Saving d.txt (3 files written)");
    EXPECT_EQ(status->text().toStdString(), "4 files written to " + out);
}

// Entries of one caption are numbered rather than written over each other; the status line
// says which files got a name of their own.
TEST_F(SaveAllProgressTest, TheStatusBarNamesTheFilesWrittenUnderANewName) {
    session.Expand("A\\A.xarc");
    session.tree.SetText(&session.tree.Item("A\\A.xarc|b.txt"), "a.txt");
    session.tree.SetText(&session.tree.Item("A\\A.xarc|c.txt"), "a.txt");
    Run([](int) {});
    EXPECT_EQ(NamesIn(out), (std::set<std::string>{"a.txt", "a (2).txt", "a (3).txt", "d.txt"}));
    EXPECT_EQ(status->text().toStdString(),
              "4 files written to " + out + "; 2 under a new name: a (2).txt, a (3).txt");
}

TEST_F(SaveAllProgressTest, EscStopsAfterTheCurrentFileAndOtherInputIsIgnored) {
    SaveAllSummary summary = Run([this](int turn) {
        if (turn != 3) return;  // while b.txt is being saved
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(&elsewhere, Qt::LeftButton);
        QTest::keyClick(button, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClick(button, Qt::Key_Escape);
    });
    EXPECT_TRUE(summary.stopped);
    EXPECT_EQ(NamesIn(out), (std::set<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(otherClicks, 0);
    EXPECT_EQ(status->text().toStdString(), "Stopped: 2 files written to " + out);
    // The walk is over: the window takes input again.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClick(button, Qt::Key_F, Qt::ControlModifier);
    QTest::mouseClick(&elsewhere, Qt::LeftButton);
    EXPECT_EQ(otherClicks, 3);
}

TEST_F(SaveAllProgressTest, ACloseRequestStopsTheWalkAndThenClosesTheWindow) {
    SaveAllSummary summary = Run([this](int turn) {
        if (turn == 1) {
            window.close();
            EXPECT_TRUE(window.isVisible());  // not while a file is being written
        }
    });
    EXPECT_TRUE(summary.stopped);
    EXPECT_EQ(NamesIn(out), std::set<std::string>{"a.txt"});
    EXPECT_FALSE(window.isVisible());
}

TEST(SaveCommands, SaveAllFromTheWindowKeepsHostileNamesInTheChosenFolder) {
    testkit::ScopedEnvironment env;
    testkit::GameDir game;
    const std::set<std::string> expected = testkit::WriteHostileNamesGame(game.path());
    testkit::FakePlatformServices services;
    GameLocation location;
    location.installFolder = game.path();
    ViewerWindow window(services, location);
    window.Load();
    window.show();
    window.browser().OpenGame();
    const std::string out = game.MakeDir("deep/out") + "/";

    SaveWhenAsked();
    services.AnswerSaveWith(out + "x");
    window.saving().SaveAll(&window.tree().Item(testkit::kHostileFolderKey));
    EXPECT_EQ(NamesIn(out), expected);
    EXPECT_EQ(NamesIn(game.path() + "deep"), std::set<std::string>{"out"});
    EXPECT_EQ(NamesIn(game.path()), (std::set<std::string>{"Odd", "deep", "x.xarc"}));
    EXPECT_TRUE(services.messages.empty());
    // The dialog stays for the next time, with the choices made.
    ASSERT_NE(window.saving().dialog(), nullptr);
    EXPECT_EQ(window.saving().savedChoices(), "11110");
}

}  // namespace
}  // namespace orvane
