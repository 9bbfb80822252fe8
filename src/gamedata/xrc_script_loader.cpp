// Script mode: the resource tree's records become the folder's nodes.
#include <array>

#include "gamedata/browser_host.h"
#include "gamedata/game_browser.h"
#include "base/game_error.h"
#include "gamedata/node_names.h"
#include "gamedata/node_tree.h"
#include "gamedata/xrc_common.h"
#include "gamedata/xrc_loaders.h"
#include "gamedata/xrc_reader.h"

namespace orvane {

namespace {

using namespace xrc_common;

constexpr int kMaxDepth = 15;

class ScriptLoader {
public:
    ScriptLoader(GameBrowser& browser, Node* xrcMember, XrcReader& reader)
        : browser_(browser),
          tree_(browser.tree()),
          xrcMember_(xrcMember),
          folder_(xrcMember->parent()),
          archiveKey_(folder_->key()),
          archiveFolder_(ArchiveFolder(archiveKey_)),
          reader_(reader) {}

    void Run();

private:
    void Interpret(const XrcRecord& record, Node* node);
    void TakeOver(Node* node, const std::string& memberName, const char* image);
    Node* TakeOverAsChild(Node* node, const std::string& memberName, const char* image);
    Node& MemberToTake(Node* node, const std::string& memberName);
    void FreeKeysBelow(const Node& node);
    void LooseFile(Node* node, const std::string& name, const char* image, bool sound);
    void SubArchive(const XrcRecord& record, Node* node);
    void Climb(std::int32_t childCount, Node* node);

    std::string Member(const std::string& s) const { return archiveKey_ + "|" + s; }
    std::string Loose(const std::string& s) const { return archiveFolder_ + "xarc\\" + s; }

    GameBrowser& browser_;
    NodeTree& tree_;
    Node* xrcMember_;
    Node* folder_;
    std::string archiveKey_;
    std::string archiveFolder_;
    XrcReader& reader_;
    TextNames textNames_{
        [this](const std::string& name) { return archiveKey_ + "|" + name + ".txt"; }};

