// The kernel's requests, answered from the mounted game: one request at a time inside the
// game, the bytes of files handed to the kernel in parallel outside it.
#include "fuse_requests.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::mount {

namespace {

constexpr const char* kKeyAttribute = "user.orvane.key";
constexpr double kCacheSeconds = 60;  // nothing in the mount ever changes
// The number ".." shows: the listing does not know its folder's container.
constexpr ino_t kUnknownNumber = 0xffffffff;

ServedGame& Served(fuse_req_t request) {
    return *static_cast<ServedGame*>(fuse_req_userdata(request));
}

// Runs one call of the game on the path the kernel's number names.
template <typename Call>
int AtNumber(ServedGame& served, fuse_ino_t number, Call call) {
    const std::optional<std::string> path = served.inodes.PathOf(number);
    if (!path) return -ESTALE;
    return call(*path);
}

void Reply(fuse_req_t request, int result) {
    fuse_reply_err(request, -result);
}

struct stat Attributes(const EntryStat& entry, ino_t number) {
    static const uid_t owner = getuid();
    static const gid_t group = getgid();
    struct stat st {};
    const bool folder = entry.kind == EntryKind::Folder;
    st.st_ino = number;
    st.st_mode = folder ? (S_IFDIR | 0555) : (S_IFREG | 0444);
    st.st_nlink = 1;  // folders do not count their subfolders
    st.st_uid = owner;
    st.st_gid = group;
    st.st_size = static_cast<off_t>(entry.size);
    st.st_blocks = static_cast<blkcnt_t>((entry.size + 511) / 512);
    st.st_atime = st.st_mtime = st.st_ctime = static_cast<time_t>(entry.mtime);
    return st;
}

fuse_entry_param EntryOf(std::uint64_t number, const EntryStat& stat) {
    fuse_entry_param entry{};
    entry.ino = number;
    entry.attr = Attributes(stat, number);
    entry.attr_timeout = entry.entry_timeout = kCacheSeconds;
    return entry;
}

void Init(void* data, fuse_conn_info* connection) {
    ServedGame& served = *static_cast<ServedGame*>(data);
    // Every listing carries the entries' attributes, so that opening a file listed before asks
    // nothing more about it.
    if (connection->capable & FUSE_CAP_READDIRPLUS) connection->want |= FUSE_CAP_READDIRPLUS;
    connection->want &= ~FUSE_CAP_READDIRPLUS_AUTO;
    served.kernelOpensFiles = (connection->capable & FUSE_CAP_NO_OPEN_SUPPORT) != 0;
    served.kernelOpensFolders = (connection->capable & FUSE_CAP_NO_OPENDIR_SUPPORT) != 0;
}

void Lookup(fuse_req_t request, fuse_ino_t parent, const char* name) {
    ServedGame& served = Served(request);
    fuse_entry_param entry{};
    const int result = AtNumber(served, parent, [&](const std::string& folder) {
        const std::string path = ChildPath(folder, name);
        EntryStat stat;
        const int found = served.game.Stat(path, stat);
        if (found == 0) entry = EntryOf(served.inodes.LookUp(path), stat);
        return found;
    });
    if (result == -ENOENT) {
        entry.entry_timeout = kCacheSeconds;  // a name that is not there is remembered too
    } else if (result != 0) {
        return Reply(request, result);
    }
    if (fuse_reply_entry(request, &entry) != 0 && entry.ino != 0) {
        served.inodes.Forget(entry.ino, 1);  // the kernel never got it
    }
}

void Forget(fuse_req_t request, fuse_ino_t number, std::uint64_t count) {
    Served(request).inodes.Forget(number, count);
    fuse_reply_none(request);
}

void ForgetMany(fuse_req_t request, size_t count, fuse_forget_data* forgets) {
    InodeTable& inodes = Served(request).inodes;
    for (size_t i = 0; i < count; ++i) inodes.Forget(forgets[i].ino, forgets[i].nlookup);
    fuse_reply_none(request);
}

void GetAttr(fuse_req_t request, fuse_ino_t number, fuse_file_info*) {
    EntryStat stat;
    const int result = AtNumber(Served(request), number, [&](const std::string& path) {
        return Served(request).game.Stat(path, stat);
    });
    if (result != 0) return Reply(request, result);
    const struct stat st = Attributes(stat, number);
    fuse_reply_attr(request, &st, kCacheSeconds);
}

void OpenFolder(fuse_req_t request, fuse_ino_t, fuse_file_info* info) {
    // This answer to the first open tells the kernel to open folders by itself from then on.
    if (Served(request).kernelOpensFolders) return Reply(request, -ENOSYS);
    fuse_reply_open(request, info);
}

// A piece of a listing for the kernel, filled while its entries fit.
struct ListingReply {
    fuse_req_t request;
    bool plus;  // with attributes
    std::vector<char> buffer;
    std::size_t used = 0;

