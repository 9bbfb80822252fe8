/*
 * Finds the Steam library folders of a home folder. FindSteamLibraries tries a fixed list of
 * native and Flatpak installations, reads each one's libraryfolders.vdf files and hands the text
 * to ParseLibraryFolders, which pulls tokens from Tokens and keeps a stack of open block keys.
 * Every candidate passes through AddOnce, whose shared seen list of resolved paths lets each
 * existing folder count once.
 */
#include "platform/steam_libraries.h"

#include <filesystem>

#include "base/ascii.h"
#include "platform/small_file.h"

namespace fs = std::filesystem;

namespace orvane {

namespace {

// 4 << 20 bytes, 4 MiB; a larger list file is skipped unread.
constexpr std::uintmax_t kMaxVdfBytes = 4u << 20;
// Caps the open-block stack; deeper nesting ends the parse with the folders found so far.
constexpr int kMaxDepth = 64;

struct Token {
    enum Kind { Text, Open, Close, End, Bad } kind;
    std::string text;
};

class Tokens {
public:
    explicit Tokens(std::string_view text) : text_(text) {}

    Token Next() {
        SkipSpaceAndComments();
        if (pos_ >= text_.size()) return {Token::End, {}};
        const char c = text_[pos_];
        if (c == '{' || c == '}') {
            ++pos_;
            return {c == '{' ? Token::Open : Token::Close, {}};
        }
        if (c == '"') return Quoted();
        // A bare word runs to whitespace, a brace or a quote.
        std::size_t end = text_.find_first_of(" \t\r\n{}\"", pos_);
        if (end == std::string_view::npos) end = text_.size();
        Token bare{Token::Text, std::string(text_.substr(pos_, end - pos_))};
        pos_ = end;
        return bare;
    }

private:
    void SkipSpaceAndComments() {
        while (pos_ < text_.size()) {
            if (text_.substr(pos_, 2) == "//") {
                pos_ = text_.find('\n', pos_);
                if (pos_ == std::string_view::npos) pos_ = text_.size();
            } else if (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r' ||
                       text_[pos_] == '\n') {
                ++pos_;
            } else {
                return;
            }
        }
    }

    Token Quoted() {
        std::string out;
        for (++pos_; pos_ < text_.size(); ++pos_) {
            char c = text_[pos_];
            if (c == '"') {
                ++pos_;
                return {Token::Text, std::move(out)};
            }
            if (c == '\\' && pos_ + 1 < text_.size()) {
                c = text_[++pos_];
                if (c == 'n') c = '\n';
                if (c == 't') c = '\t';
            }
            out.push_back(c);
        }
        // An unclosed quote gives Bad, which ends the parse.
        return {Token::Bad, {}};
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

bool IsNumber(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

bool IsKey(const std::string& a, std::string_view b) {
    return ascii::EqualIgnoringCase(a, b);
}

void AddOnce(std::vector<std::string>& folders, std::vector<fs::path>& seen,
             const std::string& folder) {
    std::error_code ec;
    // Resolving links makes two routes to one folder compare equal; a folder that does not exist
    // fails here and is dropped.
    fs::path real = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(real, ec)) return;
    for (const fs::path& known : seen) {
        if (known == real) return;
    }
    seen.push_back(real);
    // The result keeps the caller's spelling, only lexically normalized, while seen holds the
    // resolved form.
    folders.push_back(fs::path(folder).lexically_normal().string());
}

}  // namespace

std::vector<std::string> ParseLibraryFolders(std::string_view vdf) {
    // Depth 1 is inside "libraryfolders", depth 2 inside one numbered entry.
    std::vector<std::string> folders;
    std::vector<std::string> path;  // the key of each open block
    Tokens tokens(vdf);
    while (true) {
        Token key = tokens.Next();
        if (key.kind == Token::Close && !path.empty()) {
            path.pop_back();
            continue;
        }
        if (key.kind != Token::Text) return folders;
        Token value = tokens.Next();
        if (value.kind == Token::Open) {
            if (path.size() >= kMaxDepth) return folders;
            path.push_back(key.text);
            continue;
        }
        if (value.kind != Token::Text) return folders;
        // For "libraryfolders" { "0" { "path" "/games" } } the stack here is [libraryfolders, 0]
        // with key "path"; for the older "libraryfolders" { "1" "/mnt/games" } it is
        // [libraryfolders] with key "1".
        const bool oldForm = path.size() == 1 && IsNumber(key.text);
        const bool newForm = path.size() == 2 && IsNumber(path[1]) && IsKey(key.text, "path");
        // The outer block name is matched ignoring case; pairs outside it are never taken.
        if (IsKey(path.empty() ? "" : path[0], "libraryfolders") && (oldForm || newForm)) {
            folders.push_back(value.text);
        }
    }
}

std::vector<std::string> FindSteamLibraries(const std::string& home, const std::string& dataHome) {
    const std::string flatpak = home + "/.var/app/com.valvesoftware.Steam";
    const std::vector<std::string> installations = {
        home + "/.steam/steam",       home + "/.steam/root",           dataHome + "/Steam",
        home + "/.local/share/Steam", flatpak + "/.local/share/Steam", flatpak + "/data/Steam",
    };
    std::vector<std::string> libraries;
    std::vector<fs::path> seen;
    for (const std::string& steam : installations) {
        // The installation itself comes ahead of the libraries its files list.
        AddOnce(libraries, seen, steam);
        for (const char* list : {"/steamapps/libraryfolders.vdf", "/config/libraryfolders.vdf"}) {
            SmallFile file = ReadSmallFile(steam + list, kMaxVdfBytes);
            if (!file.ok) continue;
            for (const std::string& folder : ParseLibraryFolders(file.text)) {
                AddOnce(libraries, seen, folder);
            }
        }
    }
    return libraries;
}

}  // namespace orvane
