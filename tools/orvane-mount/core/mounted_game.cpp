#include "mounted_game.h"

#include <sys/stat.h>

#include <cerrno>
#include <exception>

#include "base/text_codec.h"
#include "extract/save_file.h"
#include "gamedata/game_browser.h"
#include "gamedata/global.h"
#include "gamedata/node.h"
#include "gamedata/node_names.h"
#include "gamedata/node_tree.h"
#include "platform/recording_services.h"

namespace orvane::mount {

namespace {

// What a node of a read archive costs, roughly: the node, its key index entry and its entry in
// a folder listing, besides its strings.
constexpr std::uint64_t kNodeBytes = 512;
// A conversion that failed is remembered, so that it is reported once.
constexpr std::uint64_t kFailureBytes = 64;

// Budget ids: 'A' + folder path for an archive's tree, 'C' + node key for a converted file.
constexpr char kArchiveId = 'A';
constexpr char kContentId = 'C';

std::string Normalized(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    return std::string(path);
}

// Whether path is folder or lies below it.
bool IsWithin(const std::string& path, const std::string& folder) {
    return path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

std::uint64_t TreeBytes(const Node& top) {
    std::uint64_t bytes = 0;
    const Node* node = top.child();
    while (node != nullptr) {
        bytes += kNodeBytes + node->key().size() + node->text().size() + node->tag().size();
        if (node->child() != nullptr) {
            node = node->child();
            continue;
        }
        while (node != nullptr && node->next() == nullptr) {
            node = node->parent();
            if (node == &top) node = nullptr;
        }
        if (node != nullptr) node = node->next();
    }
    return bytes;
}

std::string ForTerminal(const std::string& key) {
    return DecodeText(key).toStdString();
}

}  // namespace

MountedGame::MountedGame(GameBrowser& browser, RecordingServices& services, MountOptions options,
                         ReportFn report)
    : browser_(browser),
      services_(services),
      options_(std::move(options)),
      report_(std::move(report)),
      budget_(options_.memoryLimit) {
    root_.key = kRootArchive;
    root_.stat.mtime = MtimeOf(LocateGameFile(browser_.location(), kRootArchive));
}

NodeTree& MountedGame::tree() {
    return browser_.tree();
}

template <typename Step>
int MountedGame::Guarded(const std::string& path, Step step) {
    int result = -EIO;
    try {
        result = step();
    } catch (const std::exception& e) {
        ReportMessages("/" + path);
        report_("/" + path + ": " + e.what());
    }
    Trim(path);
    return result;
}

int MountedGame::Stat(std::string_view rawPath, EntryStat& stat) {
    const std::string path = Normalized(rawPath);
    return Guarded(path, [&] {
        const Entry* entry = Resolve(path);
        if (entry == nullptr) return -ENOENT;
        stat = entry->stat;
        return 0;
    });
}

int MountedGame::List(std::string_view path, std::vector<FolderEntry>& entries) {
    entries.clear();
    return List(path, 0, [&entries](const std::string& name, const EntryStat& stat) {
        entries.push_back({name, stat});
        return true;
    });
}

int MountedGame::List(std::string_view rawPath, std::size_t first, const VisitFn& visit) {
    const std::string path = Normalized(rawPath);
    return Guarded(path, [&] {
        const Entry* entry = Resolve(path);
        if (entry == nullptr) return -ENOENT;
        if (entry->stat.kind != EntryKind::Folder) return -ENOTDIR;
        const Listing* listing = ListingOf(path);
        if (listing == nullptr) return -ENOENT;
        for (std::size_t i = first; i < listing->entries.size(); ++i) {
            if (!visit(listing->entries[i].name, listing->entries[i].stat)) break;
        }
        return 0;
    });
}

int MountedGame::Key(std::string_view rawPath, std::string& key) {
    const std::string path = Normalized(rawPath);
    return Guarded(path, [&] {
        const Entry* entry = Resolve(path);
        if (entry == nullptr) return -ENOENT;
        key = entry->key;
        return 0;
    });
}

int MountedGame::Open(std::string_view rawPath, OpenedFile& file) {
    const std::string path = Normalized(rawPath);
    if (recent_.Find(path, file)) return 0;
    return Guarded(path, [&] {
        const Entry* found = Resolve(path);
        if (found == nullptr) return -ENOENT;
        if (found->stat.kind == EntryKind::Folder) return -EISDIR;
        // Nothing in opening changes the listings, which hold the entry.
        const Entry& entry = *found;
        const Node* node = tree().Find(entry.key);
        if (node == nullptr) return -ENOENT;
        file = entry.file.form == FileForm::Converted ? OpenConverted(entry, *node, path)
                                                      : OpenStored(entry, *node, path);
        if (file.readable() && file.size() != entry.stat.size) {
            NoteTrueSize(path, file.size());
            file.sizeDiffers = true;
        }
        recent_.Add(path, file);
        return 0;
    });
}

bool MountedGame::OpenRecent(std::string_view path, OpenedFile& file) {
    return recent_.Find(Normalized(path), file);
}

const MountedGame::Entry* MountedGame::Resolve(const std::string& path) {
    if (path.empty()) return &root_;
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash);
    const Listing* listing = ListingOf(folder);
    if (listing == nullptr) return nullptr;
    auto found = listing->byName.find(path.substr(slash + 1));
    return found == listing->byName.end() ? nullptr : &listing->entries[found->second];
}

MountedGame::Listing* MountedGame::ListingOf(const std::string& folder) {
    TouchArchives(folder);
    if (auto found = listings_.find(folder); found != listings_.end()) return &found->second;
    const Entry* entry = Resolve(folder);
    if (entry == nullptr || entry->stat.kind != EntryKind::Folder) return nullptr;
    const std::string key = entry->key;
    const std::int64_t mtime = entry->stat.mtime;
    Node* node = tree().Find(key);
    if (node == nullptr) return nullptr;
    ReadContent(node, folder);
    Listing& listing = listings_[folder] = BuildListing(*node, mtime);
    ReportMessages("/" + folder);
    return &listing;
}

void MountedGame::ReadContent(Node* node, const std::string& folder) {
    if (GameBrowser::IsPendingArchiveFolder(*node)) {
        if (longWork_) longWork_();
        // Unlike the viewer, many archives stay read at once; the memory limit drops them.
        browser_.OpenXarc(node);
        tree().SetTag(node, "");
        archives_[folder] = node->key();
        budget_.Put(kArchiveId + folder, TreeBytes(*node));
        return;
    }
    if (!options_.raw && FileExt(node->key()) == "tm" && node->child() != nullptr &&
        node->child()->text() == kPlaceholderText) {
        browser_.OpenTm(node);
    }
}

MountedGame::Listing MountedGame::BuildListing(const Node& node, std::int64_t folderMtime) {
    Listing listing;
    listing.key = node.key();
    FolderNames names;
    const GameLocation& location = browser_.location();
    // The members of an archive share its file, which is found once.
    std::string_view gameFile;
    std::string source;
    for (const Node* child = node.child(); child != nullptr; child = child->next()) {
        const NodeShape shape = ShapeOf(location, *child, options_.raw);
        if (shape == NodeShape::LeftOut) continue;
        Entry entry;
        if (shape == NodeShape::Folder) {
            entry = FolderEntryOf(*child, names, folderMtime);
        } else {
            const std::string_view key = child->key();
            if (key.substr(0, key.find('|')) != gameFile || source.empty()) {
                gameFile = key.substr(0, key.find('|'));
                source = LocateGameFile(location, gameFile);
            }
            const std::string name = FileNameOf(*child, options_.raw);
            std::optional<EntryFile> file =
                DescribeFile(source, files_, *child, name, options_.raw);
            if (!file) continue;
            entry.name = names.Claim(name, /*isFolder=*/false);
            entry.key = child->key();
            entry.stat = {EntryKind::File, file->size, MtimeOf(file->source)};
            entry.file = std::move(*file);
        }
        listing.byName.emplace(entry.name, listing.entries.size());
        listing.entries.push_back(std::move(entry));
    }
    return listing;
}

MountedGame::Entry MountedGame::FolderEntryOf(const Node& node, FolderNames& names,
                                              std::int64_t folderMtime) {
    Entry entry;
    entry.name = names.Claim(FolderNameOf(node), /*isFolder=*/true);
    entry.key = node.key();
    entry.stat.kind = EntryKind::Folder;
    // An archive folder has its archive's time; other folders their container's.
    const bool archive = node.key().find('|') == std::string::npos && FileExt(node.key()) == "xarc";
    const std::string archivePath =
        archive ? LocateGameFile(browser_.location(), node.key()) : std::string();
    entry.stat.mtime = archivePath.empty() ? folderMtime : MtimeOf(archivePath);
    return entry;
}

OpenedFile MountedGame::OpenStored(const Entry& entry, const Node& node, const std::string& path) {
    try {
        switch (entry.file.form) {
            case FileForm::Text:
                return OpenedFile(
                    std::make_shared<const std::string>(TextBytes(node, options_.raw)));
            case FileForm::WholeFile:
                return OpenedFile(files_.Whole(entry.file.source));
            default:
                return OpenedFile(files_.Entry(entry.file.source, node.tag()));
        }
    } catch (const std::exception& e) {
        ReportEntry(path, entry.key, e.what());
        return OpenedFile();
    }
}

OpenedFile MountedGame::OpenConverted(const Entry& entry, const Node& node,
                                      const std::string& path) {
    const std::string id = kContentId + entry.key;
    auto [content, added] = contents_.try_emplace(entry.key);
    if (!added) {
        budget_.Touch(id);
        return content->second ? OpenedFile(content->second) : OpenedFile();
    }
    if (entry.stat.size >= kLongConversion && longWork_) longWork_();
    // Converted straight into memory, as saving the node under the file's name writes it.
    std::optional<std::string> bytes =
        SaveFileBytes(browser_, node, entry.name, {.sources = &sources_});
    const std::vector<std::string> reasons = TakeMessages();
    if (!bytes) {
        std::string reason = reasons.empty() ? "nothing was written" : reasons.front();
        for (std::size_t i = 1; i < reasons.size(); ++i) reason += "; " + reasons[i];
        ReportEntry(path, entry.key, reason);
        budget_.Put(id, kFailureBytes);  // remembered as failed: its content stays null
        return OpenedFile();
    }
    for (const std::string& reason : reasons) ReportEntry(path, entry.key, reason);
    content->second = std::make_shared<const std::string>(std::move(*bytes));
    budget_.Put(id, content->second->size());
    return OpenedFile(content->second);
}

void MountedGame::NoteTrueSize(const std::string& path, std::uint64_t size) {
    const std::size_t slash = path.rfind('/');
    auto listing = listings_.find(slash == std::string::npos ? "" : path.substr(0, slash));
    if (listing == listings_.end()) return;
    auto found = listing->second.byName.find(path.substr(slash + 1));
    if (found != listing->second.byName.end()) {
        listing->second.entries[found->second].stat.size = size;
    }
}

void MountedGame::TouchArchives(const std::string& path) {
    for (std::size_t end = path.find('/'); end != std::string::npos;
         end = path.find('/', end + 1)) {
        budget_.Touch(kArchiveId + path.substr(0, end));
    }
    if (!path.empty()) budget_.Touch(kArchiveId + path);
}

void MountedGame::Trim(const std::string& path) {
    // The archives on the way to what was just asked for stay.
    const std::vector<std::string> taken = budget_.TakeOverflow([&path](const std::string& id) {
        return id[0] == kArchiveId && IsWithin(path, id.substr(1));
    });
    for (const std::string& id : taken) {
        if (id[0] == kContentId) {
            contents_.erase(id.substr(1));
        } else {
            DropArchive(id.substr(1));
        }
    }
}

void MountedGame::DropArchive(const std::string& folder) {
    auto found = archives_.find(folder);
    if (found == archives_.end()) return;  // it went with an archive around it
    if (Node* node = tree().Find(found->second);
        node != nullptr && !GameBrowser::IsPendingArchiveFolder(*node)) {
        browser_.ResetNode(node);
    }
    // The archives inside it, and the listings of what it held, went with its tree.
    std::erase_if(archives_, [&](const auto& archive) {
        if (!IsWithin(archive.first, folder)) return false;
        budget_.Erase(kArchiveId + archive.first);
        return true;
    });
    std::erase_if(listings_, [&](const auto& listing) {
        return IsWithin(listing.first, folder) || tree().Find(listing.second.key) == nullptr;
    });
}

std::int64_t MountedGame::MtimeOf(const std::string& localPath) {
    if (localPath.empty()) return 0;
    auto [found, added] = mtimes_.try_emplace(localPath, 0);
    struct stat info {};
    if (added && ::stat(localPath.c_str(), &info) == 0) found->second = info.st_mtime;
    return found->second;
}

std::vector<std::string> MountedGame::TakeMessages() {
    std::vector<std::string> lines;
    for (const MessageRequest& request : services_.messages) lines.push_back(MessageLine(request));
    services_.messages.clear();
    return lines;
}

void MountedGame::ReportMessages(const std::string& context) {
    for (const std::string& line : TakeMessages()) report_(context + ": " + line);
}

void MountedGame::ReportEntry(const std::string& path, const std::string& key,
                              const std::string& reason) {
    report_("/" + path + " (" + ForTerminal(key) + "): " + reason);
}

}  // namespace orvane::mount
