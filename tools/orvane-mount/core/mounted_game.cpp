#include "mounted_game.h"

#include <sys/stat.h>

#include <cerrno>
#include <exception>

#include "base/file_names.h"
#include "base/game_error.h"
#include "base/text_codec.h"
#include "gamedata/entry_kind.h"
#include "gamedata/game_browser.h"
#include "gamedata/game_files.h"
#include "gamedata/node.h"
#include "gamedata/node_names.h"
#include "gamedata/node_tree.h"
#include "platform/notice.h"

namespace orvane::mount {

namespace {

// What a node of a read archive costs, roughly: the node, its key index entry and its entry in
// a folder listing, besides its strings.
constexpr std::uint64_t kNodeBytes = 512;
// A conversion that failed is remembered, so that it is reported once.
constexpr std::uint64_t kFailureBytes = 64;

// Budget ids: 'A' + folder path for an archive's tree, 'C' + node key for a converted file or a
// text, 'R' + a number for what a conversion in progress needs.
constexpr char kArchiveId = 'A';
constexpr char kContentId = 'C';
constexpr char kReserveId = 'R';

std::string Mebibytes(std::uint64_t bytes) {
    return std::to_string((bytes + (std::uint64_t{1} << 20) - 1) >> 20) + " MiB";
}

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

MountedGame::MountedGame(GameBrowser& browser, CollectedNotices& notices, MountOptions options,
                         ReportFn report)
    : browser_(browser),
      notices_(notices),
      options_(std::move(options)),
      report_(std::move(report)),
      budget_(options_.memoryLimit) {
    root_.key = kRootArchive;
    root_.stat.mtime = MtimeOf(LocateGameFile(browser_.location(), kRootArchive).value_or(""));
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
    std::unique_lock<std::mutex> lock(mutex_);
    return Guarded(path, [&] { return StatLocked(path, stat); });
}

int MountedGame::StatLocked(const std::string& path, EntryStat& stat) {
    const Entry* entry = Resolve(path);
    if (entry == nullptr) return -ENOENT;
    stat = entry->stat;
    return 0;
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
    std::unique_lock<std::mutex> lock(mutex_);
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
    std::unique_lock<std::mutex> lock(mutex_);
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
    std::unique_lock<std::mutex> lock(mutex_);
    return Guarded(path, [&] { return OpenLocked(path, file, lock); });
}

int MountedGame::OpenLocked(const std::string& path, OpenedFile& file,
                            std::unique_lock<std::mutex>& lock) {
    const Entry* found = ResolveCurrent(path);
    if (found == nullptr) return -ENOENT;
    if (found->stat.kind == EntryKind::Folder) return -EISDIR;
    // A copy: a conversion lets other calls change the listings meanwhile.
    const Entry entry = *found;
    const Node* node = tree().Find(entry.key);
    if (node == nullptr) return -ENOENT;
    FileIdentity identity = entry.identity;
    switch (entry.file.form) {
        case FileForm::Converted:
            file = OpenConverted(entry, path, identity, lock);
            break;
        case FileForm::Text:
            file = OpenText(entry, *node);
            break;
        default:
            file = OpenStored(entry, *node, path, identity);
    }
    if (file.readable() && file.size() != entry.stat.size) {
        NoteTrueSize(path, file.size());
        file.sizeDiffers = true;
    }
    recent_.Add(path, file, entry.file.source, identity);
    return 0;
}

bool MountedGame::OpenRecent(std::string_view path, OpenedFile& file) {
    return recent_.Find(Normalized(path), file);
}

// The entry at path, listed again when the game file that holds it changed since it was
// listed: an archive re-copied or updated is read anew.
const MountedGame::Entry* MountedGame::ResolveCurrent(const std::string& path) {
    const Entry* entry = Resolve(path);
    if (entry == nullptr || entry->stat.kind == EntryKind::Folder) return entry;
    if (IdentityOf(entry->file.source) == entry->identity) return entry;
    ForgetChangedFile(path, entry->file.source);
    return Resolve(path);
}

void MountedGame::ForgetChangedFile(const std::string& path, const std::string& source) {
    mtimes_.erase(source);
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash);
    // The innermost archive around the file is read again; at least its folder is listed again.
    std::string archive;
    for (const auto& [archiveFolder, key] : archives_) {
        if (IsWithin(folder, archiveFolder) && archiveFolder.size() >= archive.size()) {
            archive = archiveFolder;
        }
    }
    if (!archive.empty()) {
        budget_.Erase(kArchiveId + archive);
        DropArchive(archive);
    }
    listings_.erase(folder);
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
        browser_.OpenArchive(node);
        tree().SetTag(node, "");
        archives_[folder] = node->key();
        budget_.Put(kArchiveId + folder, TreeBytes(*node));
        return;
    }
    if (!options_.raw && KindOf(*node) == orvane::EntryKind::TextureSet &&
        node->child() != nullptr && node->child()->text() == kPlaceholderText) {
        browser_.ListTextures(node);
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
    FileIdentity identity;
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
                source = LocateGameFile(location, gameFile).value_or("");
                identity = IdentityOf(source);
            }
            const std::string name = FileNameOf(*child, options_.raw);
            std::optional<EntryFile> file =
                DescribeFile(source, files_, *child, name, options_.raw);
            if (!file) continue;
            entry.name = names.Claim(name, /*isFolder=*/false);
            entry.key = child->key();
            entry.stat = {EntryKind::File, file->size, identity.mtimeNs / 1000000000};
            entry.identity = identity;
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
    const bool archive = KindOf(node) == orvane::EntryKind::Archive;
    const std::string archivePath =
        archive ? LocateGameFile(browser_.location(), node.key()).value_or("") : std::string();
    entry.stat.mtime = archivePath.empty() ? folderMtime : MtimeOf(archivePath);
    return entry;
}

