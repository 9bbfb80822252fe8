#include "app/entry_activation.h"

#include <QImage>
#include <algorithm>

#include "app/content_panes.h"
#include "app/desktop_open.h"
#include "app/status_area.h"
#include "app/viewer_context.h"
#include "base/file_names.h"
#include "base/game_error.h"
#include "base/member_tag.h"
#include "base/text_codec.h"
#include "extract/converters.h"
#include "extract/sound_conversion.h"
#include "gamedata/browser_host.h"
#include "gamedata/entry_data.h"
#include "gamedata/game_browser.h"
#include "gamedata/game_files.h"
#include "gamedata/node_names.h"
#include "gamedata/node_tree.h"
#include "gamedata/record_details.h"
#include "platform/error_report.h"
#include "platform/file_types.h"
#include "platform/platform_services.h"

namespace orvane {

namespace {

using Pane = ContentPanes::Pane;

// Text members beyond this size show their start: the text pane slows down long before.
constexpr std::uint64_t kMaxTextBytes = 8u << 20;

bool IsSoundExtension(const std::string& ext) {
    return ext == "isn" || ext == "iss" || ext == "ssn" || ext == "sn";
}

// The part of a sound node's tag after its first NUL: the caption a record gave it.
std::string CaptionText(const std::string& tag) {
    auto nul = tag.find('\0');
    return nul == std::string::npos ? tag : tag.substr(nul + 1);
}

QImage ToImage(const Picture& picture) {
    if (picture.empty()) return {};
    return QImage(picture.pixels.data(), picture.width, picture.height, picture.stride,
                  QImage::Format_BGR888)
        .copy();
}

}  // namespace

EntryActivation::EntryActivation(GameBrowser& browser, ContentPanes& panes, StatusArea& status,
                                 SoundPlayer& player, ViewerContext& context,
                                 PlatformServices& services)
    : browser_(browser),
      services_(services),
      panes_(panes),
      status_(status),
      player_(player),
      context_(context) {}

EntryActivation::~EntryActivation() = default;

void EntryActivation::NodeClick(Node* node) {
    try {
        player_.SetFilename("");
        conversion_.reset();
        panes_.HideActivePane();
        context_.SetShownCaption("");
        // A texture set without textures asks for a first texture that is not there.
        if (node == nullptr) throw GameError(kObjectNotSet, "The texture set holds no texture");
        notice_.clear();
        Dispatch(node);
        panes_.ModeChange();
        // A texture set has named the texture it shows already.
        if (panes_.activePane() != Pane::None && context_.shownCaption().empty()) {
            context_.SetShownCaption(node->text());
        }
        std::string path = LocateGameFile(browser_.location(), node->key()).value_or("");
        QString where = QString::fromStdString(path) + " (" + DecodeText(node->key()) + ")";
        status_.SetText(notice_.isEmpty() ? where : notice_ + ": " + where);
    } catch (...) {
        ReportError(services_, "NodeClick");
    }
}

void EntryActivation::Dispatch(Node* node) {
    if (node->image() == images::kSystem) {
        ClickXrc(node);
        return;
    }
    std::string ext = FileExt(node->key());
    if (IsSoundExtension(ext)) {
        ShowSound(node);
    } else if (ext == "txt") {
        ShowText(node);
    } else if (ext == "tm") {
        ShowTextureSet(node);
    } else if (ext == "bmp") {
        ShowTexture(node);
    } else if (ext == "xmg") {
        ShowImage(node);
    } else if (ext == "bbb" || ext == "sss") {
        OpenVideo(node);
    } else if (IsEntryNode(*node)) {
        ShowEntryDetails(node);
    } else {
        panes_.SetActivePane(Pane::None);
    }
}

// A text record carries its text as its tag; a text member of an archive is its bytes (its
// tag only locates them).
void EntryActivation::ShowText(Node* node) {
    panes_.SetActivePane(Pane::Text);
    if (!IsMemberTag(node->tag())) {
        panes_.SetText(node->tag());
        return;
    }
    ByteRange data = EntryData(browser_.location(), *node);
    if (data.size() <= kMaxTextBytes) {
        panes_.SetText(std::string(data.Bytes(0, data.size())));
        return;
    }
    panes_.SetText(std::string(data.Bytes(0, kMaxTextBytes)) + "\r\n\r\n[" +
                   std::to_string(data.size() - kMaxTextBytes) + " more bytes not shown]");
}

// What the program does not interpret is shown as its first bytes, as records are; an entry
// that is not there shows nothing.
void EntryActivation::ShowEntryDetails(Node* node) {
    if (!LocateGameFile(browser_.location(), node->key())) {
        panes_.SetActivePane(Pane::None);
        return;
    }
    ByteRange data = EntryData(browser_.location(), *node);
    std::uint64_t shown = std::min<std::uint64_t>(data.size(), kEntryDumpBytes);
    panes_.SetText(EntryDetails(*node, data.Bytes(0, shown), data.size()));
    panes_.SetActivePane(Pane::Text);
}

// A record's details: what is known of data the program does not interpret.
void EntryActivation::ClickXrc(Node* node) {
    panes_.SetText(RecordDetails(*node));
    panes_.SetActivePane(Pane::Text);
}

void EntryActivation::ShowSound(Node* node) {
    panes_.SetActivePane(Pane::Player);
    player_.SetCaption(node->text());
    // The player starts on the file while the rest of it is still being written.
    conversion_ = SoundConversion::Start(browser_, *node, context_.options().playStereoFiles);
    player_.SetFilename(conversion_ ? conversion_->path() : "");
    if (player_.Filename().empty()) {
        services_.Beep();
        panes_.SetActivePane(Pane::None);
        if (context_.options().autoplay) StepSound(true);
        return;
    }
    player_.Play();
    panes_.SetText(CaptionText(node->tag()));
}

// A texture set shows its first texture, listing the textures first when needed. The inner
// activation reports a set without textures; this one still finishes.
void EntryActivation::ShowTextureSet(Node* node) {
    if (node->child() != nullptr && node->child()->text() == kPlaceholderText) {
        browser_.OpenTm(node);
    }
    browser_.tree().SetExpanded(node, true);
    NodeClick(node->child());
}

void EntryActivation::ShowTexture(Node* node) {
    panes_.SetActivePane(Pane::Pic);
    std::string output;
    std::string written = CnvtTm(browser_, *node, output);
    QImage picture;
    if (!written.empty()) picture.load(QString::fromStdString(written), "BMP");
    panes_.SetPicture(picture, node->text());
    // The converter has said why in its box, or the set holds no texture of this name.
    if (picture.isNull()) ShowNoPicture("the texture could not be read from its set");
}

void EntryActivation::ShowImage(Node* node) {
    BusyScope busy(browser_.host());
    panes_.SetActivePane(Pane::Pic);
    const DecodedImage decoded = DecodeImage(browser_, *node);
    panes_.SetPicture(ToImage(decoded.picture), node->text());
    if (decoded.picture.empty()) ShowNoPicture(DecodeText(decoded.failure));
}

// A damaged picture leaves no empty pane: the pane and the status bar say why.
void EntryActivation::ShowNoPicture(const QString& why) {
    notice_ = "The picture cannot be shown: " + why;
    panes_.SetPictureMessage(notice_);
}

void EntryActivation::StepSound(bool next) {
    Node* selected = context_.currentNode();
    if (selected == nullptr) return;
    Node* sibling = next ? selected->next() : selected->previous();
    // A sound node is known by its key: in script mode its caption is the record's name.
    if (sibling == nullptr || !IsSoundExtension(FileExt(sibling->key()))) return;
    context_.SetCurrentNode(sibling);
    NodeClick(sibling);
}

// A video goes to the desktop's player for its type; without one the status bar says so.
void EntryActivation::OpenVideo(Node* node) {
    panes_.SetActivePane(Pane::None);
    std::string path = LocateGameFile(browser_.location(), node->key()).value_or("");
    const VideoType* type = VideoTypeFor(FileExt(node->key()));
    if (!path.empty() && type != nullptr && !services_.HasDesktopApplication(type->mimeType)) {
        notice_ = QString("No application is set up for ") + type->name;
        return;
    }
    ShellOpen(services_, path);
}

}  // namespace orvane
