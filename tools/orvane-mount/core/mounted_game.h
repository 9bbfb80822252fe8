#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "entry_file.h"
#include "entry_names.h"
#include "game_files.h"
#include "mapped_files.h"
#include "memory_budget.h"
#include "opened_file.h"
#include "recent_files.h"

namespace orvane {
class GameBrowser;
class Node;
class NodeTree;
class CollectedNotices;
}  // namespace orvane

namespace orvane::mount {

inline constexpr std::uint64_t kDefaultMemoryLimit = std::uint64_t{256} << 20;
// A conversion at least this long (as listed) counts as long work.
inline constexpr std::uint64_t kLongConversion = std::uint64_t{1} << 20;
// So does listing a folder of at least this many nodes.
inline constexpr int kLongListing = 1024;

struct MountOptions {
    bool raw = false;  // every file holds the entry's stored bytes
    // What the mount holds may take together: read archive trees, converted files (also those
    // that open files keep after the limit let them go) and what a conversion in progress
    // needs. The least recently used go first; a file whose conversion needs more cannot be
    // read.
    std::uint64_t memoryLimit = kDefaultMemoryLimit;
};

enum class EntryKind { Folder, File };

struct EntryStat {
    EntryKind kind = EntryKind::Folder;
    std::uint64_t size = 0;
    std::int64_t mtime = 0;  // of the game file that holds the entry, seconds since the epoch
};

struct FolderEntry {
    std::string name;
    EntryStat stat;
};

// One line for the user about an entry that failed, or a message the game's loaders gave.
using ReportFn = std::function<void(const std::string& line)>;

// The game's tree as folders and files: the root holds the top-level folders, each folder the
// entries its node holds in the chosen view mode. Archives are read when their folder is first
// looked into; files are converted when first opened. Everything held shares one memory limit,
// least recently used out. Game files are read with pread, never through a mapping that a
// shrinking file could take away: an entry past a file's new end cannot be read (and says so
// once), and a game file whose size or time changed is read again. Paths are relative to the
// root, "/" between names ("" is the root; a leading "/" is ignored). Calls return 0 or a
// negated errno value. Any number of threads may call at once. A call that finds what it asks
// for in the folders listed so far holds the mount's lock only for short steps, and never waits
// for another call's work on the tree: reading an archive and listing a folder hold the tree
// (one call at a time) but not the mount's lock, and a conversion holds neither.
class MountedGame {
public:
    // notices is where the browser tells what went wrong; the game says it through report.
    MountedGame(GameBrowser& browser, CollectedNotices& notices, MountOptions options,
                ReportFn report);

    int Stat(std::string_view path, EntryStat& stat);
    int List(std::string_view path, std::vector<FolderEntry>& entries);
    // The folder's entries from the first-th on, each handed to visit until it returns false.
    using VisitFn = std::function<bool(const std::string& name, const EntryStat& stat)>;
    int List(std::string_view path, std::size_t first, const VisitFn& visit);
    // The node key of the entry, as the tree holds it (8-bit).
    int Key(std::string_view path, std::string& key);
    // A file whose bytes cannot be had opens as unreadable, with a line reported once. Opening
    // one of the files opened last again finds it as it was, at once.
    int Open(std::string_view path, OpenedFile& file);
    // Whether the file at path is one of those opened last (and still held), in file. Never waits
    // for another call, so that such a file is read while the game is busy with another.
    bool OpenRecent(std::string_view path, OpenedFile& file);
    // notify is called, inside a call, before work that may take long: reading an archive,
    // listing a folder of kLongListing nodes or more, a conversion of kLongConversion bytes or
    // more, waiting for another call's work on the tree. The caller may serve others meanwhile;
    // the call holds the tree then, but not the mount's lock.
    void OnLongWork(std::function<void()> notify) { longWork_ = std::move(notify); }

    // What the mount holds now, as the memory limit counts it.
    std::uint64_t memoryUsed() const { return budget_.used() + *heldOutside_; }
    std::uint64_t memoryLimit() const { return budget_.limit(); }
    std::size_t archivesRead() const { return archives_.size(); }

private:
    // What a call needs of an entry, copied from its node when its folder is listed, so that
    // calls find it without the tree.
    struct Entry {
        std::string name;
        std::string key;
        EntryStat stat;
        EntryFile file;         // files only
        FileIdentity identity;  // of file.source when listed
        std::string tag;        // a member's: where its bytes lie
        std::string text;       // the bytes of a file of the Text form
    };
    // Bytes held in memory (a conversion, a text). Once the limit lets them go while an open
    // file still holds them, they count as held outside until the last holder lets go.
    struct HeldBytes {
        std::string bytes;
        std::atomic<bool> outside{false};
        std::shared_ptr<std::atomic<std::uint64_t>> outsideTotal;
        ~HeldBytes() {
            if (outside) *outsideTotal -= bytes.size();
        }
    };
    struct Content {
        std::shared_ptr<HeldBytes> holder;  // null for a conversion that failed
        FileIdentity identity;              // of the game file it was made from
    };
    struct Listing {
        std::string key;  // the folder node's
        std::vector<Entry> entries;
        std::unordered_map<std::string, std::size_t> byName;
    };
    // A read archive whose tree goes: its listings went at once, its nodes go once the tree is
    // free.
    struct Dropped {
        std::string folder;
        std::string key;
    };
    using Lock = std::unique_lock<std::mutex>;