OpenedFile MountedGame::OpenStored(const Entry& entry, const Node& node, const std::string& path,
                                   FileIdentity& identity) {
    try {
        std::shared_ptr<const GameFile> game = gameFiles_.Get(entry.file.source);
        identity = game->identity();
        const std::uint64_t size = identity.size;
        if (entry.file.form == FileForm::WholeFile) return OpenedFile(game, 0, size);
        const EntrySpan span = SpanOf(node.tag(), size);
        if (span.offset > size || span.length > size - span.offset) {
            throw MalformedFileError(entry.file.source, span.offset,
                                     "member of " + std::to_string(span.length) +
                                         " bytes runs past the end of the file (" +
                                         std::to_string(size) + " bytes)");
        }
        return OpenedFile(game, span.offset, span.length);
    } catch (const std::exception& e) {
        ReportEntry(path, entry.key, e.what());
        return OpenedFile();
    }
}

OpenedFile MountedGame::OpenText(const Entry& entry, const Node& node) {
    if (auto found = contents_.find(entry.key); found != contents_.end()) {
        budget_.Touch(kContentId + entry.key);
        return OpenedFile(
            std::shared_ptr<const std::string>(found->second.holder, &found->second.holder->bytes));
    }
    return Held(entry.key, TextBytes(node, options_.raw), entry.identity);
}

OpenedFile MountedGame::Held(const std::string& key, std::string bytes,
                             const FileIdentity& identity) {
    auto holder = std::make_shared<HeldBytes>();
    holder->bytes = std::move(bytes);
    holder->outsideTotal = heldOutside_;
    budget_.Put(kContentId + key, holder->bytes.size());
    contents_[key] = {holder, identity};
    return OpenedFile(std::shared_ptr<const std::string>(holder, &holder->bytes));
}

