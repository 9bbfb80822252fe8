// The find dialog on the demo game: its controls, a search that reads folders on the way and
// shows what it found, "Find Again", "Cancel", and what waits for a running search to end.
#include "app/find/find_dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <chrono>
#include <filesystem>

#include "app/commands/file_commands.h"
#include "app/demo_window.h"
#include "app/find/find_dialog_logic.h"
#include "app/find/find_search.h"
#include "app/find/window_find.h"
#include "app/panes/content_panes.h"
#include "app/panes/player_panel.h"
#include "app/panes/status_area.h"
#include "app/viewer_context.h"

namespace orvane {
namespace {

using Pane = ContentPanes::Pane;
using Boxes = std::vector<std::string>;

class FindDialogTest : public ::testing::Test, protected apptest::DemoWindow {
protected:
    FindDialogTest() {
        // Without the demo's folder that holds no archive, which says "File not Found" when read.
        std::filesystem::remove(game.path() + "Static/Empty");
        window->browser().OpenGame();
        // Pending events run after every node, so that a test can act in the middle of a search.
        window->find().search().finder().SetPauseInterval(std::chrono::milliseconds(0));
        window->find().dialog().Show();
        dialog = window->find().window();
    }

    template <typename T>
    T* Control(const char* name) {
        T* control = dialog->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    void Type(const QString& word) {
        dialog->wordBox()->clear();
        QTest::keyClicks(dialog->wordBox(), word);
    }
    void PressFindNext() { QTest::mouseClick(dialog->findNextButton(), Qt::LeftButton); }
    std::string SelectedKey() {
        Node* node = window->tree().NodeAt(window->treeView()->currentIndex());
        return node ? node->key() : "";
    }
    std::string Status() { return window->status()->text().toStdString(); }
    QPlainTextEdit* TextPane() { return window->panes()->textPane(); }

    FindDialog* dialog = nullptr;
};

TEST_F(FindDialogTest, ShowsItsControlsWithoutBeingModal) {
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), "Find");
    EXPECT_EQ(dialog->parentWidget(), window.get());
    EXPECT_EQ(dialog->windowIcon().cacheKey(), window->windowIcon().cacheKey());

    struct Check {
        const char* name;
        QString caption;
        bool checked;
        bool enabled;
    };
    for (const Check& c :
         {Check{"cMatch0", "Match &whole word only", false, false},
          Check{"cMatch1", "Match &case", false, true},
          Check{"cCaption", "&Search captions", true, true}, Check{"oDir0", "&Up", false, true},
          Check{"oDir1", "&Down", true, true}}) {
        SCOPED_TRACE(c.name);
        auto* button = Control<QAbstractButton>(c.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), c.caption);
        EXPECT_EQ(button->isChecked(), c.checked);
        EXPECT_EQ(button->isEnabled(), c.enabled);
    }
    EXPECT_EQ(Control<QLabel>("lFind")->text(), "Fi&nd what:");
    EXPECT_EQ(Control<QLabel>("lFind")->buddy(), dialog->wordBox());
    EXPECT_EQ(Control<QGroupBox>("fDirection")->title(), "Direction");
    EXPECT_EQ(dialog->findNextButton()->text(), "&Find Next");
    EXPECT_TRUE(dialog->findNextButton()->isDefault());
    EXPECT_EQ(dialog->cancelButton()->text(), "Cancel");
    EXPECT_EQ(dialog->wordBox()->text(), "");

    // "Find Next" is there exactly while the word box holds something.
    EXPECT_FALSE(dialog->findNextButton()->isEnabled());
    Type("a");
    EXPECT_TRUE(dialog->findNextButton()->isEnabled());
    QTest::keyClick(dialog->wordBox(), Qt::Key_Backspace);
    EXPECT_FALSE(dialog->findNextButton()->isEnabled());
}

