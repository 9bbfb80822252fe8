/*
 * Builds the main window and ties its parts together. The constructor makes the widgets, then the
 * player, then the entry activation that needs both, then the menus that need the activation, then
 * the tree wiring that needs the tree menu, and last connects the context's signals. The context
 * is the hub: parts report through it, and the window turns its busy, progress, caption, release
 * and close signals into what is shown. Closing goes through Unload, which runs once; while a
 * search runs, a close is put off through the context until the search has ended.
 */
#include "app/viewer_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMenuBar>
#include <QShortcut>
#include <QTreeView>

#include "app/commands/file_commands.h"
#include "app/commands/help_commands.h"
#include "app/commands/options_commands.h"
#include "app/commands/picture_commands.h"
#include "app/commands/player_commands.h"
#include "app/commands/status_commands.h"
#include "app/commands/tree_commands.h"
#include "app/find/window_find.h"
#include "app/missing_folders.h"
#include "app/panes/content_panes.h"
#include "app/panes/player_panel.h"
#include "app/panes/sound_player.h"
#include "app/panes/splitter_bar.h"
#include "app/panes/status_area.h"
#include "app/program_files.h"
#include "app/save/save_commands.h"
#include "app/tree/entry_activation.h"
#include "app/tree/game_tree_view.h"
#include "app/tree/tree_wiring.h"
#include "app/window_layout.h"
#include "app/window_state.h"
#include "base/text_codec.h"
#include "gamedata/node_names.h"
#include "platform/platform_services.h"
#include "player/player_control.h"