void MountedGame::DropContent(const std::string& key) {
    auto found = contents_.find(key);
    if (found == contents_.end()) return;
    if (const std::shared_ptr<HeldBytes>& holder = found->second.holder) {
        // Counted as held outside before letting go: the last holder may be this one.
        *heldOutside_ += holder->bytes.size();
        holder->outside = true;
    }
    contents_.erase(found);
}

OpenedFile MountedGame::OpenConverted(const Entry& entry, const std::string& path,
                                      FileIdentity& identity, std::unique_lock<std::mutex>& lock) {
    const std::string id = kContentId + entry.key;
    if (auto found = contents_.find(entry.key); found != contents_.end()) {
        if (found->second.identity == entry.identity) {
            budget_.Touch(id);
            const std::shared_ptr<HeldBytes>& holder = found->second.holder;
            if (holder == nullptr) return OpenedFile();
            return OpenedFile(std::shared_ptr<const std::string>(holder, &holder->bytes));
        }
        budget_.Erase(id);
        DropContent(entry.key);
    }
    // What the conversion needs while it runs: the entry's bytes, the file it makes, and as
    // much again for a decoded picture.
    const std::uint64_t entryBytes = SpanOf(entry.file.tag, entry.identity.size).length;
    const std::uint64_t needed = 2 * entry.stat.size + entryBytes;
    if (needed > budget_.limit()) {
        ReportEntry(path, entry.key,
                    "converting it needs " + Mebibytes(needed) +
                        ", more than the mount's memory (" + Mebibytes(budget_.limit()) +
                        ", --memory)");
        contents_[entry.key] = {nullptr, entry.identity};
        budget_.Put(id, kFailureBytes);
        return OpenedFile();
    }
    const std::string reserved = kReserveId + std::to_string(++reservations_);
    budget_.Put(reserved, needed);
    Trim(path);
    if (memoryUsed() > budget_.limit()) {
        budget_.Erase(reserved);
        ReportEntry(path, entry.key,
                    "not enough of the mount's memory is free to convert it: open files hold it");
        return OpenedFile();
    }

    // Converted without holding up the other calls: the conversion needs nothing of the tree.
    const EntryFile job = entry.file;
    const bool announce = entry.stat.size >= kLongConversion;
    std::optional<std::string> bytes;
    std::string failure;
    lock.unlock();
    try {
        if (announce && longWork_) longWork_();
        std::shared_ptr<const GameFile> game = gameFiles_.Get(job.source);
        identity = game->identity();
        const EntrySpan span = SpanOf(job.tag, identity.size);
        bytes = ConvertEntry(job, game->Read(span.offset, span.length));
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "the conversion failed";
    }
    lock.lock();
    budget_.Erase(reserved);

    if (auto found = contents_.find(entry.key); found != contents_.end()) {
        // Another call converted it meanwhile.
        if (found->second.identity == identity && found->second.holder != nullptr) {
            budget_.Touch(id);
            const std::shared_ptr<HeldBytes>& holder = found->second.holder;
            return OpenedFile(std::shared_ptr<const std::string>(holder, &holder->bytes));
        }
        budget_.Erase(id);
        DropContent(entry.key);
    }
    if (!bytes) {
        ReportEntry(path, entry.key, failure);
        contents_[entry.key] = {nullptr, identity};  // remembered as failed, reported once
        budget_.Put(id, kFailureBytes);
        return OpenedFile();
    }
    return Held(entry.key, std::move(*bytes), identity);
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
    // The archives on the way to what was just asked for stay, as does what conversions in
    // progress need.
    const std::vector<std::string> taken = budget_.TakeOverflow(
        [&path](const std::string& id) {
            return id[0] == kReserveId || (id[0] == kArchiveId && IsWithin(path, id.substr(1)));
        },
        *heldOutside_);
    for (const std::string& id : taken) {
        if (id[0] == kContentId) {
            DropContent(id.substr(1));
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
    for (const Notice& notice : notices_.Take()) lines.push_back(NoticeLine(notice));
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
