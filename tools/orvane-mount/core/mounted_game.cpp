/*
 * Serves a game's folders and files from a GameBrowser's node tree. Paths resolve through
 * per-folder Listings built when first needed; archives read on the way, and converted and text
 * contents, are charged to a MemoryBudget whose overflow Trim drops as each call ends. Every
 * public call runs through Call under mutex_ and records its path in calls_, so the archives on it
 * are kept. Tree work holds treeMutex_, taken only with mutex_ let go, and conversions run under
 * neither lock; archives Trim drops wait in dropped_ until a holder of treeMutex_ resets their
 * nodes.
 */
#include "mounted_game.h"

#include <sys/stat.h>

#include <algorithm>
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

// Rounds up to whole mebibytes: 1 byte gives "1 MiB", 1048577 bytes "2 MiB", 0 bytes "0 MiB".
std::string Mebibytes(std::uint64_t bytes) {
    return std::to_string((bytes + (std::uint64_t{1} << 20) - 1) >> 20) + " MiB";
}

// "/a/b/" and "a/b" name the same entry, and "/" becomes "", the root.
std::string Normalized(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    return std::string(path);
}

// Whether path is folder or lies below it.
bool IsWithin(const std::string& path, const std::string& folder) {
    // The prefix must end at a slash or at the path's end: folder "a" holds "a" and "a/x" but not
    // "ab". An empty folder holds only the empty path.
    return path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

// Depth first without recursion: to a child when there is one, else up to the nearest ancestor
// with a next sibling, stopping at top, which is not counted. A lone child with a 10-byte key and
// no text or tag gives 522.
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
    // The root entry is in no listing; Lookup answers it for the empty path.
    root_.key = kRootArchive;
    // MtimeOf gives 0 when the root archive cannot be located.
    root_.stat.mtime = MtimeOf(LocateGameFile(browser_.location(), kRootArchive).value_or(""));
}

NodeTree& MountedGame::tree() {
    return browser_.tree();
}

// Every call: the archives on its path stay read while it runs; the limit is kept once it ends.
template <typename Step>
int MountedGame::Call(const std::string& path, Step step) {
    Lock lock(mutex_);
    // While the path is in calls_, Trim keeps every archive whose folder contains it.
    calls_.insert(path);
    int result = -EIO;
    try {
        result = step(lock);
    } catch (const std::exception& e) {
        // Steps let the lock go for long work, so it may not be held here.
        if (!lock.owns_lock()) lock.lock();
        report_("/" + path + ": " + e.what());
    }
    if (!lock.owns_lock()) lock.lock();
    // Trimming runs while this call's path is still in calls_, so the archives it just used are
    // not the ones dropped.
    Trim();
    calls_.erase(calls_.find(path));
    const bool dropped = !dropped_.empty();
    // Freed without the lock: the listings of a large folder take a while.
    const std::vector<Listing> retired = std::exchange(retired_, {});
    lock.unlock();
    // Nodes of archives the trim dropped are reset now only if no other call holds the tree.
    if (dropped) ResetDroppedIfIdle();
    return result;
}