    Node* parent_ = nullptr;
    int level_ = 0;
    std::array<std::int32_t, kMaxDepth + 1> remaining_{};
};

void ScriptLoader::Run() {
    parent_ = folder_;
    for (int number = 1;; ++number) {
        XrcRecord record = reader_.ReadHeader();
        Node* node = nullptr;
        if (number > 1) {  // the folder stands for the root record
            node =
                tree_.Add(parent_, Relation::Child, archiveKey_ + "|xrc#" + std::to_string(number),
                          std::string(record.name), images::kSystem);
            Interpret(record, node);
        }
        std::int32_t children = reader_.Finish(record);
        if (reader_.AtEnd()) break;
        Climb(children, node ? node : folder_);
        browser_.host().SetProgress(100.0 * static_cast<double>(reader_.pos() + 1) /
                                    static_cast<double>(reader_.size()));
    }
}

// Follows the child counts: down after a record with children, up once a level is complete.
void ScriptLoader::Climb(std::int32_t childCount, Node* node) {
    if (childCount < 0) {
        throw GameError(kMalformedFile,
                        "record \"" + node->text() + "\" has a negative child count");
    }
    if (childCount != 0) {
        if (++level_ > kMaxDepth) {
            throw GameError(kMalformedFile,
                            "records nest deeper than " + std::to_string(kMaxDepth) + " levels");
        }
        remaining_[level_] = childCount;
        parent_ = node;
        return;
    }
    --remaining_[level_];
    while (remaining_[level_] == 0) {
        // Climbing out of the folder would put records beside it: the tree holds more records
        // than its root record's subtree.
        if (parent_ == folder_) {
            throw GameError(kMalformedFile,
                            "records follow the end of the resource tree's root record");
        }
        parent_ = parent_->parent();
        --level_;
        --remaining_[level_];
    }
}

void ScriptLoader::Interpret(const XrcRecord& record, Node* node) {
    switch (record.type) {
        case xrc::kSubArchive:
            SubArchive(record, node);
            return;
        case xrc::kModel:
            if (record.subtype == 2) {
                std::string s1(reader_.CountedString(record, 8));
                std::uint64_t s2At = 14 + s1.size();
                std::string s2(reader_.CountedString(record, s2At));
                std::string s3(reader_.CountedString(record, s2At + 2 + s2.size()));
                TakeOverAsChild(node, s2, images::kFile);
                Node* skin = TakeOverAsChild(node, s3, images::kSkin);
                tree_.Add(skin, Relation::Child, PlaceholderKey(node->key()), kPlaceholderText);
            } else if (record.subtype == 3) {
                LooseFile(node, std::string(reader_.CountedString(record, 8)), images::kVideo,
                          false);
            } else if (record.subtype == 4) {
                TakeOver(node, std::string(reader_.CountedString(record, 8)), images::kFile);
            }
            return;
        case xrc::kPicture:
            if (record.subtype == 2) {
                TakeOver(node, std::string(reader_.CountedString(record, 0)), images::kPicture);
            } else if (record.subtype == 4) {
                std::string text(reader_.CountedString(record, 66));
                textNames_.Place(std::string(record.name), [&](const std::string& name) {
                    tree_.SetKey(node, archiveKey_ + "|" + name + ".txt");
                });
                tree_.SetImage(node, images::kText);
                tree_.SetTag(node, text);
            }
            return;
        case xrc::kSound: {
            std::string s(reader_.CountedString(record, 0));
            switch (ClassifySoundName(s)) {
                case SoundRef::LooseFile:
                    LooseFile(node, s, images::kSound, true);
                    break;
                case SoundRef::Member: {
                    TakeOver(node, s, images::kSound);
                    if (IsStereo(browser_.location(), *node)) tree_.SetImage(node, images::kStereo);
                    break;
                }
                case SoundRef::NoFile:
                case SoundRef::Other:
                    break;
            }
            return;
        }
        case xrc::kCaption: {
            std::string text(reader_.CountedString(record, 0));
            SkipOnDuplicate([&] { tree_.SetKey(node, node->key() + ".txt"); });
            tree_.SetImage(node, images::kText);
            tree_.SetTag(node, text);
            return;
        }
        case xrc::kMember:
            TakeOver(node, std::string(reader_.CountedString(record, 0)), images::kFile);
            return;
        case xrc::kBinkVideo:
            LooseFile(node, std::string(reader_.CountedString(record, 0)), images::kVideo, false);
            return;
        case xrc::kSkin:
            TakeOver(node, std::string(reader_.CountedString(record, 0)), images::kSkin);
            tree_.Add(node, Relation::Child, PlaceholderKey(node->key()), kPlaceholderText);
            return;
        default:
            tree_.SetTag(node, std::string(reader_.Data(record)));
            return;
    }
}

// The member node that a record takes over. Taking over the node being built, or one of its
// ancestors, would remove the record's own place in the tree.
Node& ScriptLoader::MemberToTake(Node* node, const std::string& memberName) {
    Node& member = tree_.Item(Member(memberName));
    if (&member == xrcMember_) {
        throw GameError(kMalformedFile, "record \"" + node->text() +
                                            "\" names the resource "
                                            "tree's own member \"" +
                                            memberName + "\"");
    }
    for (Node* n = node; n != nullptr; n = n->parent()) {
        if (n == &member) {
            throw GameError(kMalformedFile, "record \"" + node->text() + "\" names \"" +
                                                memberName + "\", which holds the record itself");
        }
    }
    return member;
}

// The keys below a member that goes are free again (its own key moves to the record).
void ScriptLoader::FreeKeysBelow(const Node& node) {
    for (const Node* child = node.child(); child != nullptr; child = child->next()) {
        textNames_.Freed(child->key());
        FreeKeysBelow(*child);
    }
}

void ScriptLoader::TakeOver(Node* node, const std::string& memberName, const char* image) {
    Node& member = MemberToTake(node, memberName);
    std::string tag = member.tag();
    std::string key = member.key();
    FreeKeysBelow(member);
    tree_.Remove(&member);
    tree_.SetKey(node, key);
    tree_.SetImage(node, image);
    tree_.SetTag(node, tag);
}

Node* ScriptLoader::TakeOverAsChild(Node* node, const std::string& memberName, const char* image) {
    Node& member = MemberToTake(node, memberName);
    std::string tag = member.tag();
    std::string key = member.key();
    FreeKeysBelow(member);
    tree_.Remove(&member);
    Node* child = tree_.Add(node, Relation::Child, key, memberName, image);
    tree_.SetTag(child, tag);
    return child;
}

void ScriptLoader::LooseFile(Node* node, const std::string& name, const char* image, bool sound) {
    bool keyed = SkipOnDuplicate([&] { tree_.SetKey(node, Loose(name)); });
    // A sound whose key clashed stays a plain record; a video shows as a video regardless.
    if (sound && !keyed) return;
    tree_.SetImage(node, image);
    if (!sound) return;
    if (CheckNodeFile(tree_, browser_.location(), node) && IsStereo(browser_.location(), *node)) {
        tree_.SetImage(node, images::kStereo);
    }
}

void ScriptLoader::SubArchive(const XrcRecord& record, Node* node) {
    // A sub-archive already in the tree leaves the record a plain record.
    if (!SkipOnDuplicate(
            [&] { tree_.SetKey(node, SubArchiveKey(archiveFolder_, record.index)); })) {
        return;
    }
    tree_.SetImage(node, images::kClosedFolder);
    browser_.MakePendingFolder(node);
}

}  // namespace

void OpenXrc(GameBrowser& browser, Node* xrcMember) {
    BrowserHost& host = browser.host();
    host.Wait(true);
    try {
        std::string path = LocateGameFile(browser.location(), xrcMember->key());
        if (path.empty()) throw FileNotFoundError();
        XrcReader reader(ByteRange::WholeFile(path), TagOffset(xrcMember->tag()),
                         TagLength(xrcMember->tag()));
        ScriptLoader(browser, xrcMember, reader).Run();
        xrc_common::ApplySpecialNames(browser, xrcMember, Relation::Last);
        browser.tree().Remove(xrcMember);
    } catch (...) {
        ReportError(browser.services(), "OpenXrc");
    }
    host.Wait(false);
}

}  // namespace orvane