TEST_F(FindDialogTest, FindsASoundCaptionFromTheRootAndFindAgainFindsTheNextOne) {
    Type("THE ROOF");
    PressFindNext();
    EXPECT_EQ(SelectedKey(), "1A\\xarc\\rain.iss");
    EXPECT_EQ(Status(), "1A\\xarc\\rain.iss");
    EXPECT_EQ(window->browser().loadedTopFolder(), &Item("1A\\1A.xarc"));
    EXPECT_TRUE(window->treeView()->isExpanded(IndexOf("1A\\1A.xarc")));
    EXPECT_TRUE(window->treeView()->isExpanded(IndexOf("1A\\xarc\\")));
    // The caption above the player, the word selected in it.
    EXPECT_EQ(window->panes()->activePane(), Pane::Player);
    EXPECT_TRUE(window->panes()->playerPanel()->isVisible());
    EXPECT_TRUE(TextPane()->isVisible());
    EXPECT_EQ(TextPane()->toPlainText(), "Rain on the roof.");
    EXPECT_EQ(TextPane()->textCursor().selectedText(), "the roof");
    EXPECT_TRUE(dialog->findNextButton()->isEnabled());

    window->find().dialog().FindAgain();
    EXPECT_EQ(SelectedKey(), "26\\xarc\\rain.iss");
    EXPECT_EQ(window->browser().loadedTopFolder(), &Item("26\\26.xarc"));
    EXPECT_EQ(TextPane()->textCursor().selectedText(), "the roof");
    EXPECT_TRUE(services.messages.empty());

    window->find().dialog().FindAgain();
    EXPECT_EQ(services.MessageLines(), Boxes{"Orvane Viewer: Not found"});
    EXPECT_EQ(Status(), "Not found");
    EXPECT_EQ(window->panes()->activePane(), Pane::None);
    EXPECT_FALSE(TextPane()->isVisible());
}

// A search passes the demo's folder that holds no archive without a box each time; the status
// bar names it once when the search ends.
TEST_F(FindDialogTest, AFolderWithoutItsArchiveIsPassedQuietlyAndNamedOnce) {
    std::filesystem::create_directories(game.path() + "Static/Empty");
    window->browser().OpenGame();
    Type("zzz");
    PressFindNext();
    PressFindNext();
    std::filesystem::remove(game.path() + "Static/Empty");
    EXPECT_EQ(services.MessageLines(),
              (Boxes{"Orvane Viewer: Not found", "Orvane Viewer: Not found"}));
    EXPECT_EQ(Status(),
              "Not found (passed over, not there: " + game.path() + "Static/Empty/Empty.xarc)");
}

TEST_F(FindDialogTest, AMatchOnACaptionShowsNoPane) {
    Type("harb");
    PressFindNext();
    EXPECT_EQ(SelectedKey(), "26\\26.xarc");
    EXPECT_EQ(Status(), "26\\26.xarc");
    EXPECT_EQ(window->panes()->activePane(), Pane::None);
    EXPECT_FALSE(TextPane()->isVisible());
}

// "Match case": the folder caption "Rooftops" is found by "ROOFTOPS" only while the box is
// clear, and by "Rooftops" with it checked.
TEST_F(FindDialogTest, MatchCaseFindsAWordOnlyInItsOwnLetterCaseWhileChecked) {
    auto* matchCase = Control<QCheckBox>("cMatch1");
    ASSERT_NE(matchCase, nullptr);
    Type("ROOFTOPS");
    PressFindNext();
    EXPECT_EQ(SelectedKey(), "1A\\1A.xarc");
    EXPECT_TRUE(services.messages.empty());

    QTest::mouseClick(matchCase, Qt::LeftButton);
    ASSERT_TRUE(matchCase->isChecked());
    Select("x.xarc");
    PressFindNext();
    EXPECT_EQ(services.MessageLines(), Boxes{"Orvane Viewer: Not found"});
    EXPECT_EQ(SelectedKey(), "x.xarc");

    services.messages.clear();
    Type("Rooftops");
    PressFindNext();
    EXPECT_EQ(SelectedKey(), "1A\\1A.xarc");
    EXPECT_TRUE(services.messages.empty());

    QTest::mouseClick(matchCase, Qt::LeftButton);
    ASSERT_FALSE(matchCase->isChecked());
    Select("x.xarc");
    Type("rOOFTOPs");
    PressFindNext();
    EXPECT_EQ(SelectedKey(), "1A\\1A.xarc");
    EXPECT_TRUE(services.messages.empty());
}