int MountedGame::Stat(std::string_view rawPath, EntryStat& stat) {
    const std::string path = Normalized(rawPath);
    return Call(path, [&](Lock& lock) {
        const Entry* entry = Resolve(path, lock);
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
    return Call(path, [&](Lock& lock) {
        const Entry* entry = Resolve(path, lock);
        if (entry == nullptr) return -ENOENT;
        if (entry->stat.kind != EntryKind::Folder) return -ENOTDIR;
        // Resolve listed the folder's parent; the folder's own entries need its listing, which may
        // have to be built.
        const Listing* listing = ListingOf(path, lock);
        if (listing == nullptr) return -ENOENT;
        // A first at or past the end visits nothing; a visit returning false stops early, still
        // with 0. visit runs while mutex_ is held.
        for (std::size_t i = first; i < listing->entries.size(); ++i) {
            if (!visit(listing->entries[i].name, listing->entries[i].stat)) break;
        }
        return 0;
    });
}

int MountedGame::Key(std::string_view rawPath, std::string& key) {
    const std::string path = Normalized(rawPath);
    return Call(path, [&](Lock& lock) {
        const Entry* entry = Resolve(path, lock);
        if (entry == nullptr) return -ENOENT;
        key = entry->key;
        return 0;
    });
}

int MountedGame::Open(std::string_view rawPath, OpenedFile& file) {
    const std::string path = Normalized(rawPath);
    if (recent_.Find(path, file)) return 0;
    return Call(path, [&](Lock& lock) { return OpenLocked(path, file, lock); });
}

int MountedGame::OpenLocked(const std::string& path, OpenedFile& file, Lock& lock) {
    // Unlike Resolve, a file whose game file changed since listing is listed again first.
    const Entry* found = ResolveCurrent(path, lock);
    if (found == nullptr) return -ENOENT;
    if (found->stat.kind == EntryKind::Folder) return -EISDIR;
    // A copy: a conversion lets other calls change the listings meanwhile.
    const Entry entry = *found;
    FileIdentity identity = entry.identity;
    // The form chosen when listing decides where the bytes come from: a conversion held in memory,
    // a held text, or the game file itself.
    switch (entry.file.form) {
        case FileForm::Converted:
            file = OpenConverted(entry, path, identity, lock);
            break;
        case FileForm::Text:
            file = OpenText(entry);
            break;
        default:
            file = OpenStored(entry, path, identity);
    }
    // The listed size can differ from the bytes served; the listing takes the true size so later
    // stats report it.
    if (file.readable() && file.size() != entry.stat.size) {
        NoteTrueSize(path, file.size());
        file.sizeDiffers = true;
    }
    // Added even when the file came out unreadable; 0 is returned either way, any failure having
    // been reported.
    recent_.Add(path, file, entry.file.source, identity);
    return 0;
}

bool MountedGame::OpenRecent(std::string_view path, OpenedFile& file) {
    return recent_.Find(Normalized(path), file);
}

// The entry at path, listed again when the game file that holds it changed since it was
// listed: an archive re-copied or updated is read anew.
const MountedGame::Entry* MountedGame::ResolveCurrent(const std::string& path, Lock& lock) {
    const Entry* entry = Resolve(path, lock);
    if (entry == nullptr || entry->stat.kind == EntryKind::Folder) return entry;
    if (IdentityOf(entry->file.source) == entry->identity) return entry;
    ForgetChangedFile(path, entry->file.source);
    return Resolve(path, lock);
}

void MountedGame::ForgetChangedFile(const std::string& path, const std::string& source) {
    {
        std::lock_guard<std::mutex> times(mtimesMutex_);
        // The cached time of the game file goes, so the next MtimeOf reads it anew.
        mtimes_.erase(source);
    }
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash);
    // The innermost archive around the file is read again; at least its folder is listed again.
    std::string archive;
    // The longest archive folder holding the file's folder is the innermost: of "a" and "a/b", a
    // file in "a/b/c" picks "a/b".
    for (const auto& [archiveFolder, key] : archives_) {
        if (IsWithin(folder, archiveFolder) && archiveFolder.size() >= archive.size()) {
            archive = archiveFolder;
        }
    }
    if (!archive.empty()) {
        budget_.Erase(kArchiveId + archive);
        // DropArchive queues the archive's nodes for reset and retires the listings inside it.
        DropArchive(archive);
    }
    // A file outside any read archive still has its folder listed again.
    Retire([&folder](const std::string& listed, const Listing&) { return listed == folder; });
}

const MountedGame::Entry* MountedGame::Resolve(const std::string& path, Lock& lock) {
    while (true) {
        std::optional<std::string> unlisted;
        // unlisted names the outermost folder on the path not yet listed, and each round lists
        // one: for "a/b/c" with nothing listed, the rounds list "", "a", then "a/b". A missing or
        // non-folder step gives nullptr.
        const Entry* entry = Lookup(path, unlisted);
        if (!unlisted) return entry;
        // False when the folder is gone, or is no folder, once the tree is held.
        if (!MakeListing(*unlisted, path, lock)) return nullptr;
    }
}

const MountedGame::Listing* MountedGame::ListingOf(const std::string& folder, Lock& lock) {
    while (true) {
        std::optional<std::string> unlisted;
        const Listing* listing = Kept(folder, unlisted);
        if (!unlisted) return listing;
        if (!MakeListing(*unlisted, folder, lock)) return nullptr;
    }
}

const MountedGame::Entry* MountedGame::Lookup(const std::string& path,
                                              std::optional<std::string>& unlisted) {
    if (path.empty()) return &root_;
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash);
    const Listing* listing = Kept(folder, unlisted);
    if (listing == nullptr) return nullptr;
    // With no slash, npos + 1 wraps to 0, so the whole path is the name within the root.
    auto found = listing->byName.find(path.substr(slash + 1));
    return found == listing->byName.end() ? nullptr : &listing->entries[found->second];
}