namespace orvane {

namespace {
// Sizes of the window's design, in twips.
constexpr int kInnerWidthTwips = 6990;
constexpr int kInnerHeightTwips = 4245;
constexpr int kPlayerHeightTwips = 585;
}  // namespace

// Defined here, where the command classes are complete types, so the unique_ptrs in WindowMenus
// can delete them.
WindowMenus::~WindowMenus() = default;

// The members are declared so that tree_ and notices_ are built before context_ and browser_,
// which take references to them.
ViewerWindow::ViewerWindow(PlatformServices& services, const GameLocation& location)
    : services_(services),
      notices_(services),
      context_(tree_),
      browser_(tree_, location, notices_, context_),
      twips_(this) {
    setWindowTitle(kProgramTitle);
    setWindowIcon(icons_.ForKey(images::kEmblem));
    SetupWidgets();
    SetupPlayer();
    // Made only after SetupWidgets and SetupPlayer, because it takes the panel, the status area
    // and the sound player by reference.
    activation_ = std::make_unique<EntryActivation>(browser_, services_, *panel_, *status_,
                                                    *player_, context_);
    // Must follow the activation: SetupMenus dereferences activation_ for the tree commands.
    SetupMenus();
    // The wiring takes menus_.tree, which SetupMenus has just made.
    treeWiring_ =
        new TreeWiring(*treeView_, context_, browser_, services_, *activation_, *menus_.tree);
    ObserveContext();
    // The menu bar's height is added so that the central area keeps the designed inner height.
    resize(twips_.ToPixels(kInnerWidthTwips),
           twips_.ToPixels(kInnerHeightTwips) + menuBar()->sizeHint().height());
}

ViewerWindow::~ViewerWindow() = default;

void ViewerWindow::SetupWidgets() {
    central_ = new QWidget(this);
    setCentralWidget(central_);

    treeView_ = new GameTreeView(central_);
    treeView_->setObjectName("Tree");
    treeView_->setModel(&tree_);
    // Chooses each node's icon: an expanded node shows its expanded image when it has one,
    // otherwise its normal image; a node with no image key gets no icon.
    tree_.SetDecorator([this](const Node& node, int role) -> QVariant {
        if (role == Qt::DecorationRole) {
            const std::string& key = node.expanded() && !node.expandedImage().empty()
                                         ? node.expandedImage()
                                         : node.image();
            if (key.empty()) return {};
            return icons_.ForKey(key);
        }
        // Grey nodes take the palette's disabled text brush; every other role gets an empty
        // variant.
        if (role == Qt::ForegroundRole && node.grey()) {
            return palette().brush(QPalette::Disabled, QPalette::Text);
        }
        return {};
    });

    slide_ = new SplitterBar(central_);
    panel_ = new ContentPanes(twips_.ToPixels(kPlayerHeightTwips), central_);
    status_ = new StatusArea(this);
    setStatusBar(status_);
    // No observer is connected yet, since ObserveContext runs later; later style changes reach the
    // panes through textStyleChanged.
    context_.SetTextStyle(panel_->InitialTextStyle());
    // Created here, so any resize before this point finds layout_ null and is skipped in
    // resizeEvent.
    layout_ = new WindowLayout(*central_, *treeView_, *slide_, *panel_, *status_, twips_);
    state_ = std::make_unique<WindowState>(*this, *layout_, context_, twips_);

    // F5 repaints the control that has the focus; the window sees it before its controls.
    auto* refresh = new QShortcut(QKeySequence(Qt::Key_F5), this);
    refresh->setContext(Qt::WindowShortcut);
    connect(refresh, &QShortcut::activated, this, [] {
        // With no focused widget, F5 does nothing.
        if (QWidget* focused = QApplication::focusWidget()) focused->repaint();
    });
}

void ViewerWindow::SetupPlayer() {
    // The control goes to the panel's player pane and the sound player wraps it; both must exist
    // before the activation is built.
    playerControl_ = new PlayerControl;
    playerControl_->setObjectName("Mci");
    panel_->playerPanel()->SetPlayer(playerControl_);
    player_ = MakeSoundPlayer(*playerControl_);
}

void ViewerWindow::SetupMenus() {
    // Order matters: the tree commands take the saving commands, the file commands take the tree
    // commands and the find, and the player commands take the options commands, so each is made
    // after what it is handed.
    find_ = std::make_unique<WindowFind>(context_, browser_, *panel_, *status_, *player_,
                                         *treeView_, this, services_);
    saving_ = std::make_unique<SaveCommands>(*this, context_, browser_, services_, *status_,
                                             settings_.saveAllChoices);
    menus_.tree =
        std::make_unique<TreeCommands>(context_, browser_, *activation_, *saving_, services_);
    menus_.file =
        std::make_unique<FileCommands>(context_, browser_, *menus_.tree, *find_, services_);
    menus_.options = std::make_unique<OptionsCommands>(context_, browser_.location(), services_);
    menus_.help = std::make_unique<HelpCommands>(this, context_, services_);
    menus_.picture = std::make_unique<PictureCommands>(context_, *panel_, services_);
    menus_.player =
        std::make_unique<PlayerCommands>(context_, *playerControl_, *menus_.options, services_);
    menus_.status = std::make_unique<StatusCommands>(*status_, services_);
    // Only the File, Options and Help menus go into the menu bar; the others open on request
    // through the connections below.
    menuBar()->addMenu(menus_.file->menu());
    menuBar()->addMenu(menus_.options->menu());
    menuBar()->addMenu(menus_.help->menu());

    // The context menus open where the panes ask for them.
    connect(panel_, &ContentPanes::pictureMenuRequested, menus_.picture.get(),
            &PictureCommands::Show);
    connect(panel_, &ContentPanes::pictureDoubleClicked, menus_.picture.get(),
            &PictureCommands::ToggleAutoSize);
    connect(panel_, &ContentPanes::zoomRequested, menus_.picture.get(), &PictureCommands::Zoom);
    connect(panel_, &ContentPanes::pictureViewChanged, this,
            [this] { status_->SetPictureScale(panel_->PictureScaleText()); });
    connect(panel_, &ContentPanes::playerMenuRequested, menus_.player.get(), &PlayerCommands::Show);
    connect(status_, &StatusArea::menuRequested, menus_.status.get(), &StatusCommands::Show);
    connect(status_, &StatusArea::doubleClicked, menus_.status.get(), &StatusCommands::Copy);
    // A right-button release on the player control opens the player menu at the cursor's screen
    // position.
    connect(playerControl_, &PlayerControl::MouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
                if (button == Qt::RightButton) menus_.player->Show(QCursor::pos());
            });
    connect(playerControl_, &PlayerControl::PrevClick, this,
            [this] { activation_->StepSound(false); });
    connect(playerControl_, &PlayerControl::NextClick, this,
            [this] { activation_->StepSound(true); });
    // At the end of a sound, Autoplay steps on to the next one; without it nothing follows.
    connect(playerControl_, &PlayerControl::EndofFile, this, [this] {
        if (context_.options().autoplay) activation_->StepSound(true);
    });
}

