/*
 * Turns the arguments after the program's name into MountArguments in one pass: flags set their
 * fields, options that take a value consume the next argument, and any other word is kept as a
 * candidate mount point, of which exactly one must remain. Each -o value is checked by
 * RefusedOption before it is kept, and --memory is turned from MiB into bytes by ParseMebibytes.
 */
#include "mount_arguments.h"

#include <charconv>

namespace orvane::mount {

namespace {

bool ParseMebibytes(const std::string& text, std::uint64_t& bytes) {
    std::uint64_t mebibytes = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), mebibytes);
    // Only a whole, plain decimal above 0 passes: "512" gives 512 << 20 = 536870912 bytes, while
    // "0", "12x", "-1" and "" are refused; the upper bound keeps the shift by 20 from overflowing.
    if (ec != std::errc() || end != text.data() + text.size() || mebibytes == 0 ||
        mebibytes > (UINT64_MAX >> 20)) {
        return false;
    }
    bytes = mebibytes << 20;
    return true;
}

// The options of one -o value, split at commas that no backslash escapes.
std::vector<std::string> SplitOptions(const std::string& value) {
    // Starting with one empty option means an empty value yields one empty option and a trailing
    // comma adds another; "allow_other,fsname=a\,b" gives "allow_other" and "fsname=a\,b".
    std::vector<std::string> options(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The backslash stays in the option along with the character it escapes; a backslash at
        // the very end is kept as an ordinary character.
        if (value[i] == '\\' && i + 1 < value.size()) {
            options.back() += value.substr(i, 2);
            ++i;
        } else if (value[i] == ',') {
            options.emplace_back();
        } else {
            options.back() += value[i];
        }
    }
    return options;
}

// Why the -o value cannot be passed on: "" when it can.
std::string RefusedOption(const std::string& value) {
    for (const std::string& option : SplitOptions(value)) {
        // Only the whole option "rw" is refused, so "ro,rw" is refused while "rwx" is passed on.
        if (option == "rw") {
            return "-o rw: the game is mounted read-only; options that would make it writable "
                   "are refused";
        }
    }
    return "";
}

}  // namespace

std::optional<MountArguments> ParseMountArguments(const std::vector<std::string>& args,
                                                  std::string& error) {
    MountArguments parsed;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An option that needs a value but comes last falls through to the unknown-option branch:
        // a trailing "--game" reports "unknown option --game".
        const bool hasValue = i + 1 < args.size();
        // Returns at once, so arguments after it are never checked, though an earlier bad one has
        // already ended the parse.
        if (arg == "--help" || arg == "-h") {
            parsed.help = true;
            return parsed;
        }
        if (arg == "--script") {
            parsed.scriptMode = true;
        } else if (arg == "--raw") {
            parsed.raw = true;
        } else if (arg == "-f") {
            parsed.foreground = true;
        } else if (arg == "--game" && hasValue) {
            parsed.gameFolder = args[++i];
        } else if (arg == "-o" && hasValue) {
            error = RefusedOption(args[++i]);
            if (!error.empty()) return std::nullopt;
            // The whole -o value is kept unsplit, escapes included.
            parsed.fuseOptions.push_back(args[i]);
        } else if (arg == "--memory" && hasValue) {
            if (!ParseMebibytes(args[++i], parsed.memoryLimit)) {
                error = "--memory takes a whole number of MiB above 0, not " + args[i];
                return std::nullopt;
            }
        } else if (!arg.empty() && arg[0] == '-') {
            error = "unknown option " + arg;
            return std::nullopt;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 1) {
        error = positional.empty() ? "no mount point" : "more than one mount point";
        return std::nullopt;
    }
    parsed.mountPoint = positional[0];
    return parsed;
}

}  // namespace orvane::mount
