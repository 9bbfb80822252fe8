#include "app/tree/entry_activation.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <filesystem>

#include "app/demo_window.h"
#include "app/panes/content_panes.h"
#include "app/panes/picture_view.h"
#include "app/panes/status_area.h"
#include "app/viewer_window.h"
#include "extract/save_file.h"
#include "gamedata/node_names.h"
#include "platform/paths.h"
#include "testkit/archives.h"

namespace orvane {
namespace {

using Pane = ContentPanes::Pane;

// Activation on the demo game, in script mode so that records show as nodes.
class EntryActivationTest : public ::testing::Test, protected apptest::DemoWindow {
protected:
    EntryActivationTest() {
        ChooseViewMode("Script Mode");
        Expand("Intro\\Intro.xarc");
    }
    std::string PaneText() { return window->panes()->textPane()->toPlainText().toStdString(); }
    std::string Status() { return window->status()->text().toStdString(); }
};

// Texts show as they are; records, models and data files show their size and first bytes,
// laid out as a record's details. The status shows the archive's path and the node's key.
TEST_F(EntryActivationTest, NodesShownAsTextFillTheTextPaneAndTheStatus) {
    struct Case {
        const char* key;
        const char* text;
    };
    for (const Case& c : {
             Case{"Intro\\Intro.xarc|Intro.txt", "The story begins in the valley of Orvane."},
             Case{"Intro\\Intro.xarc|xrc#3",
                  "Chapter\nIntro\\Intro.xarc|xrc#3\n\n..AB.\n\n01 02 41 42 7F \n"},
             Case{"Intro\\Intro.xarc|data.bin",
                  "Data\nIntro\\Intro.xarc|data.bin\n4 bytes\n\n....\n\n00 01 02 03 \n"},
         }) {
        SCOPED_TRACE(c.key);
        window->activation().ActivateNode(&Item(c.key));
        EXPECT_EQ(window->panes()->activePane(), Pane::Text);
        EXPECT_TRUE(window->panes()->textPane()->isVisible());
        EXPECT_EQ(PaneText(), c.text);
        EXPECT_EQ(Status(), game.path() + "Intro/Intro.xarc (" + c.key + ")");
    }
}

TEST_F(EntryActivationTest, ImageShowsInThePicturePaneUnderItsCaption) {
    window->activation().ActivateNode(&Item("Intro\\Intro.xarc|title.xmg"));
    EXPECT_EQ(window->panes()->activePane(), Pane::Picture);
    EXPECT_EQ(window->panes()->pictureName(), "Title");
    EXPECT_FALSE(window->context().busy());
}

TEST_F(EntryActivationTest, VideoGoesToTheDesktopAndNoPaneShows) {
    window->activation().ActivateNode(&Item("Intro\\Intro.xarc|Intro.txt"));
    window->activation().ActivateNode(&Item("Intro\\xarc\\cut.bbb"));
    EXPECT_EQ(window->panes()->activePane(), Pane::None);
    EXPECT_FALSE(window->panes()->textPane()->isVisible());
    ASSERT_EQ(services.opened.size(), 1u);
    EXPECT_EQ(services.opened[0], game.path() + "Intro/xarc/cut.bbb");
}

TEST_F(EntryActivationTest, VideoWithoutAPlayerOnTheDesktopIsNotHandedOverAndTheStatusSaysSo) {
    services.desktopHasApplications = false;
    struct Case {
        const char* key;
        const char* type;
        const char* notice;
    };
    for (const Case& c : {Case{"Intro\\xarc\\cut.bbb", "video/vnd.radgamettools.bink",
                               "No application is set up for Bink videos: "},
                          Case{"Intro\\xarc\\opening.sss", "video/vnd.radgamettools.smacker",
                               "No application is set up for Smacker videos: "}}) {
        services.askedTypes.clear();
        window->activation().ActivateNode(&Item(c.key));
        EXPECT_EQ(services.askedTypes, (std::vector<std::string>{c.type}));
        EXPECT_EQ(Status().rfind(c.notice, 0), 0u) << Status();
        EXPECT_NE(Status().find(std::string("(") + c.key + ")"), std::string::npos) << Status();
    }
    EXPECT_TRUE(services.opened.empty());
    window->activation().ActivateNode(&Item("Intro\\Intro.xarc|Intro.txt"));
    EXPECT_EQ(Status().find("No application"), std::string::npos);
}

TEST_F(EntryActivationTest, NodeWithoutAViewHidesThePreviousPaneButUpdatesTheStatus) {
    window->activation().ActivateNode(&Item("Intro\\Intro.xarc|Intro.txt"));
    window->activation().ActivateNode(&Item("Intro\\Intro.xarc"));  // a folder
    EXPECT_EQ(window->panes()->activePane(), Pane::None);
    EXPECT_FALSE(window->panes()->textPane()->isVisible());
    EXPECT_EQ(Status(), game.path() + "Intro/Intro.xarc (Intro\\Intro.xarc)");
}

// A member that no record took over shows its own bytes, not the tag that locates them, and
// saves as those bytes.
TEST_F(EntryActivationTest, TextMemberShowsItsTextAndSavesAsItsBytes) {
    const std::string key = "Intro\\Intro.xarc|unlisted.txt";
    window->activation().ActivateNode(&Item(key));
    EXPECT_EQ(window->panes()->activePane(), Pane::Text);
    EXPECT_EQ(PaneText(), "A member that no record names.\n");

    const std::string target = env.currentFolder() + "saved.txt";
    services.AnswerSaveWith(target);
    Select(key);
    window->menus().file->Item(FileCommands::kSaveAs)->trigger();
    EXPECT_EQ(testkit::ReadFile(target), "A member that no record names.\r\n");
}

TEST_F(EntryActivationTest, TextureSetListsItsTexturesAndShowsTheFirst) {
    Node& set = Item("Intro\\Intro.xarc|walls.tm");
    window->activation().ActivateNode(&set);
    ASSERT_NE(set.child(), nullptr);
    EXPECT_NE(set.child()->text(), kPlaceholderText);
    EXPECT_TRUE(set.expanded());
    EXPECT_EQ(window->panes()->activePane(), Pane::Picture);
    // The first texture of the set is the 64 x 64 brick wall (the others are 64 x 32 and
    // 33 x 33).
    EXPECT_EQ(window->panes()->picture().size(), QSize(64, 64));
    EXPECT_EQ(set.child()->text(), "bricks.bmp");
    // The outer activation writes the status last: the set's own key.
    EXPECT_NE(Status().find("(Intro\\Intro.xarc|walls.tm)"), std::string::npos);
}

// A texture is decoded in memory, without a scratch file: the pane holds the 8-bit bitmap a
// save of the texture writes, palette and all, so that the picture copied or saved from the
// Picture menu is that bitmap.
TEST_F(EntryActivationTest, ATextureShowsAsTheBitmapASaveWritesWithoutAScratchFile) {
    window->activation().ActivateNode(&Item("Intro\\Intro.xarc|walls.tm"));
    for (const char* key :
         {"Intro\\Intro.xarc|walls.tm|gem.bmp", "Intro\\Intro.xarc|walls.tm|stones.bmp"}) {
        SCOPED_TRACE(key);
        window->activation().ActivateNode(&Item(key));
        const SavedBytes saved = SaveFileBytes(window->browser(), Item(key), "texture.bmp", {});
        ASSERT_TRUE(saved.bytes);
        const QImage bitmap = QImage::fromData(QByteArray::fromStdString(*saved.bytes), "BMP");
        const QImage& shown = window->panes()->picture();
        EXPECT_EQ(shown.format(), QImage::Format_Indexed8);
        EXPECT_EQ(shown.colorTable(), bitmap.colorTable());
        EXPECT_EQ(shown, bitmap);
    }
    EXPECT_FALSE(std::filesystem::exists(ScratchFolder() + "TmOut.bmp"));
    EXPECT_TRUE(services.messages.empty());
}

// A picture that cannot be decoded leaves no empty pane: the pane and the status bar say why.
TEST_F(EntryActivationTest, ADamagedPictureSaysWhyItCannotBeShown) {
    Node& folder = Item("Intro\\Intro.xarc");
    Node* broken = window->tree().Add(&folder, Relation::Child, "Intro\\Intro.xarc|broken.xmg",
                                      "broken.bmp", images::kPicture);
    window->tree().SetTag(broken, Item("Intro\\Intro.xarc|data.bin").tag());  // four bytes
    window->activation().ActivateNode(broken);
    EXPECT_EQ(window->panes()->activePane(), Pane::Picture);
    EXPECT_TRUE(window->panes()->picture().isNull());
    const QString said = window->panes()->picturePane()->message();
    EXPECT_TRUE(said.startsWith("The picture cannot be shown: ")) << said.toStdString();
    EXPECT_TRUE(said.endsWith("(1001)")) << said.toStdString();  // a malformed file
    EXPECT_TRUE(window->panes()->picturePane()->isVisible());
    EXPECT_EQ(window->panes()->picturePane()->size(), window->panes()->size());
    EXPECT_EQ(Status().rfind(said.toStdString() + ": ", 0), 0u) << Status();
    EXPECT_TRUE(services.messages.empty());

    // The next picture shows as usual.
    window->activation().ActivateNode(&Item("Intro\\Intro.xarc|title.xmg"));
    EXPECT_FALSE(window->panes()->picture().isNull());
    EXPECT_TRUE(window->panes()->picturePane()->message().isEmpty());
}

// The title names what the panes show, as desktop viewers do: the texture a set shows, a text;
// nothing once a node shows no pane, and nothing after the game is opened anew.
TEST_F(EntryActivationTest, TheWindowTitleNamesTheEntryShown) {
    const auto title = [this] { return window->windowTitle().toStdString(); };
    EXPECT_EQ(title(), "Orvane Viewer");
    window->activation().ActivateNode(&Item("Intro\\Intro.xarc|walls.tm"));
    EXPECT_EQ(title(), "bricks.bmp - Orvane Viewer");
    window->activation().ActivateNode(&Item("Intro\\Intro.xarc|Intro.txt"));
    EXPECT_EQ(title(), "Intro - Orvane Viewer");  // its record's name in script mode
    window->activation().ActivateNode(&Item("Intro\\Intro.xarc"));
    EXPECT_EQ(title(), "Orvane Viewer");
    window->activation().ActivateNode(&Item("Intro\\Intro.xarc|Intro.txt"));
    window->browser().OpenGame();
    EXPECT_EQ(title(), "Orvane Viewer");
    EXPECT_EQ(Status(), "");
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// The desktop takes a relative "file:" address for a web address: a video goes over by its
// absolute path, also from a game read from the current folder.
TEST(EntryActivationVideo, HandsTheDesktopAnAbsolutePathFromAnInstalledOrACurrentFolderGame) {
    for (bool inCurrentFolder : {false, true}) {
        testkit::ScopedEnvironment env;
        const std::string folder =
            inCurrentFolder ? env.currentFolder() : apptest::SharedDemoGame().path();
        if (inCurrentFolder) testkit::WriteDemoGame(folder);
        testkit::FakePlatformServices services;
        GameLocation location;
        location.installFolder = inCurrentFolder ? "" : folder;
        ViewerWindow window(services, location);
        window.Load();
        window.browser().OpenGame();
        window.browser().NodeExpand(&window.tree().Item("Intro\\Intro.xarc"));
        window.activation().ActivateNode(&window.tree().Item("Intro\\xarc\\cut.bbb"));
        EXPECT_EQ(services.opened, (std::vector<std::string>{folder + "Intro/xarc/cut.bbb"}))
            << inCurrentFolder;
    }
}

// The window on a game of one folder "T" holding the given members, read.
struct OneFolderWindow {
    explicit OneFolderWindow(std::initializer_list<testkit::Member> members) {
        game.Write("x.xarc", testkit::BuildRootArchive({{1, 0, "T"}}));
        game.Write("T/T.xarc", testkit::BuildXarc(members));
        location.installFolder = game.path();
        window = std::make_unique<ViewerWindow>(services, location);
        window->Load();
        window->browser().OpenGame();
        window->browser().NodeExpand(&window->tree().Item("T\\T.xarc"));
    }
    void Show(const std::string& member) {
        window->activation().ActivateNode(&window->tree().Item("T\\T.xarc|" + member));
    }
    std::string PaneText() { return window->panes()->textPane()->toPlainText().toStdString(); }

    testkit::ScopedEnvironment env;
    testkit::GameDir game;
    testkit::FakePlatformServices services;
    GameLocation location;
    std::unique_ptr<ViewerWindow> window;
};

// A texture set with the wrong magic lists nothing: its first texture is missing, which the
// inner activation reports, and the outer one still updates the status bar.
TEST(EntryActivationTextureSet, WithoutTexturesReportsAndStillShowsTheSetsPath) {
    OneFolderWindow one({{"bad.tm", "NOPE"}});
    one.Show("bad.tm");
    EXPECT_EQ(
        one.services.MessageLines(),
        (std::vector<std::string>{"OpenTm: invalid .tm file",
                                  "Error: NodeClick: The texture set holds no texture (91)"}));
    EXPECT_EQ(one.window->status()->text().toStdString(),
              one.game.path() + "T/T.xarc (T\\T.xarc|bad.tm)");
}

TEST(EntryActivationTextMember, DecodesWindows1252) {
    OneFolderWindow one({{"readme.txt", "caf\xE9 \x80 5\r\n\x93quoted\x94"}});
    one.Show("readme.txt");
    EXPECT_EQ(QString::fromStdString(one.PaneText()), QString::fromUtf8("café € 5\n“quoted”"));
}

TEST(EntryActivationEntryBytes, ALargeEntryShowsItsFirst4KiB) {
    std::string bytes;
    for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>('A' + i % 26));
    OneFolderWindow one({{"big.dat", bytes}});
    one.Show("big.dat");
    std::string shown = one.PaneText();
    EXPECT_EQ(shown.rfind("big.dat\nT\\T.xarc|big.dat\n5000 bytes, the first 4096 shown\n\n" +
                              bytes.substr(0, 4096) + "\n\n41 42 43 ",
                          0),
              0u);
    EXPECT_TRUE(shown.ends_with(" 4D 4E \n"));  // bytes 4094 and 4095, "MN"
    EXPECT_EQ(shown.size(), std::string("big.dat\nT\\T.xarc|big.dat\n5000 bytes, the first 4096 "
                                        "shown\n\n\n\n\n")
                                    .size() +
                                4096 + 3 * 4096);
}

}  // namespace
}  // namespace orvane
