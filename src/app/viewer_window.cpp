#include "app/viewer_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QShortcut>
#include <QTreeView>
#include <filesystem>

#include "app/content_panes.h"
#include "app/find_dialog.h"
#include "app/find_dialog_logic.h"
#include "app/find_search.h"
#include "app/layout_rules.h"
#include "app/player_panel.h"
#include "app/sound_player.h"
#include "app/splitter_bar.h"
#include "app/status_area.h"
#include "base/text_codec.h"
#include "gamedata/node_names.h"
#include "platform/paths.h"
#include "platform/platform_services.h"
#include "player/mci_control.h"

namespace orvane {

namespace {
// Sizes of the window's design, in twips.
constexpr int kInnerWidthTwips = 6990;
constexpr int kInnerHeightTwips = 4245;
constexpr int kSplitterWidthTwips = 45;
constexpr int kInitialTreeWidthTwips = 2800;
constexpr int kPlayerHeightTwips = 585;
}  // namespace

ViewerWindow::ViewerWindow(PlatformServices& services, const GameLocation& location)
    : services_(services), browser_(tree_, location, services, *this), twips_(this) {
    setWindowTitle(kProgramTitle);
    setWindowIcon(icons_.ForKey(images::kEmblem));
    SetupWidgets();
    SetupMenus();
    SetupPlayer();
    activation_ =
        std::make_unique<EntryActivation>(browser_, *panel_, *status_, *player_, options_);
    activation_->SetNextSoundAction([this] { StepSound(true); });
    SetupFind();
    WireTree();
    resize(twips_.ToPixels(kInnerWidthTwips),
           twips_.ToPixels(kInnerHeightTwips) + menuBar()->sizeHint().height());
}

ViewerWindow::~ViewerWindow() = default;

void ViewerWindow::SetupWidgets() {
    central_ = new QWidget(this);
    setCentralWidget(central_);

    treeView_ = new QTreeView(central_);
    treeView_->setObjectName("Tree");
    treeView_->setHeaderHidden(true);
    treeView_->setUniformRowHeights(true);
    treeView_->setModel(&tree_);

    slide_ = new SplitterBar(central_);
    panel_ = new ContentPanes(twips_.ToPixels(kPlayerHeightTwips), central_);

    status_ = new StatusArea(this);
    setStatusBar(status_);

    treeWidth_ = twips_.ToPixels(kInitialTreeWidthTwips);
    connect(slide_, &SplitterBar::dragStarted, this, [this](int x) { dragStartX_ = x; });
    connect(slide_, &SplitterBar::dragged, this, [this](int x) {
        int S = status_->height();
        treeWidth_ = layout::SplitterPosition(slide_->x(), x, dragStartX_, central_->width(), S,
                                              twips_.ToPixels(layout::kMaxTreeWidthTwips));
        LayoutWindow();
    });

    // A double-click on the picture toggles scale-to-fit ("&Auto Size"); one on the status bar
    // copies its text.
    connect(panel_, &ContentPanes::pictureDoubleClicked, this,
            [this] { panel_->SetScaleToFit(!panel_->scaleToFit()); });
    connect(status_, &StatusArea::doubleClicked, this,
            [this] { services_.SetClipboardText(EncodeText(status_->text())); });

    // F5 repaints the control that has the focus; the window sees it before its controls.
    auto* refresh = new QShortcut(QKeySequence(Qt::Key_F5), this);
    refresh->setContext(Qt::WindowShortcut);
    connect(refresh, &QShortcut::activated, this, [] {
        if (QWidget* focused = QApplication::focusWidget()) focused->repaint();
    });
}

void ViewerWindow::SetupPlayer() {
    mci_ = new MciControl;
    mci_->setObjectName("Mci");
    panel_->playerPanel()->SetPlayer(mci_);
    player_ = MakeSoundPlayer(*mci_);
    connect(mci_, &MciControl::PrevClick, this, [this] { StepSound(false); });
    connect(mci_, &MciControl::NextClick, this, [this] { StepSound(true); });
    connect(mci_, &MciControl::EndofFile, this, [this] {
        if (options_.autoplay) StepSound(true);
    });
    connect(mci_, &MciControl::MouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
                if (button == Qt::RightButton) emit panel_->playerMenuRequested(QCursor::pos());
            });
}

