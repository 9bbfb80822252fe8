#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace orvane::mount {

// The numbers the kernel knows the mounted files and folders by: one for each path the kernel
// holds, made when it first looks the path up and dropped once it has forgotten every look-up.
// Numbers are never used twice. The root is kRoot and always held. Any number of threads may
// use it at once.
class InodeTable {
public:
    static constexpr std::uint64_t kRoot = 1;

    InodeTable();

    // The number of path (relative to the root), looked up once more.
    std::uint64_t LookUp(const std::string& path);
    // The path of a number the kernel holds; nothing for one it does not.
    std::optional<std::string> PathOf(std::uint64_t number) const;
    // The kernel forgets count look-ups of the number.
    void Forget(std::uint64_t number, std::uint64_t count);

    std::size_t size() const;

private:
    struct Held {
        std::string path;
        std::uint64_t lookUps = 0;
    };

    mutable std::mutex mutex_;
    std::unordered_map<std::uint64_t, Held> byNumber_;
    std::unordered_map<std::string_view, std::uint64_t> byPath_;  // views of the held paths
    std::uint64_t next_ = kRoot + 1;
};

// The path of name in the folder at folder ("" is the root).
std::string ChildPath(const std::string& folder, const std::string& name);

}  // namespace orvane::mount
