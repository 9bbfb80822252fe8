// libfuse3 calls into the mounted game: one caller at a time inside it, the bytes of files
// copied in parallel outside it.
#define FUSE_USE_VERSION FUSE_MAKE_VERSION(3, 12)
#include "fuse_glue.h"

#include <fcntl.h>
#include <fuse.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orvane::mount {

namespace {

constexpr const char* kKeyAttribute = "user.orvane.key";
constexpr double kCacheSeconds = 60;  // nothing in the mount ever changes
// Two readers are served at once. The kernel hands each request to the thread that has waited
// longest, so every further thread makes a lone reader's requests wake a colder one.
constexpr unsigned kServingThreads = 2;

struct Served {
    MountedGame& game;
    std::mutex core;
    // The kernel opens files by itself: a file is read without an open and a release, two round
    // trips fewer each, and every read finds its file by path.
    bool kernelOpens = false;
};

Served& Current() {
    return *static_cast<Served*>(fuse_get_context()->private_data);
}

// Runs one call of the game with the core to itself.
template <typename Call>
int InCore(Call call) {
    Served& served = Current();
    std::lock_guard<std::mutex> lock(served.core);
    return call(served.game);
}

void Fill(const EntryStat& entry, struct stat* st) {
    std::memset(st, 0, sizeof *st);
    const bool folder = entry.kind == EntryKind::Folder;
    st->st_mode = folder ? (S_IFDIR | 0555) : (S_IFREG | 0444);
    st->st_nlink = 1;  // folders do not count their subfolders
    st->st_uid = getuid();
    st->st_gid = getgid();
    st->st_size = static_cast<off_t>(entry.size);
    st->st_blocks = static_cast<blkcnt_t>((entry.size + 511) / 512);
    st->st_atime = st->st_mtime = st->st_ctime = static_cast<time_t>(entry.mtime);
}

void* Init(fuse_conn_info* connection, fuse_config* config) {
    // Every listing carries the entries' attributes, so that opening a file listed before asks
    // nothing more about it.
    connection->want &= ~FUSE_CAP_READDIRPLUS_AUTO;
    config->kernel_cache = 1;
    config->entry_timeout = config->attr_timeout = config->negative_timeout = kCacheSeconds;
    Served& served = Current();
    served.kernelOpens = (connection->capable & FUSE_CAP_NO_OPEN_SUPPORT) != 0;
    return &served;
}

int GetAttr(const char* path, struct stat* st, fuse_file_info*) {
    EntryStat entry;
    const int result = InCore([&](MountedGame& game) { return game.Stat(path, entry); });
    if (result == 0) Fill(entry, st);
    return result;
}

// Entries are filled with their offsets, so that a listing in several pieces goes on where the
// last one stopped, and a listing with attributes hands the kernel a ready entry for each name.
int ReadDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t offset, fuse_file_info*,
            fuse_readdir_flags flags) {
    std::vector<FolderEntry> entries;
    const int result = InCore([&](MountedGame& game) { return game.List(path, entries); });
    if (result != 0) return result;
    const auto plus = (flags & FUSE_READDIR_PLUS) ? FUSE_FILL_DIR_PLUS : fuse_fill_dir_flags{};
    struct stat st;
    // Offsets 1 and 2 are "." and ".."; entry i has offset i + 3.
    for (off_t next = offset; next < static_cast<off_t>(entries.size()) + 2; ++next) {
        if (next < 2) {
            Fill({EntryKind::Folder, 0, 0}, &st);
            if (fill(buffer, next == 0 ? "." : "..", &st, next + 1, fuse_fill_dir_flags{}) != 0)
                break;
            continue;
        }
        const FolderEntry& entry = entries[static_cast<std::size_t>(next - 2)];
        Fill(entry.stat, &st);
        if (fill(buffer, entry.name.c_str(), &st, next + 1, plus) != 0) break;
    }
    return 0;
}

int Open(const char* path, fuse_file_info* info) {
    if ((info->flags & O_ACCMODE) != O_RDONLY) return -EROFS;
    // This answer to the first open tells the kernel to open files by itself from then on.
    if (Current().kernelOpens) return -ENOSYS;
    auto file = std::make_unique<OpenedFile>();
    const int result = InCore([&](MountedGame& game) { return game.Open(path, *file); });
    if (result != 0) return result;
    // Reads go past the kernel's cache when the listing gave the wrong size, which must not cut
    // them short, and for a file that cannot be read, whose error must reach the reader.
    const bool uncached = file->sizeDiffers || !file->readable();
    info->direct_io = uncached ? 1 : 0;
    info->keep_cache = uncached ? 0 : 1;
    info->fh = reinterpret_cast<std::uint64_t>(file.release());
    return 0;
}

int ReadFrom(const OpenedFile& file, char* buffer, size_t size, off_t offset) {
    if (!file.readable()) return -EIO;
    return static_cast<int>(file.Read(static_cast<std::uint64_t>(offset), buffer, size));
}

int Read(const char* path, char* buffer, size_t size, off_t offset, fuse_file_info* info) {
    if (info->fh != 0) {
        return ReadFrom(*reinterpret_cast<const OpenedFile*>(info->fh), buffer, size, offset);
    }
    // Opened by the kernel: the core finds the file, its bytes are copied outside it.
    OpenedFile file;
    const int result = InCore([&](MountedGame& game) { return game.Open(path, file); });
    return result != 0 ? result : ReadFrom(file, buffer, size, offset);
}

int Release(const char*, fuse_file_info* info) {
    delete reinterpret_cast<OpenedFile*>(info->fh);
    return 0;
}