void ViewerWindow::SetupFind() {
    FindSearch::Tree tree{[this] { return tree_.NodeAt(treeView_->currentIndex()); },
                          [this](Node* node) { RevealNode(node); }};
    findSearch_ = std::make_unique<FindSearch>(browser_, *panel_, *status_, *player_, tree);
    findDialog_ = std::make_unique<FindDialogLogic>(*findSearch_);
    findDialog_->SetViewFactory([this] {
        findWindow_ = new FindDialog(*findDialog_, this);
        return findWindow_;
    });
}

void ViewerWindow::SetupMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("mnuFile");
    QAction* reset = file->addAction("&Reset Game");
    connect(reset, &QAction::triggered, this,
            [this] { findSearch_->RunAfterSearch([this] { browser_.OpenGame(); }); });
    file->addSeparator();
    fileModeAction_ = file->addAction("File Mode");
    scriptModeAction_ = file->addAction("Script Mode");
    fileModeAction_->setCheckable(true);
    scriptModeAction_->setCheckable(true);
    fileModeAction_->setChecked(true);
    // Rebuilding the tree waits for a running search to end.
    connect(fileModeAction_, &QAction::triggered, this,
            [this] { findSearch_->RunAfterSearch([this] { SetViewMode(true); }); });
    connect(scriptModeAction_, &QAction::triggered, this,
            [this] { findSearch_->RunAfterSearch([this] { SetViewMode(false); }); });
    file->addSeparator();
    QAction* exit = file->addAction("E&xit");
    connect(exit, &QAction::triggered, this, [this] { CloseProgram(); });
}

void ViewerWindow::SetFileModeChecked(bool fileMode) {
    fileModeAction_->setChecked(fileMode);
    scriptModeAction_->setChecked(!fileMode);
}

void ViewerWindow::SetViewMode(bool fileMode) {
    // Choosing either entry, also the one already checked, opens the game anew.
    SetFileModeChecked(fileMode);
    browser_.OpenGame();
}

void ViewerWindow::WireTree() {
    tree_.SetDecorator([this](const Node& node, int role) -> QVariant {
        if (role == Qt::DecorationRole) {
            const std::string& key = node.expanded() && !node.expandedImage().empty()
                                         ? node.expandedImage()
                                         : node.image();
            if (key.empty()) return {};
            return icons_.ForKey(key);
        }
        if (role == Qt::ForegroundRole && node.grey()) {
            return palette().brush(QPalette::Disabled, QPalette::Text);
        }
        return {};
    });
    // The model's expanded flags lead; the view follows them.
    connect(&tree_, &NodeTree::expandedChanged, this,
            [this](const QModelIndex& index, bool expanded) {
                syncingExpansion_ = true;
                treeView_->setExpanded(index, expanded);
                syncingExpansion_ = false;
            });
    connect(treeView_, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (syncingExpansion_) return;
        if (Node* node = tree_.NodeAt(index)) TreeExpanded(node);
    });
    // A click or Space activates a node; a right-click never does.
    connect(treeView_, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        if (rightButton_) return;
        if (Node* node = tree_.NodeAt(index)) NodeClick(node);
    });
    treeView_->installEventFilter(this);
    treeView_->viewport()->installEventFilter(this);
    connect(treeView_, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (syncingExpansion_) return;
        Node* node = tree_.NodeAt(index);
        if (node == nullptr) return;
        if (node->key() != kRootArchive) {
            browser_.NodeCollapse(node);
            return;
        }
        // Collapsing the root opens the game anew: a running search ends first.
        findSearch_->RunAfterSearch([this] {
            if (Node* root = tree_.Find(kRootArchive)) browser_.NodeCollapse(root);
        });
    });
}

void ViewerWindow::TreeExpanded(Node* node) {
    // Reading another top-level folder unloads the one a running search may be in: the search
    // ends first, and the folder is read after it.
    bool topFolder = node->parent() != nullptr && node->parent()->parent() == nullptr;
    if (!topFolder || !GameBrowser::IsPendingArchiveFolder(*node)) {
        browser_.NodeExpand(node);
        return;
    }
    findSearch_->RunAfterSearch([this, key = node->key()] {
        if (Node* folder = tree_.Find(key)) browser_.NodeExpand(folder);
    });
}

void ViewerWindow::NodeClick(Node* node) {
    activation_->NodeClick(node);
}