const MountedGame::Listing* MountedGame::Kept(const std::string& folder,
                                              std::optional<std::string>& unlisted) {
    // Each look at a folder counts as a use of every archive on its path, keeping them recent in
    // the budget.
    TouchArchives(folder);
    if (auto found = listings_.find(folder); found != listings_.end()) return &found->second;
    const Entry* entry = Lookup(folder, unlisted);
    // Set only for an existing folder; an inner Lookup may already have set unlisted further out.
    if (entry != nullptr && entry->stat.kind == EntryKind::Folder) unlisted = folder;
    return nullptr;
}

bool MountedGame::MakeListing(const std::string& folder, const std::string& path, Lock& lock) {
    // mutex_ is let go before treeMutex_ is waited for, as treeMutex_ is always taken first, and
    // other calls keep running meanwhile.
    lock.unlock();
    bool announced = false;
    // Failing to take it at once means another call holds the tree, and the wait is announced as
    // long work.
    Lock treeLock(treeMutex_, std::try_to_lock);
    if (!treeLock.owns_lock()) {
        Announce(announced);  // another call reads an archive or lists a folder
        treeLock.lock();
    }
    // ResetDropped returns holding mutex_, with the nodes of dropped archives reset.
    ResetDropped(lock);
    if (listings_.count(folder) != 0) return true;  // listed by another call meanwhile
    std::optional<std::string> unlisted;
    const Entry* entry = Lookup(folder, unlisted);
    // A folder further out was retired meanwhile; true sends Resolve round again to list it first.
    if (unlisted) return true;
    if (entry == nullptr || entry->stat.kind != EntryKind::Folder) return false;
    const std::string key = entry->key;
    const std::int64_t mtime = entry->stat.mtime;
    lock.unlock();

    std::optional<Listing> listing;
    try {
        listing = ListFolder(key, folder, mtime, announced);
    } catch (const std::exception&) {
        // Notices gathered while listing are reported under the path asked for, and the error then
        // goes on to Call.
        const std::vector<std::string> lines = TakeMessages();
        lock.lock();
        ReportLines(lines, "/" + path);
        throw;
    }
    const std::vector<std::string> lines = TakeMessages();
    lock.lock();
    ReportLines(lines, "/" + folder);
    if (!listing) return false;
    // A folder whose archive went meanwhile is listed again, once its nodes went.
    if (!DroppedAround(folder)) listings_[folder] = std::move(*listing);
    // Even when not stored, true makes the caller look again, and its next MakeListing resets the
    // dropped nodes first.
    return true;
}