// "Search captions": the words "the roof" are only in a sound's caption, which is searched
// while the box is checked (as it is at first) and not once it is cleared.
TEST_F(FindDialogTest, SearchCaptionsLooksInTheSoundsCaptionsOnlyWhileChecked) {
    auto* captions = Control<QCheckBox>("cCaption");
    ASSERT_NE(captions, nullptr);
    Type("the roof");
    QTest::mouseClick(captions, Qt::LeftButton);
    ASSERT_FALSE(captions->isChecked());
    PressFindNext();
    EXPECT_EQ(services.MessageLines(), Boxes{"Orvane Viewer: Not found"});
    EXPECT_EQ(window->panes()->activePane(), Pane::None);

    services.messages.clear();
    QTest::mouseClick(captions, Qt::LeftButton);
    ASSERT_TRUE(captions->isChecked());
    Select("x.xarc");
    PressFindNext();
    EXPECT_EQ(SelectedKey(), "1A\\xarc\\rain.iss");
    EXPECT_EQ(TextPane()->textCursor().selectedText(), "the roof");
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(FindDialogTest, AnUpwardSearchThatFindsNothingEndsOnTheRoot) {
    Select("Library\\Library.xarc");
    Control<QRadioButton>("oDir0")->click();
    Type("zzz");
    PressFindNext();
    EXPECT_EQ(services.MessageLines(), Boxes{"Orvane Viewer: Not found"});
    EXPECT_EQ(SelectedKey(), "x.xarc");
    EXPECT_EQ(Status(), "x.xarc");
}

TEST_F(FindDialogTest, CancelStopsARunningSearchAndOtherwiseHidesTheDialog) {
    Type("zzz");
    int runs = 0;
    std::vector<std::string> statusLines;
    services.onPendingEvents = [&] {
        statusLines.push_back(Status());
        if (++runs < 40) return;
        EXPECT_FALSE(dialog->findNextButton()->isEnabled());
        EXPECT_FALSE(dialog->wordBox()->isEnabled());
        EXPECT_TRUE(dialog->cancelButton()->isEnabled());
        // The folders read on the way leave the window usable, without an hourglass.
        EXPECT_TRUE(window->centralWidget()->isEnabled());
        EXPECT_TRUE(window->menuBar()->isEnabled());
        EXPECT_FALSE(services.busyPointer);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        services.onPendingEvents = nullptr;
    };
    PressFindNext();
    EXPECT_EQ(runs, 40);
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(Status(), "Search stopped");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->findNextButton()->isEnabled());
    EXPECT_TRUE(dialog->wordBox()->isEnabled());
    // The status bar said which folder was being searched.
    EXPECT_EQ(statusLines.front(), "Searching Static (1 of 6)...");
    EXPECT_NE(std::find(statusLines.begin(), statusLines.end(), "Searching Intro (2 of 6)..."),
              statusLines.end());

    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    window->find().dialog().Show();
    EXPECT_EQ(dialog->wordBox()->text(), "zzz");
}

TEST_F(FindDialogTest, FindAgainWithoutAWordShowsTheDialog) {
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    ASSERT_FALSE(dialog->isVisible());
    window->find().dialog().FindAgain();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(services.messages.empty());
}

// Rebuilding the tree, or reading another top-level folder, while a search walks it would pull
// the nodes from under the walk: the search ends first and the command runs after it.
TEST_F(FindDialogTest, WhatWouldUnloadTheTreeWaitsForTheSearchToEnd) {
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<void()> check;
    };
    auto menu = [this](int item) {
        return [this, item] { window->menus().file->Item(item)->trigger(); };
    };
    const std::vector<Case> cases = {
        {"reset", menu(FileCommands::kResetGame),
         [this] { EXPECT_EQ(window->browser().loadedTopFolder(), nullptr); }},
        {"view mode", menu(FileCommands::kScriptMode),
         [this] {
             EXPECT_FALSE(window->context().options().fileMode);
             EXPECT_EQ(window->browser().loadedTopFolder(), nullptr);
         }},
        {"another top-level folder",
         [this] { window->treeView()->expand(IndexOf("Library\\Library.xarc")); },
         [this] {
             EXPECT_EQ(window->browser().loadedTopFolder(), &Item("Library\\Library.xarc"));
             EXPECT_EQ(Item("Library\\Library.xarc").children(), 4000);
         }},
        {"collapsing the root", [this] { window->treeView()->collapse(IndexOf("x.xarc")); },
         [this] {
             EXPECT_EQ(window->browser().loadedTopFolder(), nullptr);
             EXPECT_TRUE(Item("x.xarc").expanded());
         }},
        {"closing the window", [this] { window->close(); },
         [this] { EXPECT_TRUE(window->closed()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->browser().OpenGame();
        services.messages.clear();
        Type("zzz");
        Node* inIntro = nullptr;
        services.onPendingEvents = [&] {
            Node* current = window->browser().loadedTopFolder();
            if (current == nullptr || current->key() != "Intro\\Intro.xarc") return;
            inIntro = current;
            c.act();
            // Nothing has happened yet: the walk is still in Intro.
            EXPECT_EQ(window->browser().loadedTopFolder(), inIntro);
            EXPECT_FALSE(window->closed());
            services.onPendingEvents = nullptr;
        };
        PressFindNext();
        ASSERT_NE(inIntro, nullptr);
        EXPECT_TRUE(services.messages.empty());
        EXPECT_FALSE(window->find().search().running());
        QCoreApplication::processEvents();  // what the view hands on once its gesture is done
        c.check();
    }
}

}  // namespace
}  // namespace orvane
