/*
 * Tests dragging tree nodes out of the window, on the shared demo game. WriteDragFile writes a
 * node's bytes to a file in the scratch folder and returns its path, and DragData wraps that path
 * as the data a drop receives. Nodes that do not map to bytes of their own yield no path.
 */
#include "app/tree/drag_out.h"

#include <gtest/gtest.h>

#include <QMimeData>
#include <QUrl>
#include <filesystem>
#include <memory>

#include "app/demo_window.h"
#include "platform/paths.h"

namespace orvane {
namespace {

class DragOutTest : public ::testing::Test, protected apptest::DemoWindow {
protected:
    DragOutTest() { Expand("Intro\\Intro.xarc"); }
    // Returns the path of the file written for the node, or nothing when the node gives no drag.
    std::optional<std::string> Drag(const std::string& key) {
        return WriteDragFile(window->browser(), services, Item(key), true);
    }
};

TEST_F(DragOutTest, EntryIsWrittenIntoTheScratchFolderAndOfferedAsOneFile) {
    auto path = Drag("Intro\\Intro.xarc|data.bin");
    ASSERT_TRUE(path);
    // The file keeps the member's own name; data.bin holds four bytes in the demo game.
    EXPECT_EQ(*path, ScratchFolder() + "data.bin");
    EXPECT_EQ(std::filesystem::file_size(*path), 4u);

    std::unique_ptr<QMimeData> data(DragData(*path));
    EXPECT_TRUE(data->hasFormat("text/uri-list"));
    EXPECT_EQ(data->urls(), (QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(*path))}));
}

// Resource-tree records, a record's text, an archive in another folder and the xarc folder of file
// mode must all be refused, and the scratch folder staying empty shows that no refused drag wrote
// a file.
TEST_F(DragOutTest, ResourceTreeNodesGreyEntriesAndTheXarcFolderGiveNoDrag) {
    // Switching the view mode rebuilds the tree, so the archive is expanded again after each
    // switch.
    ChooseViewMode("Script Mode");
    Expand("Intro\\Intro.xarc");
    for (const char* key : {"Intro\\Intro.xarc|xrc#3", "Intro\\Intro.xarc|xrc#7.txt",
                            "Intro\\07\\07.xarc", "Lost\\Lost.xarc"}) {
        EXPECT_FALSE(Drag(key)) << key;
    }
    ChooseViewMode("File Mode");
    Expand("Intro\\Intro.xarc");
    EXPECT_FALSE(Drag("Intro\\xarc\\"));
    EXPECT_TRUE(std::filesystem::is_empty(ScratchFolder()));
}

}  // namespace
}  // namespace orvane
