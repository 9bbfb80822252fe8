/*
 * Writes random games from a seed and lists every node of such a game for the search tests to
 * compare against. GameMaker draws every choice from one seeded Mersenne Twister, so a seed always
 * yields the same game; adding, removing or reordering any draw changes the game every seed
 * produces. It writes the root archive, the folders and their sub-archives and loose sounds, and
 * the Static folder. EveryNode then opens the game and walks it recursively, expanding each unread
 * archive folder before entering it. For each node it records the key, the caption, the tag text
 * after the first NUL, and the keys of its ancestors.
 */
#include "random_games.h"

#include <random>

#include "gamedata/node_tree.h"
#include "testkit/archives.h"
#include "testkit/game_session.h"
#include "testkit/resource_tree_games.h"

namespace orvane::findtest {

namespace {

using namespace std::string_literals;
using namespace testkit::xrcdata;
using testkit::Member;
using testkit::Record;
using testkit::XrcRecordLayout;

const std::vector<std::string> kWords = {"rain", "Roof", "r\xE9gion", "R\xC9GION",
                                         "tide", "Lamp", "null"};

class GameMaker {
public:
    GameMaker(testkit::GameSession& game, unsigned seed) : game_(game), random_(seed) {}

    void Write() {
        std::vector<testkit::FolderLayout> folders;
        // One to five top-level folders, since Below(5) yields 0 to 4.
        const int count = Below(5) + 1;
        for (int i = 0; i < count; ++i) {
            // A third of the folders are numbered. A numbered folder gets type 2, the number 0x30
            // + i and the name 30 + i in decimal. Otherwise it gets type 1, number 0 and a name
            // such as "F2 rain".
            bool numbered = Chance(3);
            std::string name =
                numbered ? std::to_string(30 + i) : "F" + std::to_string(i) + " " + AsciiWord();
            folders.push_back({static_cast<std::uint8_t>(numbered ? 2 : 1),
                               static_cast<std::int16_t>(numbered ? 0x30 + i : 0), name});
            if (Chance(6)) continue;  // missing: the folder is greyed
            // The root archive lists the folder even when this is skipped, so the game names a
            // folder that has no archive on disk.
            WriteFolder(numbered ? std::to_string(30 + i) : name);
        }
        game_.Write("x.xarc", testkit::BuildRootArchive(folders));
        // The Static folder is always written, with one member, so every game has at least the
        // root and Static in its node list.
        game_.Write("Static/Static.xarc", testkit::BuildXarc({{Word() + ".txt", "s"}}));
    }

private:
    // Uniform over 0 to n - 1; n must be at least 1.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool Chance(int oneIn) { return Below(oneIn) == 0; }
    std::string Word() {
        return kWords[static_cast<std::size_t>(Below(static_cast<int>(kWords.size())))];
    }
    // Folder names stay ASCII: they are names on disk too.
    std::string AsciiWord() {
        std::string word = Word();
        // A word holding the byte 0xE9 or 0xC9 is replaced by "roof".
        return word.find('\xE9') == std::string::npos && word.find('\xC9') == std::string::npos
                   ? word
                   : "roof";
    }
    // One to three words joined by single spaces.
    std::string Phrase() {
        std::string phrase = Word();
        for (int n = Below(3); n > 0; --n) phrase += " " + Word();
        return phrase;
    }

    void WriteFolder(const std::string& folder) {
        // A sixth of the folders get an archive with no members.
        if (Chance(6)) {
            game_.Write(folder + "/" + folder + ".xarc", testkit::BuildXarc({}));
            return;
        }
        // AddRecords appends sound members and counts sub-archives, so both start afresh for each
        // folder. sounds_ is not reset, which keeps sound names distinct across the whole game.
        members_.clear();
        subArchives_ = 0;
        std::vector<std::string> plain;
        // Below(4) + 1 passes, so one to four members. The running index in each name keeps the
        // names apart when the same word is drawn twice.
        for (int n = Below(4); n >= 0; --n) {
            static const char* kExts[] = {".txt", ".dat", ".xmg", ".tm"};
            std::string ext = kExts[Below(4)];
            std::string name = Word() + std::to_string(members_.size()) + ext;
            members_.push_back({name, Phrase()});
            if (ext != ".tm") plain.push_back(name);
        }
        XrcRecordLayout root = Record(1, 0, folder, "");
        for (int n = Below(6) + 1; n > 0; --n) AddRecords(folder, plain, root.children);
        // The script goes in front only now, because AddRecords may have appended sound members
        // while the records were built.
        members_.insert(members_.begin(), {folder + ".xrc", testkit::BuildXrc(root)});
        game_.Write(folder + "/" + folder + ".xarc", testkit::BuildXarc(members_));
    }

