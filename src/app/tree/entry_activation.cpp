#include "app/tree/entry_activation.h"

#include <QImage>
#include <QList>
#include <algorithm>

#include "app/desktop_open.h"
#include "app/panes/content_panes.h"
#include "app/panes/status_area.h"
#include "app/viewer_context.h"
#include "base/file_names.h"
#include "base/game_error.h"
#include "base/text_codec.h"
#include "extract/decode.h"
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

// The name under which activation reports what went wrong.
constexpr const char* kReportName = "NodeClick";

using Pane = ContentPanes::Pane;

// Text members beyond this size show their start: the text pane slows down long before.
constexpr std::uint64_t kMaxTextBytes = 8u << 20;

// The part of a sound node's tag after its first NUL: the caption a record gave it.
std::string CaptionText(const std::string& tag) {
    auto nul = tag.find('\0');
    return nul == std::string::npos ? tag : tag.substr(nul + 1);
}

// An 8-bit picture stays 8-bit, with its palette: copied or saved from the pane, it is the
// bitmap a save of the texture writes.
QImage ToImage(const Picture& picture) {
    if (picture.empty()) return {};
    if (!picture.palette) {
        return QImage(picture.pixels.data(), picture.width, picture.height, picture.stride,
                      QImage::Format_BGR888)
            .copy();
    }
    QImage image = QImage(picture.pixels.data(), picture.width, picture.height, picture.stride,
                          QImage::Format_Indexed8)
                       .copy();
    const ColourTable& table = *picture.palette;
    QList<QRgb> colours;
    colours.reserve(static_cast<qsizetype>(table.size() / 4));
    for (std::size_t i = 0; i < table.size(); i += 4) {
        colours.push_back(qRgb(table[i + 2], table[i + 1], table[i]));
    }
    image.setColorTable(colours);
    return image;
}

}  // namespace

EntryActivation::EntryActivation(GameBrowser& browser, PlatformServices& services,
                                 ContentPanes& panes, StatusArea& status, SoundPlayer& player,
                                 ViewerContext& context)
    : browser_(browser),
      services_(services),
      boxes_(services),
      panes_(panes),
      status_(status),
      player_(player),
      context_(context) {}

EntryActivation::~EntryActivation() = default;

void EntryActivation::ActivateNode(Node* node) {
    try {
        player_.SetFilename("");
        conversion_.reset();
        panes_.HideActivePane();
        context_.SetShownCaption("");
        // A texture set without textures asks for a first texture that is not there.
        if (node == nullptr) throw GameError(kObjectNotSet, "The texture set holds no texture");
        notice_.clear();
        const LocatedEntry entry = LocateEntry(browser_.location(), *node);
        Dispatch(node, entry);
        panes_.ShowActivePane();
        // A texture set has named the texture it shows already.
        if (panes_.activePane() != Pane::None && context_.shownCaption().empty()) {
            context_.SetShownCaption(node->text());
        }
        QString where = QString::fromStdString(entry.file) + " (" + DecodeText(node->key()) + ")";
        status_.SetText(notice_.isEmpty() ? where : notice_ + ": " + where);
    } catch (const std::exception&) {
        ReportError(services_, kReportName);
    }
}

void EntryActivation::Dispatch(Node* node, const LocatedEntry& entry) {
    switch (entry.kind) {
        case EntryKind::Record:
            ShowRecordDetails(node);
            return;
        case EntryKind::Sound:
            ShowSound(node, entry);
            return;
        case EntryKind::Text:
            ShowText(entry);
            return;
        case EntryKind::TextureSet:
            ShowTextureSet(node);
            return;
        case EntryKind::Texture:
            ShowTexture(node, entry);
            return;
        case EntryKind::Image:
            ShowImage(node, entry);
            return;
        case EntryKind::Video:
            OpenVideo(entry);
            return;
        case EntryKind::Other:
            if (IsEntryNode(*node)) {
                ShowEntryDetails(node, entry);
                return;
            }
            break;
        case EntryKind::Folder:
        case EntryKind::Archive:
            break;
    }
    panes_.SetActivePane(Pane::None);
}

