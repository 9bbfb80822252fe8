#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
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
// negated errno value. Any number of threads may call at once: one call at a time works on the
// tree, and a conversion runs without holding the others up.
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
    // notify is called, inside a call, before work that may take long: reading an archive, a
    // conversion of kLongConversion bytes or more. The caller may serve others meanwhile.
    void OnLongWork(std::function<void()> notify) { longWork_ = std::move(notify); }

    // What the mount holds now, as the memory limit counts it.
    std::uint64_t memoryUsed() const { return budget_.used() + *heldOutside_; }
    std::uint64_t memoryLimit() const { return budget_.limit(); }
    std::size_t archivesRead() const { return archives_.size(); }

private:
    struct Entry {
        std::string name;
        std::string key;
        EntryStat stat;
        EntryFile file;         // files only
        FileIdentity identity;  // of file.source when listed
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

    template <typename Step>
    int Guarded(const std::string& path, Step step);

    int StatLocked(const std::string& path, EntryStat& stat);
    int OpenLocked(const std::string& path, OpenedFile& file, std::unique_lock<std::mutex>& lock);
    const Entry* Resolve(const std::string& path);
    const Entry* ResolveCurrent(const std::string& path);
    void ForgetChangedFile(const std::string& path, const std::string& source);
    Listing* ListingOf(const std::string& folder);
    void ReadContent(Node* node, const std::string& folder);
    Listing BuildListing(const Node& node, std::int64_t folderMtime);
    Entry FolderEntryOf(const Node& node, FolderNames& names, std::int64_t folderMtime);
    OpenedFile OpenStored(const Entry& entry, const Node& node, const std::string& path,
                          FileIdentity& identity);
    OpenedFile OpenText(const Entry& entry, const Node& node);
    OpenedFile OpenConverted(const Entry& entry, const std::string& path, FileIdentity& identity,
                             std::unique_lock<std::mutex>& lock);
    OpenedFile Held(const std::string& key, std::string bytes, const FileIdentity& identity);
    void DropContent(const std::string& key);
    void NoteTrueSize(const std::string& path, std::uint64_t size);

    void TouchArchives(const std::string& path);
    void Trim(const std::string& path);
    void DropArchive(const std::string& folder);

    std::int64_t MtimeOf(const std::string& localPath);
    std::vector<std::string> TakeMessages();
    void ReportMessages(const std::string& context);
    void ReportEntry(const std::string& path, const std::string& key, const std::string& reason);

    NodeTree& tree();

    GameBrowser& browser_;
    CollectedNotices& notices_;
    MountOptions options_;
    ReportFn report_;
    std::function<void()> longWork_;
    std::mutex mutex_;  // everything below but recent_, gameFiles_ and heldOutside_
    Entry root_;
    MappedFiles files_;  // for the headers a listing reads
    GameFiles gameFiles_;
    RecentFiles recent_;
    MemoryBudget budget_;
    std::shared_ptr<std::atomic<std::uint64_t>> heldOutside_ =
        std::make_shared<std::atomic<std::uint64_t>>(0);
    std::uint64_t reservations_ = 0;
    std::unordered_map<std::string, Listing> listings_;  // by folder path
    std::map<std::string, std::string> archives_;        // read archive folders: path -> key
    // Converted files and texts by node key.
    std::unordered_map<std::string, Content> contents_;
    std::unordered_map<std::string, std::int64_t> mtimes_;  // by local path
};

}  // namespace orvane::mount