    void AddRecords(const std::string& folder, std::vector<std::string>& plain,
                    std::vector<XrcRecordLayout>& out) {
        // Six outcomes; the default case takes the draw 5.
        switch (Below(6)) {
            case 0:
                out.push_back(Record(13, 4, Word(), InlineText(Phrase())));
                return;
            case 1: {
                out.push_back(Record(29, 0, Word(), Counted(Phrase())));
                std::string sound = "s" + std::to_string(sounds_++);
                // Half the sounds become .isn members of the archive; the other half are written
                // as loose .iss files under the folder's xarc directory.
                if (Chance(2)) {
                    sound += ".isn";
                    members_.push_back({sound, testkit::MonoSoundEntry()});
                } else {
                    sound += ".iss";
                    game_.Write(folder + "/xarc/" + sound, testkit::MonoSoundEntry());
                }
                out.push_back(Record(16, 0, Word(), Counted(sound)));
                return;
            }
            case 2:
                // The raw data has a NUL between two phrases, so the search sees only the second
                // phrase as tag text.
                out.push_back(Record(42, 0, Phrase(), Phrase() + "\0"s + Phrase()));
                return;
            case 3:
                // Each plain member is referenced at most once. Once none are left, this draw adds
                // nothing.
                if (plain.empty()) return;
                out.push_back(Record(32, 0, Phrase(), Counted(plain.back())));
                plain.pop_back();
                return;
            case 4: {
                // At most six sub-archives per folder, with indices 4 to 9. Prefixing "0" gives
                // names like "04" only while the index stays a single digit.
                if (subArchives_ == 6) return;  // 04 to 09
                XrcRecordLayout sub = Record(3, 0, Phrase(), SubArchive());
                sub.index = static_cast<std::int16_t>(4 + subArchives_++);
                std::string hex = "0" + std::to_string(sub.index);
                // A quarter of the sub-archives get no archive file.
                if (!Chance(4)) {
                    game_.Write(
                        folder + "/" + hex + "/" + hex + ".xarc",
                        testkit::BuildXarc({{Word() + ".txt", "x"}, {Word() + "!.dat", "y"}}));
                }
                out.push_back(sub);
                return;
            }
            default: {
                // Its tag is the pending-load marker in script mode.
                XrcRecordLayout odd = Record(7, 0, Phrase(), "\0"s);
                odd.children.push_back(Record(42, 0, Word(), Phrase()));
                out.push_back(odd);
                return;
            }
        }
    }

    // Held by reference, so the session must outlive the maker.
    testkit::GameSession& game_;
    std::mt19937 random_;
    std::vector<Member> members_;
    int sounds_ = 0;
    int subArchives_ = 0;
};

// An archive folder not read yet, told by its tag and key alone.
bool IsUnreadFolder(const Node& node) {
    // An unread folder needs all four of these: the tag is exactly one NUL, there is no tag
    // number, there is no '|' in the key (so it is not a member or a record), and the key ends in
    // ".xarc" in any case. A key shorter than five characters gives an empty tail and is never a
    // folder.
    const std::string& key = node.key();
    std::string tail = key.size() >= 5 ? key.substr(key.size() - 5) : "";
    for (char& ch : tail) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return node.tag() == "\0"s && !node.tagNumber() && key.find('|') == std::string::npos &&
           tail == ".xarc";
}

void Visit(testkit::GameSession& game, Node* node, std::vector<std::string>& path,
           std::vector<SeenNode>& out) {
    std::string tag = TagText(*node);
    // For an unread folder's tag "\0", nul is 0, so the recorded tag text is "".
    std::size_t nul = tag.find('\0');
    out.push_back(
        {node->key(), node->text(), nul == std::string::npos ? tag : tag.substr(nul + 1), path});
    // Expanding replaces the placeholder child with the archive's contents before the loop below
    // walks the children.
    if (IsUnreadFolder(*node)) game.browser.NodeExpand(node);
    // Pushed only after the node is recorded, so its own ancestors list leaves it out; the root's
    // list is empty.
    path.push_back(node->key());
    for (Node* child = node->child(); child != nullptr; child = child->next()) {
        Visit(game, child, path, out);
    }
    path.pop_back();
}

}  // namespace

void WriteRandomGame(testkit::GameSession& game, unsigned seed) {
    // The maker is a temporary; only the files it wrote remain.
    GameMaker(game, seed).Write();
}

// OpenGame rebuilds the tree, so nodes from before this call are gone.
std::vector<SeenNode> EveryNode(testkit::GameSession& game) {
    game.OpenGame();
    std::vector<SeenNode> out;
    std::vector<std::string> path;
    Visit(game, game.tree.firstTopLevel(), path, out);
    return out;
}

}  // namespace orvane::findtest
