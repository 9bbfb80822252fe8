/*
 * Builds the File menu in a fixed order, so each AddItem, AddCheckItem and AddSeparator lands on
 * the index named in FileCommands::Index. Reordering the calls without changing the enum would
 * make Item(kSaveAs) and the other lookups return the wrong action. Save As and Save All are
 * enabled from the selected node just before the menu shows. The mode marks follow the context's
 * options.
 */
#include "app/commands/file_commands.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "app/commands/tree_commands.h"
#include "app/viewer_context.h"
#include "gamedata/game_browser.h"

namespace orvane {

FileCommands::FileCommands(ViewerContext& context, GameBrowser& browser, TreeCommands& tree,
                           FindCommands& find, PlatformServices& services)
    : CommandMenu("&File", "mnuFile", "mnuFile", services),
      context_(context),
      browser_(browser),
      tree_(tree),
      find_(find) {
    AddItem("&Reset Game", [this] { context_.RunWhenTreeIsFree([this] { browser_.OpenGame(); }); });
    AddSeparator();
    // The two view modes are one choice: radio items.
    auto* viewModes = new QActionGroup(this);
    viewModes->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    viewModes->addAction(AddCheckItem("File Mode", [this] { ChooseViewMode(true); }));
    viewModes->addAction(AddCheckItem("Script Mode", [this] { ChooseViewMode(false); }));
    AddSeparator();
    AddItem("&Open...", [] {})->setEnabled(false);  // never enabled
    AddItem("&Save As...", [this] { tree_.SaveSelectedAs(); });
    // Starts disabled; UpdateStates enables it when a selected node's states allow.
    AddItem("Save All Files...", [this] { tree_.SaveAllOfSelected(); })->setEnabled(false);
    AddSeparator();
    AddItem("&Find...", [this] { find_.ShowFind(); })->setShortcut(Qt::CTRL | Qt::Key_F);
    AddItem("Find &Again", [this] { find_.FindAgain(); })->setShortcut(Qt::Key_F3);
    AddSeparator();
    AddItem("E&xit", [this] { context_.CloseProgram(); });

    connect(menu(), &QMenu::aboutToShow, this, &FileCommands::UpdateStates);
    connect(&context_, &ViewerContext::optionsChanged, this, &FileCommands::ShowMarks);
    ShowMarks();
}

void FileCommands::UpdateStates() {
    Node* selected = context_.currentNode();
    if (selected == nullptr) return;
    NodeCommandStates states = CommandStatesFor(*selected);
    Item(kSaveAs)->setEnabled(states.saveAs);
    Item(kSaveAll)->setEnabled(states.saveAll);
}

// Choosing either mode, also the one already checked, opens the game anew.
void FileCommands::ChooseViewMode(bool fileMode) {
    // Puts the checks back to the current mode, undoing the clicked item's own toggle until the
    // deferred change runs.
    ShowMarks();  // the marks change once the tree is rebuilt
    context_.RunWhenTreeIsFree([this, fileMode] {
        // The mode is set before ShowMarks and OpenGame, so the marks and the rebuilt tree both
        // use the new mode.
        context_.SetFileMode(fileMode);
        ShowMarks();
        browser_.OpenGame();
    });
}

void FileCommands::ShowMarks() {
    // Both items are set explicitly, so the marks stay right even after ChooseViewMode reverts a
    // click.
    Item(kFileMode)->setChecked(context_.options().fileMode);
    Item(kScriptMode)->setChecked(!context_.options().fileMode);
}

}  // namespace orvane