std::optional<MountedGame::Listing> MountedGame::ListFolder(const std::string& key,
                                                            const std::string& folder,
                                                            std::int64_t folderMtime,
                                                            bool& announced) {
    // Found again by key: the entry was read under mutex_, which is no longer held.
    Node* node = tree().Find(key);
    if (node == nullptr) return std::nullopt;
    // An archive still to be read, or a folder of at least kLongListing children, is announced as
    // long work.
    if (GameBrowser::IsPendingArchiveFolder(*node) || node->children() >= kLongListing) {
        Announce(announced);
    }
    ReadContent(node, folder);
    return BuildListing(*node, folderMtime);
}

void MountedGame::Announce(bool& announced) {
    if (announced || !longWork_) return;
    longWork_();
    announced = true;
}

void MountedGame::ReadContent(Node* node, const std::string& folder) {
    if (GameBrowser::IsPendingArchiveFolder(*node)) {
        // Unlike the viewer, many archives stay read at once; the memory limit drops them.
        browser_.OpenArchive(node);
        tree().SetTag(node, "");
        // Sized before mutex_ is taken; the lock_guard is needed as MakeListing let mutex_ go.
        const std::uint64_t bytes = TreeBytes(*node);
        std::lock_guard<std::mutex> lock(mutex_);
        archives_[folder] = node->key();
        // Trim at the call's end may drop it again unless a call in progress lies inside.
        budget_.Put(kArchiveId + folder, bytes);
        return;
    }
    // Unless raw, a texture set whose first child holds the placeholder text has its textures
    // listed now.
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
            // The game file is the part of a key before '|', located anew only when it differs
            // from the previous child's or the last location failed.
            if (key.substr(0, key.find('|')) != gameFile || source.empty()) {
                gameFile = key.substr(0, key.find('|'));
                source = LocateGameFile(location, gameFile).value_or("");
                identity = IdentityOf(source);
            }
            const std::string name = FileNameOf(*child, options_.raw);
            std::optional<EntryFile> file =
                DescribeFile(source, files_, *child, name, options_.raw);
            // A child that DescribeFile cannot describe is left out of the listing.
            if (!file) continue;
            entry.name = names.Claim(name, /*isFolder=*/false);
            entry.key = child->key();
            // Whole seconds: an mtimeNs of 1500000000 gives 1.
            entry.stat = {EntryKind::File, file->size, identity.mtimeNs / 1000000000};
            entry.identity = identity;
            // Only members keep the tag that locates them; only texts keep their bytes.
            if (file->form == FileForm::Member) entry.tag = child->tag();
            if (file->form == FileForm::Text) entry.text = TextBytes(*child, options_.raw);
            entry.file = std::move(*file);
        }
        // byName maps the name to the index the entry is about to take.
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

