/*
 * Tests the main window over the demo game. It covers the top of the tree with its icons and grey
 * missing folders, loading one top-level folder at a time as the view expands, reopening the game
 * when the root collapses, and the busy state in the status area. It also checks the status text
 * for a game whose folders are missing and how long the scratch folder lasts. The DemoWindow
 * fixture supplies window, services, and lookups by node key through IndexOf and Item.
 */
#include "app/viewer_window.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <functional>

#include "app/demo_window.h"
#include "app/panes/status_area.h"
#include "gamedata/node_names.h"
#include "platform/paths.h"
#include "testkit/archives.h"

namespace orvane {
namespace {

class ViewerWindowTest : public ::testing::Test, protected apptest::DemoWindow {
protected:
    // Expands through the view, as a user would, so the view's own expansion drives the load.
    void ExpandInView(const std::string& key) { window->treeView()->expand(IndexOf(key)); }
};

TEST_F(ViewerWindowTest, ShowsTheTopOfTheGameWithIconsAndGreyMissingFolders) {
    EXPECT_EQ(window->windowTitle(), "Orvane Viewer");
    EXPECT_TRUE(window->treeView()->isVisible());
    EXPECT_TRUE(window->treeView()->isExpanded(IndexOf("x.xarc")));
    // The root shows six top-level folders once the game is open.
    EXPECT_EQ(window->tree().rowCount(IndexOf("x.xarc")), 6);

    QModelIndex lost = IndexOf("Lost\\Lost.xarc");
    // Only a missing folder has a foreground colour, which shows it grey.
    EXPECT_TRUE(lost.data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(IndexOf("Intro\\Intro.xarc").data(Qt::ForegroundRole).isValid());
    for (int row = 0; row < 6; ++row) {
        QModelIndex folder = window->tree().index(row, 0, IndexOf("x.xarc"));
        EXPECT_FALSE(folder.data(Qt::DecorationRole).value<QIcon>().isNull()) << row;
    }
    EXPECT_FALSE(IndexOf("x.xarc").data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(ViewerWindowTest, ExpandingInTheViewLoadsOneTopLevelFolderAtATime) {
    // Fatal makes the model tester stop the test on the first model rule broken while rows are
    // added and removed below.
    QAbstractItemModelTester tester(&window->tree(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    ExpandInView("Library\\Library.xarc");
    Node& library = window->tree().Item("Library\\Library.xarc");
    EXPECT_EQ(library.children(), 4000);
    EXPECT_TRUE(window->treeView()->isExpanded(IndexOf("Library\\Library.xarc")));
    EXPECT_FALSE(window->context().busy());
    EXPECT_EQ(window->status()->text(), "");
    EXPECT_TRUE(window->centralWidget()->isEnabled());

    ExpandInView("Intro\\Intro.xarc");
    // Loading Intro unloads Library back to a single placeholder child and collapses it.
    EXPECT_EQ(library.children(), 1);  // back to its placeholder
    EXPECT_FALSE(window->treeView()->isExpanded(IndexOf("Library\\Library.xarc")));
    EXPECT_TRUE(window->treeView()->isExpanded(IndexOf("Intro\\Intro.xarc")));
    EXPECT_EQ(window->browser().loadedTopFolder(), &window->tree().Item("Intro\\Intro.xarc"));
}

// The game opens anew once the view has finished with the gesture: a key press that collapsed
// the root must not go on with indexes into the replaced tree (AddressSanitizer sees that).
TEST_F(ViewerWindowTest, CollapsingTheRootOpensTheGameAgain) {
    // Two ways to collapse the root. Each run expands Intro first, so a folder is loaded when the
    // root collapses.
    const std::vector<std::pair<const char*, std::function<void()>>> gestures = {
        {"collapse", [this] { window->treeView()->collapse(IndexOf("x.xarc")); }},
        {"Left on the root",
         [this] {
             window->treeView()->setCurrentIndex(IndexOf("x.xarc"));
             QTest::keyClick(window->treeView(), Qt::Key_Left);
         }},
    };
    for (const auto& [name, collapse] : gestures) {
        SCOPED_TRACE(name);
        ExpandInView("Intro\\Intro.xarc");
        collapse();
        // The game reopens after the view has handled the gesture, so events are processed before
        // checking.
        QCoreApplication::processEvents();
        EXPECT_EQ(window->browser().loadedTopFolder(), nullptr);
        // kPendingLoad on Intro's tag shows that the reopened tree has not read it yet.
        EXPECT_EQ(window->tree().Item("Intro\\Intro.xarc").tag(), kPendingLoad);
        EXPECT_TRUE(window->treeView()->isExpanded(IndexOf("x.xarc")));
    }
}

TEST_F(ViewerWindowTest, BusyStateShowsLoadingAndDisablesTheWindow) {
    window->status()->SetText("before");
    // Wait(true) enters the busy state directly, without a BusyScope.
    window->context().Wait(true);
    EXPECT_TRUE(window->context().busy());
    auto* shown = window->status()->findChild<QLabel*>("Text");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), "Loading...");
    EXPECT_TRUE(window->status()->findChild<QProgressBar*>("Progress")->isVisibleTo(window.get()));
    EXPECT_FALSE(window->centralWidget()->isEnabled());
    EXPECT_TRUE(services.busyPointer);
    window->context().SetProgress(42.5);
    // 42.5 is shown as 42, so the fraction is dropped.
    EXPECT_EQ(window->status()->progress(), 42);
    window->context().Wait(false);
    EXPECT_TRUE(window->centralWidget()->isEnabled());
    EXPECT_FALSE(services.busyPointer);
    // Ending the busy state restores the text shown before it began.
    EXPECT_EQ(window->status()->text(), "before");
}

// A root archive whose folders are nowhere: every folder shows grey, and the status bar says
// why and what to do.
TEST(ViewerWindowMissingFolders, StatusBarSaysWhereTheFoldersWereLookedForAndHowToNameTheGame) {
    struct Case {
        bool copiedRootArchive;  // an earlier start copied it into the program folder
    };
    // Two cases: the root archive read from the install folder, and a copy of it left in the
    // program folder by an earlier start.
    for (const Case& c : {Case{false}, Case{true}}) {
        testkit::ScopedEnvironment env;
        testkit::GameDir game;
        const std::string rootArchive =
            testkit::BuildRootArchive({{1, 0, "Intro"}, {1, 0, "Lost"}});
        GameLocation location;
        std::string searched = game.path();
        if (c.copiedRootArchive) {
            CreateProgramFolder();
            testkit::WriteFile(ProgramFolder() + "x.xarc", rootArchive);
            location.localRootFolder = ProgramFolder();
            // With the copied archive and no install folder, the folders are looked for in the
            // current folder.
            searched = env.currentFolder();
        } else {
            game.Write("x.xarc", rootArchive);
            location.installFolder = game.path();
        }
        testkit::FakePlatformServices services;
        ViewerWindow window(services, location);
        window.Load();
        window.browser().OpenGame();

        const std::string status = window.status()->text().toStdString();
        const std::string start = "None of the game's folders were found in " + searched +
                                  ": start the viewer with --game FOLDER";
        // rfind with position 0 returns 0 only when the status begins with start.
        EXPECT_EQ(status.rfind(start, 0), 0u) << status;
        // The program folder is named only when the root archive came from it.
        EXPECT_EQ(status.find(ProgramFolder()) != std::string::npos, c.copiedRootArchive) << status;
    }
}

TEST_F(ViewerWindowTest, StatusBarIsEmptyAfterOpeningAGameWithItsFolders) {
    EXPECT_EQ(window->status()->text(), "");
}

TEST_F(ViewerWindowTest, ScratchFolderExistsWhileLoadedAndIsEmptiedAtUnload) {
    std::string scratch = ScratchFolder();
    ASSERT_TRUE(std::filesystem::is_directory(scratch));
    testkit::WriteFile(scratch + "IssOut.wav", "x");
    // A file without an extension must be removed as well.
    testkit::WriteFile(scratch + "noext", "x");
    window->Unload();
    // Unload empties the scratch folder but leaves the folder itself in place.
    EXPECT_TRUE(std::filesystem::is_directory(scratch));
    EXPECT_TRUE(std::filesystem::is_empty(scratch));
}

}  // namespace
}  // namespace orvane
