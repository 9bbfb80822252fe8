#include "app/commands/tree_commands.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

#include "app/desktop_open.h"
#include "app/save/save_commands.h"
#include "app/tree/entry_activation.h"
#include "app/viewer_context.h"
#include "base/game_error.h"
#include "gamedata/game_browser.h"
#include "gamedata/game_files.h"
#include "gamedata/node_tree.h"
#include "platform/platform_services.h"

namespace orvane {

namespace {

// The text of a box stops at a NUL, as the desktop's boxes do.
std::string UpToNul(const std::string& text) {
    // Without a NUL, find returns npos and the whole text is kept; "abc\0def" gives "abc".
    return text.substr(0, text.find('\0'));
}

}  // namespace

NodeCommandStates CommandStatesFor(const Node& node) {
    NodeCommandStates states;
    states.saveAll = node.children() > 0 && node.key() != kRootArchive;
    // This rule comes after the Save All rule and overrides it: a grey node with children gets all
    // three false.
    if (node.grey()) states = {false, false, false};
    if (node.text() == "xarc") states.saveAs = false;
    return states;
}

TreeCommands::TreeCommands(ViewerContext& context, GameBrowser& browser,
                           EntryActivation& activation, SaveCommands& saving,
                           PlatformServices& services)
    : CommandMenu("Tree", "mnuTree", "mnuTree", services),
      context_(context),
      browser_(browser),
      activation_(activation),
      saving_(saving) {
    AddItem("&Open", [this] { Open(Target()); });
    AddItem("Open &Folder", [this] { OpenFolder(Target()); });
    AddItem("&Save As...", [this] { SaveAs(Target()); });
    // Save All starts disabled, matching saveAll's default, until UpdateStates sets it for a
    // target.
    AddItem("Save All Files...", [this] { SaveAll(Target()); })->setEnabled(false);
    AddSeparator();
    // Index 5 is left unused, so Properties keeps kProperties = 6 after the separator at 4.
    SkipIndex();
    AddItem("P&roperties...", [this] { Properties(Target()); });
    // The right-clicked node stays the target until a chosen item has run.
    connect(menu(), &QMenu::aboutToHide, this, [this] {
        // aboutToHide arrives before the chosen item runs, so clearing at once would turn its
        // command onto the selected node. The zero-time timer clears the index on the next pass of
        // the event loop instead.
        QTimer::singleShot(0, this, [this] { rightClicked_ = QPersistentModelIndex(); });
    });
}

Node* TreeCommands::Target() const {
    // When the stored index gives no node, the selected node is the target.
    if (Node* clicked = context_.tree().NodeAt(rightClicked_)) return clicked;
    return context_.currentNode();
}

void TreeCommands::ShowForRightClick(Node* clicked, const QPoint& globalPos) {
    // Clicking on no node stores an empty index, so the selected node becomes the target.
    rightClicked_ = clicked == nullptr ? QModelIndex() : context_.tree().IndexOf(clicked);
    Node* target = Target();
    if (target == nullptr) return;
    UpdateStates(*target);
    Popup(globalPos, kOpen);
}

void TreeCommands::ShowForKey(const QPoint& globalPos) {
    rightClicked_ = QPersistentModelIndex();
    if (context_.currentNode() == nullptr) return;
    Popup(globalPos, kOpen);
}

void TreeCommands::UpdateStates(const Node& target) {
    NodeCommandStates states = CommandStatesFor(target);
    Item(kOpen)->setEnabled(states.open);
    Item(kOpenFolder)->setEnabled(states.open);
    Item(kSaveAs)->setEnabled(states.saveAs);
    Item(kSaveAll)->setEnabled(states.saveAll);
}

void TreeCommands::SaveSelectedAs() {
    // The File menu acts on the selection directly, ignoring any right-clicked node.
    Run([this] { SaveAs(context_.currentNode()); });
}

void TreeCommands::SaveAllOfSelected() {
    Run([this] { SaveAll(context_.currentNode()); });
}

void TreeCommands::Open(Node* target) {
    if (target == nullptr) return;
    // A leaf is shown in the panes; a node with children is expanded instead.
    if (target->children() == 0) {
        activation_.ActivateNode(target);
    } else {
        browser_.NodeExpand(target);
    }
}

// The desktop shows the folder that holds the node's file.
void TreeCommands::OpenFolder(Node* target) {
    if (target == nullptr) return;
    // value() throws std::bad_optional_access when the node's file cannot be located. The folder
    // keeps its trailing slash: "/games/x/data.arc" gives "/games/x/".
    std::string path = LocateGameFile(browser_.location(), target->key()).value();
    const QString notice = OpenOnDesktop(
        services_, {path.substr(0, path.rfind('/') + 1), "inode/directory", "folders"});
    // An empty notice means the desktop took the folder.
    if (!notice.isEmpty()) context_.Notify(notice);
}

void TreeCommands::SaveAs(Node* target) {
    saving_.SaveAs(target);
}

// Saving a whole folder reads archives into the tree: a running search ends first.
void TreeCommands::SaveAll(Node* target) {
    if (target == nullptr) return;
    // The node is held as a persistent index and looked up again when the call runs, after the
    // tree is free, rather than kept as a pointer.
    QPersistentModelIndex index = context_.tree().IndexOf(target);
    context_.RunWhenTreeIsFree(
        [this, index] { Run([this, index] { saving_.SaveAll(context_.tree().NodeAt(index)); }); });
}

void TreeCommands::Properties(Node* target) {
    if (target == nullptr) return;
    // The box shows the node's caption, its key and its tag text up to any NUL, one per line.
    std::string text = target->text() + "\n" + target->key() + "\n" + UpToNul(TagText(*target));
    services_.ShowMessage({text, "", MessageIcon::None, MessageButtons::Ok});
}

}  // namespace orvane