int GetXattr(const char* path, const char* name, char* value, size_t size) {
    if (std::strcmp(name, kKeyAttribute) != 0) return -ENODATA;
    std::string key;
    const int result = InCore([&](MountedGame& game) { return game.Key(path, key); });
    if (result != 0) return result;
    if (size == 0) return static_cast<int>(key.size());
    if (size < key.size()) return -ERANGE;
    std::memcpy(value, key.data(), key.size());
    return static_cast<int>(key.size());
}

int ListXattr(const char* path, char* list, size_t size) {
    EntryStat ignored;
    const int result = InCore([&](MountedGame& game) { return game.Stat(path, ignored); });
    if (result != 0) return result;
    const std::size_t length = std::strlen(kKeyAttribute) + 1;  // with its NUL
    if (size == 0) return static_cast<int>(length);
    if (size < length) return -ERANGE;
    std::memcpy(list, kKeyAttribute, length);
    return static_cast<int>(length);
}

// Everything that would change the game is refused, should the kernel ever ask.
int Write(const char*, const char*, size_t, off_t, fuse_file_info*) {
    return -EROFS;
}
int Create(const char*, mode_t, fuse_file_info*) {
    return -EROFS;
}
int MakeNode(const char*, mode_t, dev_t) {
    return -EROFS;
}
int MakeFolder(const char*, mode_t) {
    return -EROFS;
}
int Remove(const char*) {
    return -EROFS;
}
int Link(const char*, const char*) {
    return -EROFS;
}
int Rename(const char*, const char*, unsigned int) {
    return -EROFS;
}
int ChangeMode(const char*, mode_t, fuse_file_info*) {
    return -EROFS;
}
int ChangeOwner(const char*, uid_t, gid_t, fuse_file_info*) {
    return -EROFS;
}
int Truncate(const char*, off_t, fuse_file_info*) {
    return -EROFS;
}
int SetTimes(const char*, const timespec[2], fuse_file_info*) {
    return -EROFS;
}
int SetXattr(const char*, const char*, const char*, size_t, int) {
    return -EROFS;
}
int RemoveXattr(const char*, const char*) {
    return -EROFS;
}

fuse_operations Operations() {
    fuse_operations ops{};
    ops.init = Init;
    ops.getattr = GetAttr;
    ops.readdir = ReadDir;
    ops.open = Open;
    ops.read = Read;
    ops.release = Release;
    ops.getxattr = GetXattr;
    ops.listxattr = ListXattr;
    ops.write = Write;
    ops.create = Create;
    ops.mknod = MakeNode;
    ops.mkdir = MakeFolder;
    ops.unlink = Remove;
    ops.rmdir = Remove;
    ops.symlink = Link;
    ops.link = Link;
    ops.rename = Rename;
    ops.chmod = ChangeMode;
    ops.chown = ChangeOwner;
    ops.truncate = Truncate;
    ops.utimens = SetTimes;
    ops.setxattr = SetXattr;
    ops.removexattr = RemoveXattr;
    return ops;
}

// Leaves the caller's shell: the mount is made, so the parent's work is done. Error messages
// keep going to the caller's stderr.
void Detach() {
    const pid_t child = fork();
    if (child < 0) {
        std::perror("orvane-mount: staying in the foreground");
        return;
    }
    if (child > 0) _exit(0);
    setsid();
    if (chdir("/") != 0) std::perror("orvane-mount: chdir /");
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        if (null > STDERR_FILENO) close(null);
    }
}

// libfuse's own arguments: read-only, named after the program, and the user's -o options.
std::vector<std::string> FuseArguments(const MountArguments& args) {
    std::vector<std::string> list = {"orvane-mount", "-o",
                                     "ro,default_permissions,fsname=orvane,subtype=orvane"};
    for (const std::string& option : args.fuseOptions) {
        list.push_back("-o");
        list.push_back(option);
    }
    return list;
}

int Loop(fuse* mounted) {
    fuse_session* session = fuse_get_session(mounted);
    if (fuse_set_signal_handlers(session) != 0) return 1;
    fuse_loop_config* config = fuse_loop_cfg_create();
    fuse_loop_cfg_set_max_threads(config, kServingThreads);
    const int result = fuse_loop_mt(mounted, config);
    fuse_loop_cfg_destroy(config);
    fuse_remove_signal_handlers(session);
    // A signal's number means the user ended it (Ctrl-C, kill): the mount is taken down as after
    // fusermount3 -u. A negative error means the loop failed.
    return result < 0 ? 1 : 0;
}

}  // namespace

int ServeMount(MountedGame& game, const MountArguments& args) {
    char resolved[PATH_MAX];
    if (realpath(args.mountPoint.c_str(), resolved) == nullptr) {
        std::fprintf(stderr, "orvane-mount: %s: %s\n", args.mountPoint.c_str(),
                     std::strerror(errno));
        return 1;
    }
    std::vector<std::string> strings = FuseArguments(args);
    std::vector<char*> argv;
    for (std::string& s : strings) argv.push_back(s.data());
    fuse_args fuseArgs = FUSE_ARGS_INIT(static_cast<int>(argv.size()), argv.data());

    Served served{game, {}};
    const fuse_operations ops = Operations();
    fuse* mounted = fuse_new(&fuseArgs, &ops, sizeof ops, &served);
    if (mounted == nullptr) return 1;  // libfuse said why
    int status = 1;
    if (fuse_mount(mounted, resolved) == 0) {
        if (!args.foreground) Detach();
        status = Loop(mounted);
        fuse_unmount(mounted);
    }
    fuse_destroy(mounted);
    fuse_opt_free_args(&fuseArgs);
    return status;
}

}  // namespace orvane::mount