// A text record carries its text as its tag; a text member of an archive is its bytes (its
// tag only locates them).
void EntryActivation::ShowText(const LocatedEntry& entry) {
    panes_.SetActivePane(Pane::Text);
    if (entry.keptText()) {
        panes_.SetText(entry.tag);
        return;
    }
    const ByteRange& data = entry.bytes.value();
    if (data.size() <= kMaxTextBytes) {
        panes_.SetText(std::string(data.Bytes(0, data.size())));
        return;
    }
    panes_.SetText(std::string(data.Bytes(0, kMaxTextBytes)) + "\r\n\r\n[" +
                   std::to_string(data.size() - kMaxTextBytes) + " more bytes not shown]");
}

// What the program does not interpret is shown as its first bytes, as records are; an entry
// that is not there shows nothing.
void EntryActivation::ShowEntryDetails(Node* node, const LocatedEntry& entry) {
    if (entry.file.empty()) {
        panes_.SetActivePane(Pane::None);
        return;
    }
    const ByteRange& data = entry.bytes.value();
    std::uint64_t shown = std::min<std::uint64_t>(data.size(), kEntryDumpBytes);
    panes_.SetText(EntryDetails(*node, data.Bytes(0, shown), data.size()));
    panes_.SetActivePane(Pane::Text);
}

// A record's details: what is known of data the program does not interpret.
void EntryActivation::ShowRecordDetails(Node* node) {
    panes_.SetText(RecordDetails(*node));
    panes_.SetActivePane(Pane::Text);
}

void EntryActivation::ShowSound(Node* node, const LocatedEntry& entry) {
    panes_.SetActivePane(Pane::Player);
    player_.SetCaption(node->text());
    // The player starts on the file while the rest of it is still being written.
    SoundConversion::Started started =
        SoundConversion::Start(entry, context_.options().playStereoFiles, boxes_);
    if (started.notice) boxes_.Tell(*started.notice);
    conversion_ = std::move(started.conversion);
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
        browser_.ListTextures(node);
    }
    browser_.tree().SetExpanded(node, true);
    ActivateNode(node->child());
}

// Decoded in memory from its set.
void EntryActivation::ShowTexture(Node* node, const LocatedEntry& entry) {
    panes_.SetActivePane(Pane::Picture);
    const DecodedPicture decoded = DecodePicture(entry);
    if (decoded.failure && decoded.failure->notice) boxes_.Tell(*decoded.failure->notice);
    const QImage picture = ToImage(decoded.picture);
    panes_.SetPicture(picture, node->text());
    // The converter has said why in its box, or the set holds no texture of this name.
    if (picture.isNull()) ShowNoPicture("the texture could not be read from its set");
}

void EntryActivation::ShowImage(Node* node, const LocatedEntry& entry) {
    BrowserHost& host = browser_.host();
    BusyScope busy(host);
    panes_.SetActivePane(Pane::Picture);
    const DecodedPicture decoded =
        DecodePicture(entry, [&host](int percent) { host.SetProgress(percent); });
    if (decoded.failure && decoded.failure->notice) boxes_.Tell(*decoded.failure->notice);
    panes_.SetPicture(ToImage(decoded.picture), node->text());
    if (decoded.picture.empty()) {
        ShowNoPicture(decoded.failure ? DecodeText(ErrorText(decoded.failure->error)) : "");
    }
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
    if (sibling == nullptr || KindOf(*sibling) != EntryKind::Sound) return;
    context_.SetCurrentNode(sibling);
    ActivateNode(sibling);
}

// A video goes to the desktop's player for its type; without one the status bar says so.
void EntryActivation::OpenVideo(const LocatedEntry& entry) {
    panes_.SetActivePane(Pane::None);
    const VideoType* type = VideoTypeFor(ExtensionOf(entry.key));
    if (!entry.file.empty() && type != nullptr &&
        !services_.HasDesktopApplication(type->mimeType)) {
        notice_ = QString("No application is set up for ") + type->name;
        return;
    }
    ShellOpen(services_, entry.file);
}

}  // namespace orvane