// The window shows what the context reports.
void ViewerWindow::ObserveContext() {
    connect(&context_, &ViewerContext::busyChanged, this, &ViewerWindow::ShowBusy);
    connect(&context_, &ViewerContext::progressChanged, status_, &StatusArea::SetProgress);
    // repaint paints the tree at once instead of waiting for the event loop.
    connect(&context_, &ViewerContext::treeVisibilityRequested, this, [this](bool visible) {
        treeView_->setVisible(visible);
        if (visible) treeView_->repaint();
    });
    // The game is opened anew: nothing it showed is shown any more.
    connect(&context_, &ViewerContext::panesReleaseRequested, this, [this] {
        // Clearing the caption goes back through the context, whose shownCaptionChanged resets the
        // window title as well.
        playerControl_->SetFilename("");
        panel_->HideActivePane();
        context_.SetShownCaption("");
        status_->SetText("");
    });
    connect(&context_, &ViewerContext::shownCaptionChanged, this,
            [this](const std::string& caption) {
                // A caption "intro" gives "intro - " followed by the program title; an empty
                // caption gives the title alone.
                setWindowTitle(caption.empty() ? QString(kProgramTitle)
                                               : DecodeText(caption) + " - " + kProgramTitle);
            });
    connect(&context_, &ViewerContext::noticeRequested, status_, &StatusArea::SetText);
    connect(&context_, &ViewerContext::closeRequested, this, &ViewerWindow::CloseProgram);
    connect(&context_, &ViewerContext::gameOpened, this, [this] {
        // The missing-folders notice is shown only when every top folder is unavailable.
        if (browser_.TopFoldersAllUnavailable()) {
            status_->SetText(MissingFoldersNotice(browser_.location()));
        }
    });
    connect(&context_, &ViewerContext::optionsChanged, this,
            [this] { panel_->SetScaleToFit(context_.options().autoSize); });
    connect(&context_, &ViewerContext::textStyleChanged, this,
            [this] { panel_->SetTextStyle(context_.textStyle()); });
}

// While busy the window takes no input, shows the hourglass, "Loading..." and the progress.
// Disabling a widget takes its keyboard focus away: the widget that had it gets it back, so that
// the arrows and Space go on working after a load.
void ViewerWindow::ShowBusy(bool busy) {
    // Held in a QPointer, so a widget deleted while busy reads as null and no focus is restored.
    if (busy) focusBeforeBusy_ = QApplication::focusWidget();
    central_->setEnabled(!busy);
    menuBar()->setEnabled(!busy);
    services_.SetBusyPointer(busy);
    status_->SetBusy(busy);
    // Focus goes back only to a widget that is still in this window, visible and enabled.
    if (!busy && focusBeforeBusy_ != nullptr && focusBeforeBusy_->window() == this &&
        focusBeforeBusy_->isVisible() && focusBeforeBusy_->isEnabled()) {
        focusBeforeBusy_->setFocus(Qt::OtherFocusReason);
    }
}

// ---- load and unload -------------------------------------------------------------------------

void ViewerWindow::Load() {
    // The first-start placement is collected and handed to Read, and what Read returns is applied.
    state_->PlaceForFirstStart();
    state_->Apply(settings_.Read(state_->Collect()));
    // A non-empty store notice is shown as an exclamation box once the settings are applied.
    if (const std::string notice = settings_.StoreNotice(); !notice.empty()) {
        services_.ShowMessage({notice, kProgramTitle, MessageIcon::Exclamation});
    }
    PrepareProgramFolder();
}

void ViewerWindow::Unload() {
    // Both closeEvent and CloseProgram call this; closed_ makes every call after the first do
    // nothing.
    if (closed_) return;
    closed_ = true;
    // Releasing the panes clears the player's file name before the scratch folder is emptied.
    context_.ReleasePanes();
    EmptyScratchFolder();
    SaveSettings();
    // Every other visible top-level window is closed; this one is left to the caller.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible()) window->close();
    }
}

void ViewerWindow::SaveSettings() {
    settings_.Write(state_->Collect());
}

void ViewerWindow::CloseProgram() {
    // During a search the call is queued to run again afterwards, when searching() is false and
    // the unload goes ahead.
    if (context_.searching()) {
        context_.RunWhenTreeIsFree([this] { CloseProgram(); });
        return;
    }
    Unload();
    hide();
    QCoreApplication::exit(0);
}

void ViewerWindow::closeEvent(QCloseEvent* event) {
    // The event is ignored now; the queued close() comes back into this handler once no search is
    // running.
    if (context_.searching()) {
        // The window closes once the search has ended.
        event->ignore();
        context_.RunWhenTreeIsFree([this] { close(); });
        return;
    }
    Unload();
    event->accept();
    QCoreApplication::exit(0);
}

void ViewerWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The window state is told only after the base class has handled the show.
    state_->Shown();
}

void ViewerWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // layout_ is null until SetupWidgets creates it, so a resize before then is skipped.
    if (layout_ != nullptr) layout_->Apply();
}

}  // namespace orvane