    template <typename Step>
    int Call(const std::string& path, Step step);

    int OpenLocked(const std::string& path, OpenedFile& file, Lock& lock);
    // With the mount's lock held in lock (which they let go meanwhile), the entry at path and
    // the listing of folder, listing the folders on the way that are not listed yet. Nothing
    // when there is no such entry or folder.
    const Entry* Resolve(const std::string& path, Lock& lock);
    const Entry* ResolveCurrent(const std::string& path, Lock& lock);
    const Listing* ListingOf(const std::string& folder, Lock& lock);
    // Without waiting: what the listings made so far say. A folder on the way that is there but
    // not listed yet is named in unlisted.
    const Entry* Lookup(const std::string& path, std::optional<std::string>& unlisted);
    const Listing* Kept(const std::string& folder, std::optional<std::string>& unlisted);
    // Lists the folder for a call on path, holding the tree; false when the folder cannot be
    // listed. Another call may have listed it meanwhile, or a folder on the way may have gone:
    // the caller looks again.
    bool MakeListing(const std::string& folder, const std::string& path, Lock& lock);
    // The folder node's listing, with the tree held; nothing when the node went.
    std::optional<Listing> ListFolder(const std::string& key, const std::string& folder,
                                      std::int64_t folderMtime, bool& announced);
    void ReadContent(Node* node, const std::string& folder);
    Listing BuildListing(const Node& node, std::int64_t folderMtime);
    Entry FolderEntryOf(const Node& node, FolderNames& names, std::int64_t folderMtime);
    void Announce(bool& announced);
    void ForgetChangedFile(const std::string& path, const std::string& source);
    OpenedFile OpenStored(const Entry& entry, const std::string& path, FileIdentity& identity);
    OpenedFile OpenText(const Entry& entry);
    OpenedFile OpenConverted(const Entry& entry, const std::string& path, FileIdentity& identity,
                             Lock& lock);
    OpenedFile Held(const std::string& key, std::string bytes, const FileIdentity& identity);
    void DropContent(const std::string& key);
    void NoteTrueSize(const std::string& path, std::uint64_t size);

    void TouchArchives(const std::string& path);
    void Trim();
    void DropArchive(const std::string& folder);
    // Takes the listings which(path, listing) names out, to be freed once the call lets go.
    template <typename Which>
    void Retire(Which which);
    bool DroppedAround(const std::string& folder) const;
    // With the tree held: takes the nodes of the dropped archives out of it. lock is let go on
    // entry and held on return.
    void ResetDropped(Lock& lock);
    // The same when no call holds the tree (else that call does it); the mount's lock not held.
    void ResetDroppedIfIdle();

    std::int64_t MtimeOf(const std::string& localPath);
    std::vector<std::string> TakeMessages();
    void ReportLines(const std::vector<std::string>& lines, const std::string& context);
    void ReportEntry(const std::string& path, const std::string& key, const std::string& reason);

    NodeTree& tree();

    GameBrowser& browser_;
    CollectedNotices& notices_;
    MountOptions options_;
    ReportFn report_;
    std::function<void()> longWork_;
    // Held by the one call that reads an archive or lists a folder: the tree (and with it
    // browser_ and notices_) and files_. Taken before mutex_ when both are held.
    std::mutex treeMutex_;
    MappedFiles files_;  // for the headers a listing reads
    // The mount's lock, held for short steps only: everything below but recent_, gameFiles_,
    // heldOutside_ and mtimes_.
    std::mutex mutex_;
    Entry root_;
    GameFiles gameFiles_;
    RecentFiles recent_;
    MemoryBudget budget_;
    std::shared_ptr<std::atomic<std::uint64_t>> heldOutside_ =
        std::make_shared<std::atomic<std::uint64_t>>(0);
    std::uint64_t reservations_ = 0;
    std::unordered_map<std::string, Listing> listings_;  // by folder path
    std::map<std::string, std::string> archives_;        // read archive folders: path -> key
    std::vector<Dropped> dropped_;                       // whose nodes are still in the tree
    std::vector<Listing> retired_;                       // taken out, not freed yet
    // The paths of the calls in progress: the archives on their way stay read.
    std::multiset<std::string> calls_;
    // Converted files and texts by node key.
    std::unordered_map<std::string, Content> contents_;
    std::mutex mtimesMutex_;                                // for mtimes_ alone
    std::unordered_map<std::string, std::int64_t> mtimes_;  // by local path
};

}  // namespace orvane::mount
