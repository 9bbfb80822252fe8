#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "entry_file.h"
#include "entry_names.h"
#include "extract/source_cache.h"
#include "mapped_files.h"
#include "memory_budget.h"
#include "opened_file.h"
#include "recent_files.h"

namespace orvane {
class GameBrowser;
class Node;
class NodeTree;
class RecordingServices;
}  // namespace orvane

namespace orvane::mount {

inline constexpr std::uint64_t kDefaultMemoryLimit = std::uint64_t{256} << 20;
// A conversion at least this long (as listed) counts as long work.
inline constexpr std::uint64_t kLongConversion = std::uint64_t{1} << 20;

struct MountOptions {
    bool raw = false;  // every file holds the entry's stored bytes
    // What converted files and read archive trees may hold together before the least recently
    // used go.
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
// looked into; files are converted when first opened. Converted files and read archive trees
// share one memory limit, least recently used out. Paths are relative to the root, "/" between
// names ("" is the root; a leading "/" is ignored). Calls return 0 or a negated errno value.
// Not thread-safe: one caller at a time but for OpenRecent (the opened files are read without
// it).
class MountedGame {
public:
    MountedGame(GameBrowser& browser, RecordingServices& services, MountOptions options,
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
    // Whether the file at path is one of those opened last, in file. The one call that may run
    // beside the others, so that such a file is read while the game is busy with another.
    bool OpenRecent(std::string_view path, OpenedFile& file);
    // notify is called, inside a call, before work that may take long: reading an archive, a
    // conversion of kLongConversion bytes or more. The caller may serve others meanwhile.
    void OnLongWork(std::function<void()> notify) { longWork_ = std::move(notify); }

    std::uint64_t memoryUsed() const { return budget_.used(); }
    std::size_t archivesRead() const { return archives_.size(); }

private:
    struct Entry {
        std::string name;
        std::string key;
        EntryStat stat;
        EntryFile file;  // files only
    };
    struct Listing {
        std::string key;  // the folder node's
        std::vector<Entry> entries;
        std::unordered_map<std::string, std::size_t> byName;
    };

    template <typename Step>
    int Guarded(const std::string& path, Step step);

    const Entry* Resolve(const std::string& path);
    Listing* ListingOf(const std::string& folder);
    void ReadContent(Node* node, const std::string& folder);
    Listing BuildListing(const Node& node, std::int64_t folderMtime);
    Entry FolderEntryOf(const Node& node, FolderNames& names, std::int64_t folderMtime);
    OpenedFile OpenStored(const Entry& entry, const Node& node, const std::string& path);
    OpenedFile OpenConverted(const Entry& entry, const Node& node, const std::string& path);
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
    RecordingServices& services_;
    MountOptions options_;
    ReportFn report_;
    std::function<void()> longWork_;
    Entry root_;
    MappedFiles files_;
    RecentFiles recent_;
    SourceCache sources_;  // the archive conversions last read from
    MemoryBudget budget_;
    std::unordered_map<std::string, Listing> listings_;  // by folder path
    std::map<std::string, std::string> archives_;        // read archive folders: path -> key
    // Converted files by node key; null for one whose conversion failed.
    std::unordered_map<std::string, std::shared_ptr<const std::string>> contents_;
    std::unordered_map<std::string, std::int64_t> mtimes_;  // by local path
};

}  // namespace orvane::mount