void ViewerWindow::StepSound(bool next) {
    Node* selected = tree_.NodeAt(treeView_->currentIndex());
    if (selected == nullptr) return;
    Node* sibling = next ? selected->next() : selected->previous();
    // Sound nodes are the ones whose captions end in ".wav".
    if (sibling == nullptr || FileExt(sibling->text()) != "wav") return;
    treeView_->setCurrentIndex(tree_.IndexOf(sibling));
    NodeClick(sibling);
}

void ViewerWindow::RevealNode(Node* node) {
    for (Node* n = node->parent(); n != nullptr; n = n->parent()) {
        if (!n->expanded()) tree_.SetExpanded(n, true);
    }
    QModelIndex index = tree_.IndexOf(node);
    treeView_->setCurrentIndex(index);
    treeView_->scrollTo(index);
}

bool ViewerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == treeView_->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton) rightButton_ = true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // Cleared after the view has handled the release, so its click is still ignored.
            if (rightButton_)
                QMetaObject::invokeMethod(
                    this, [this] { rightButton_ = false; }, Qt::QueuedConnection);
        }
        return false;
    }
    if (watched == treeView_) {
        if (event->type() == QEvent::KeyPress) {
            rightButton_ = false;
            // Space is the tree's activation key only: the view never sees it.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) return true;
        } else if (event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Space && !key->isAutoRepeat()) {
                if (Node* node = tree_.NodeAt(treeView_->currentIndex())) NodeClick(node);
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- load and unload -------------------------------------------------------------------------

void ViewerWindow::Load() {
    CreateProgramFolder();
    std::error_code ec;
    std::filesystem::create_directories(ScratchFolder(), ec);
}

void ViewerWindow::Unload() {
    if (closed_) return;
    closed_ = true;
    ReleasePanes();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(ScratchFolder(), ec)) {
        std::error_code removeError;
        if (entry.is_regular_file(removeError)) std::filesystem::remove(entry.path(), removeError);
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible()) window->close();
    }
}

void ViewerWindow::CloseProgram() {
    if (Searching()) {
        findSearch_->RunAfterSearch([this] { CloseProgram(); });
        return;
    }
    Unload();
    hide();
    QCoreApplication::exit(0);
}

void ViewerWindow::closeEvent(QCloseEvent* event) {
    if (Searching()) {
        // The window closes once the search has ended.
        event->ignore();
        findSearch_->RunAfterSearch([this] { close(); });
        return;
    }
    Unload();
    event->accept();
    QCoreApplication::exit(0);
}

// ---- busy state ------------------------------------------------------------------------------

void ViewerWindow::Wait(bool busy) {
    busy_ = busy;
    // A search reads folder after folder while the window stays usable, and its status line
    // says where it is: the folders it reads do not make the window busy. (Disabling the window
    // and painting the progress for each folder would take most of a search's time.)
    if (Searching()) return;
    central_->setEnabled(!busy);
    menuBar()->setEnabled(!busy);
    services_.SetBusyPointer(busy);
    status_->SetBusy(busy);
}

void ViewerWindow::SetProgress(double percent) {
    if (Searching()) return;
    status_->SetProgress(percent);
}

bool ViewerWindow::Searching() const {
    return findSearch_ != nullptr && findSearch_->running();
}

bool ViewerWindow::FileModeChecked() const {
    return fileModeAction_->isChecked();
}

void ViewerWindow::SetTreeVisible(bool visible) {
    treeView_->setVisible(visible);
    if (visible) treeView_->repaint();
}

void ViewerWindow::ReleasePanes() {
    mci_->SetFilename("");
    panel_->HideActivePane();
}

// ---- layout ----------------------------------------------------------------------------------

void ViewerWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    LayoutWindow();
}

void ViewerWindow::LayoutWindow() {
    if (central_ == nullptr) return;
    int W = central_->width();
    int H = central_->height();
    int B = twips_.ToPixels(kSplitterWidthTwips);
    // The status bar lies outside the central area here, so the panes take its full height.
    auto panes = layout::LayoutWindow(W, H + status_->height(), status_->height(), B, treeWidth_);
    treeWidth_ = panes.treeWidth;
    treeView_->setGeometry(0, 0, std::max(0, panes.treeWidth), std::max(0, panes.treeHeight));
    slide_->setGeometry(std::max(0, panes.treeWidth), 0, B, std::max(0, panes.treeHeight));
    panel_->setGeometry(std::max(0, panes.treeWidth) + B, 0, std::max(0, panes.panelWidth),
                        std::max(0, panes.treeHeight));
}

}  // namespace orvane