    bool Fits(const char* name) const {
        const fuse_entry_param none{};
        const std::size_t needed =
            plus ? fuse_add_direntry_plus(request, nullptr, 0, name, &none, 0)
                 : fuse_add_direntry(request, nullptr, 0, name, &none.attr, 0);
        return needed <= buffer.size() - used;
    }
    // next is the offset of the entry after this one.
    void Add(const char* name, const fuse_entry_param& entry, off_t next) {
        char* end = buffer.data() + used;
        const std::size_t room = buffer.size() - used;
        used += plus ? fuse_add_direntry_plus(request, end, room, name, &entry, next)
                     : fuse_add_direntry(request, end, room, name, &entry.attr, next);
    }
};

// Offsets 0 and 1 are "." and ".."; entry i has offset i + 2, and each entry carries the offset
// of the next, so that a listing in several pieces goes on where the last one stopped. With
// attributes, each entry counts as a look-up of its number, as the kernel takes it.
void List(fuse_req_t request, fuse_ino_t number, size_t size, off_t offset, bool plus) {
    ServedGame& served = Served(request);
    ListingReply reply{request, plus, std::vector<char>(size)};
    std::vector<std::uint64_t> looked;
    const int result = AtNumber(served, number, [&](const std::string& folder) {
        for (off_t at = offset; at < 2; ++at) {
            const char* name = at == 0 ? "." : "..";
            if (!reply.Fits(name)) return 0;
            // They carry no number of their own, so the kernel makes no entry for them.
            fuse_entry_param dots{};
            dots.attr = Attributes({EntryKind::Folder, 0, 0}, at == 0 ? number : kUnknownNumber);
            reply.Add(name, dots, at + 1);
        }
        std::size_t index = offset < 2 ? 0 : static_cast<std::size_t>(offset - 2);
        return served.game.List(folder, index, [&](const std::string& name, const EntryStat& stat) {
            if (!reply.Fits(name.c_str())) return false;
            const std::uint64_t child =
                plus ? served.inodes.LookUp(ChildPath(folder, name)) : kUnknownNumber;
            if (plus) looked.push_back(child);
            reply.Add(name.c_str(), EntryOf(child, stat), static_cast<off_t>(++index + 2));
            return true;
        });
    });
    if (result != 0) return Reply(request, result);
    if (fuse_reply_buf(request, reply.buffer.data(), reply.used) != 0) {
        for (std::uint64_t lookedUp : looked) served.inodes.Forget(lookedUp, 1);
    }
}

void ListPlus(fuse_req_t request, fuse_ino_t number, size_t size, off_t offset, fuse_file_info*) {
    List(request, number, size, offset, /*plus=*/true);
}

void ListPlain(fuse_req_t request, fuse_ino_t number, size_t size, off_t offset, fuse_file_info*) {
    List(request, number, size, offset, /*plus=*/false);
}

void Open(fuse_req_t request, fuse_ino_t number, fuse_file_info* info) {
    if ((info->flags & O_ACCMODE) != O_RDONLY) return Reply(request, -EROFS);
    ServedGame& served = Served(request);
    // This answer to the first open tells the kernel to open files by itself from then on.
    if (served.kernelOpensFiles) return Reply(request, -ENOSYS);
    auto file = std::make_unique<OpenedFile>();
    const int result = AtNumber(
        served, number, [&](const std::string& path) { return served.game.Open(path, *file); });
    if (result != 0) return Reply(request, result);
    // Reads go past the kernel's cache when the listing gave the wrong size, which must not cut
    // them short, and for a file that cannot be read, whose error must reach the reader.
    const bool uncached = file->sizeDiffers || !file->readable();
    info->direct_io = uncached ? 1 : 0;
    info->keep_cache = uncached ? 0 : 1;
    info->fh = reinterpret_cast<std::uint64_t>(file.get());
    if (fuse_reply_open(request, info) == 0) file.release();  // until the release
}

void Read(fuse_req_t request, fuse_ino_t number, size_t size, off_t offset, fuse_file_info* info) {
    const auto* file = reinterpret_cast<const OpenedFile*>(info->fh);
    OpenedFile found;
    if (file == nullptr) {
        // Opened by the kernel: the game finds the file, and one of those read last without
        // waiting for other calls, so that its bytes go out while the game is busy.
        ServedGame& served = Served(request);
        const std::optional<std::string> path = served.inodes.PathOf(number);
        if (!path) return Reply(request, -ESTALE);
        if (!served.game.OpenRecent(*path, found)) {
            const int result = served.game.Open(*path, found);
            if (result != 0) return Reply(request, result);
        }
        file = &found;
    }
    std::string buffer;
    const std::optional<std::string_view> bytes =
        file->Bytes(static_cast<std::uint64_t>(offset), size, buffer);
    if (!bytes) return Reply(request, -EIO);
    fuse_reply_buf(request, bytes->data(), bytes->size());
}

void Release(fuse_req_t request, fuse_ino_t, fuse_file_info* info) {
    delete reinterpret_cast<OpenedFile*>(info->fh);
    fuse_reply_err(request, 0);
}

// An attribute's value to the kernel: its length when asked with no room, else the value.
void ReplyAttribute(fuse_req_t request, const char* value, std::size_t length, size_t room) {
    if (room == 0) {
        fuse_reply_xattr(request, length);
    } else if (room < length) {
        fuse_reply_err(request, ERANGE);
    } else {
        fuse_reply_buf(request, value, length);
    }
}

void GetAttribute(fuse_req_t request, fuse_ino_t number, const char* name, size_t room) {
    if (std::strcmp(name, kKeyAttribute) != 0) return Reply(request, -ENODATA);
    std::string key;
    const int result = AtNumber(Served(request), number, [&](const std::string& path) {
        return Served(request).game.Key(path, key);
    });
    if (result != 0) return Reply(request, result);
    ReplyAttribute(request, key.data(), key.size(), room);
}

void ListAttributes(fuse_req_t request, fuse_ino_t number, size_t room) {
    EntryStat ignored;
    const int result = AtNumber(Served(request), number, [&](const std::string& path) {
        return Served(request).game.Stat(path, ignored);
    });
    if (result != 0) return Reply(request, result);
    ReplyAttribute(request, kKeyAttribute, std::strlen(kKeyAttribute) + 1,
                   room);  // with its NUL
}

void Refuse(fuse_req_t request) {
    fuse_reply_err(request, EROFS);
}

// Everything that would change the game is refused, should the kernel ever ask.
void RefuseChanges(fuse_lowlevel_ops& ops) {
    ops.setattr = [](fuse_req_t r, fuse_ino_t, struct stat*, int, fuse_file_info*) { Refuse(r); };
    ops.mknod = [](fuse_req_t r, fuse_ino_t, const char*, mode_t, dev_t) { Refuse(r); };
    ops.mkdir = [](fuse_req_t r, fuse_ino_t, const char*, mode_t) { Refuse(r); };
    ops.unlink = [](fuse_req_t r, fuse_ino_t, const char*) { Refuse(r); };
    ops.rmdir = [](fuse_req_t r, fuse_ino_t, const char*) { Refuse(r); };
    ops.symlink = [](fuse_req_t r, const char*, fuse_ino_t, const char*) { Refuse(r); };
    ops.rename = [](fuse_req_t r, fuse_ino_t, const char*, fuse_ino_t, const char*, unsigned int) {
        Refuse(r);
    };
    ops.link = [](fuse_req_t r, fuse_ino_t, fuse_ino_t, const char*) { Refuse(r); };
    ops.create = [](fuse_req_t r, fuse_ino_t, const char*, mode_t, fuse_file_info*) { Refuse(r); };
    ops.write = [](fuse_req_t r, fuse_ino_t, const char*, size_t, off_t, fuse_file_info*) {
        Refuse(r);
    };
    ops.setxattr = [](fuse_req_t r, fuse_ino_t, const char*, const char*, size_t, int) {
        Refuse(r);
    };
    ops.removexattr = [](fuse_req_t r, fuse_ino_t, const char*) { Refuse(r); };
}

}  // namespace

fuse_lowlevel_ops Requests() {
    fuse_lowlevel_ops ops{};
    ops.init = Init;
    ops.lookup = Lookup;
    ops.forget = Forget;
    ops.forget_multi = ForgetMany;
    ops.getattr = GetAttr;
    ops.opendir = OpenFolder;
    ops.readdir = ListPlain;
    ops.readdirplus = ListPlus;
    ops.open = Open;
    ops.read = Read;
    ops.release = Release;
    ops.getxattr = GetAttribute;
    ops.listxattr = ListAttributes;
    RefuseChanges(ops);
    return ops;
}

}  // namespace orvane::mount