OpenedFile MountedGame::OpenStored(const Entry& entry, const std::string& path,
                                   FileIdentity& identity) {
    // identity follows the file as opened, which recent_ is then given.
    try {
        std::shared_ptr<const GameFile> game = gameFiles_.Get(entry.file.source);
        identity = game->identity();
        const std::uint64_t size = identity.size;
        if (entry.file.form == FileForm::WholeFile) return OpenedFile(game, 0, size);
        const EntrySpan span = SpanOf(entry.tag, size);
        // Written so as not to overflow: with size 100, offset 90 and length 20, 20 > 10 refuses
        // it.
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

OpenedFile MountedGame::OpenText(const Entry& entry) {
    // A held text is served without comparing identities; the aliasing pointer keeps the whole
    // holder alive while pointing at its bytes.
    if (auto found = contents_.find(entry.key); found != contents_.end()) {
        budget_.Touch(kContentId + entry.key);
        return OpenedFile(
            std::shared_ptr<const std::string>(found->second.holder, &found->second.holder->bytes));
    }
    return Held(entry.key, entry.text, entry.identity);
}

OpenedFile MountedGame::Held(const std::string& key, std::string bytes,
                             const FileIdentity& identity) {
    // Each holder shares heldOutside_, the total that DropContent adds its bytes to once contents_
    // lets it go.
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
                                      FileIdentity& identity, Lock& lock) {
    const std::string id = kContentId + entry.key;
    if (auto found = contents_.find(entry.key); found != contents_.end()) {
        // A result or a remembered failure for the same game file is answered at once; a failure
        // is not tried again.
        if (found->second.identity == entry.identity) {
            budget_.Touch(id);
            const std::shared_ptr<HeldBytes>& holder = found->second.holder;
            if (holder == nullptr) return OpenedFile();
            return OpenedFile(std::shared_ptr<const std::string>(holder, &holder->bytes));
        }
        // A result for a changed game file is dropped and the entry converted anew.
        budget_.Erase(id);
        DropContent(entry.key);
    }
    // What the conversion needs while it runs: the entry's bytes, the file it makes, and as
    // much again for a decoded picture.
    const std::uint64_t entryBytes = SpanOf(entry.file.tag, entry.identity.size).length;
    // An entry converting to 10 MiB from 4 MiB of stored bytes needs 24 MiB.
    const std::uint64_t needed = 2 * entry.stat.size + entryBytes;
    // More than the whole limit can never fit, so this failure is remembered.
    if (needed > budget_.limit()) {
        ReportEntry(path, entry.key,
                    "converting it needs " + Mebibytes(needed) +
                        ", more than the mount's memory (" + Mebibytes(budget_.limit()) +
                        ", --memory)");
        contents_[entry.key] = {nullptr, entry.identity};
        budget_.Put(id, kFailureBytes);
        return OpenedFile();
    }
    // Each reservation has its own id, so those of concurrent conversions add up.
    const std::string reserved = kReserveId + std::to_string(++reservations_);
    budget_.Put(reserved, needed);
    // Trimming makes room first; reservations, this one included, are always kept.
    Trim();
    // Nothing is remembered here, so a later open tries again.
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
    const bool dropped = !dropped_.empty();
    lock.unlock();
    if (dropped) ResetDroppedIfIdle();  // what the trim let go, before the conversion takes more
    try {
        if (announce && longWork_) longWork_();
        // Opened afresh, with identity following it, so the result is stamped with the version
        // actually converted.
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

    // Another call may have stored a result while the lock was let go; a success for the same
    // version is used and this one discarded, anything else replaced.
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
    // Nothing changes when the folder's listing was retired.
    auto listing = listings_.find(slash == std::string::npos ? "" : path.substr(0, slash));
    if (listing == listings_.end()) return;
    auto found = listing->second.byName.find(path.substr(slash + 1));
    if (found != listing->second.byName.end()) {
        listing->second.entries[found->second].stat.size = size;
    }
}

void MountedGame::TouchArchives(const std::string& path) {
    // Each prefix ending before a slash, then the whole path: "a/b/c" touches the archive ids of
    // "a", "a/b" and "a/b/c"; ids not held are ignored.
    for (std::size_t end = path.find('/'); end != std::string::npos;
         end = path.find('/', end + 1)) {
        budget_.Touch(kArchiveId + path.substr(0, end));
    }
    if (!path.empty()) budget_.Touch(kArchiveId + path);
}

// Passing *heldOutside_ counts the bytes DropContent moved there against the limit, though no item
// holds them.
void MountedGame::Trim() {
    // The archives on the way to what calls in progress ask for stay, as does what conversions
    // in progress need.
    const std::vector<std::string> taken = budget_.TakeOverflow(
        [this](const std::string& id) {
            // Reservations are always kept and contents never; an archive is kept while any call
            // in progress lies within its folder.
            if (id[0] == kReserveId) return true;
            if (id[0] != kArchiveId) return false;
            const std::string folder = id.substr(1);
            return std::any_of(calls_.begin(), calls_.end(), [&folder](const std::string& path) {
                return IsWithin(path, folder);
            });
        },
        *heldOutside_);
    for (const std::string& id : taken) {
        // A taken id is a content or an archive, as reservations are always kept.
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
    dropped_.push_back({folder, found->second});
    // The archives inside it, and the listings of what it held, go with its tree.
    std::erase_if(archives_, [&](const auto& archive) {
        // folder itself matches too, so its own budget item goes here if still held.
        if (!IsWithin(archive.first, folder)) return false;
        budget_.Erase(kArchiveId + archive.first);
        return true;
    });
    Retire(
        [&folder](const std::string& listed, const Listing&) { return IsWithin(listed, folder); });
}

template <typename Which>
void MountedGame::Retire(Which which) {
    for (auto listing = listings_.begin(); listing != listings_.end();) {
        if (which(listing->first, listing->second)) {
            retired_.push_back(std::move(listing->second));
            listing = listings_.erase(listing);
        } else {
            ++listing;
        }
    }
}

// Whether folder lies at or below a dropped archive whose nodes are not reset yet.
bool MountedGame::DroppedAround(const std::string& folder) const {
    return std::any_of(dropped_.begin(), dropped_.end(), [&folder](const Dropped& dropped) {
        return IsWithin(folder, dropped.folder);
    });
}

// Expects treeMutex_ held; returns with mutex_ held on every path.
void MountedGame::ResetDropped(Lock& lock) {
    lock.lock();
    if (dropped_.empty()) return;
    const std::vector<Dropped> dropped = std::exchange(dropped_, {});
    lock.unlock();
    for (const Dropped& archive : dropped) {
        // A node gone from the tree, or still waiting to be read, is not reset.
        if (Node* node = tree().Find(archive.key);
            node != nullptr && !GameBrowser::IsPendingArchiveFolder(*node)) {
            browser_.ResetNode(node);
        }
    }
    lock.lock();
    // What was read into them after they were dropped went with them too (no listing of it was
    // kept), as did nodes that other listings name.
    for (const Dropped& archive : dropped) {
        std::erase_if(archives_, [&](const auto& read) {
            if (!IsWithin(read.first, archive.folder)) return false;
            budget_.Erase(kArchiveId + read.first);
            return true;
        });
    }
    // Any listing whose node the resets removed is retired, wherever it is.
    Retire([this](const std::string&, const Listing& listing) {
        return tree().Find(listing.key) == nullptr;
    });
}

// When another call holds the tree, the dropped archives wait in dropped_ for the next call that
// takes it.
void MountedGame::ResetDroppedIfIdle() {
    Lock treeLock(treeMutex_, std::try_to_lock);
    if (!treeLock.owns_lock()) return;  // the call that holds the tree does it
    Lock lock(mutex_, std::defer_lock);
    ResetDropped(lock);
}

// Each path's time in seconds is read once and cached, 0 when stat fails; ForgetChangedFile clears
// a changed game file's entry.
std::int64_t MountedGame::MtimeOf(const std::string& localPath) {
    if (localPath.empty()) return 0;
    std::lock_guard<std::mutex> lock(mtimesMutex_);
    auto [found, added] = mtimes_.try_emplace(localPath, 0);
    struct stat info {};
    if (added && ::stat(localPath.c_str(), &info) == 0) found->second = info.st_mtime;
    return found->second;
}

// Taken without mutex_, so they can be reported once it is held.
std::vector<std::string> MountedGame::TakeMessages() {
    std::vector<std::string> lines;
    for (const Notice& notice : notices_.Take()) lines.push_back(NoticeLine(notice));
    return lines;
}

void MountedGame::ReportLines(const std::vector<std::string>& lines, const std::string& context) {
    for (const std::string& line : lines) report_(context + ": " + line);
}

void MountedGame::ReportEntry(const std::string& path, const std::string& key,
                              const std::string& reason) {
    report_("/" + path + " (" + ForTerminal(key) + "): " + reason);
}

}  // namespace orvane::mount
