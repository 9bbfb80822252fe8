// Script mode: the resource tree's records become the folder's nodes.
#include <array>

#include "base/game_error.h"
#include "gamedata/browser_host.h"
#include "gamedata/entry_data.h"
#include "gamedata/game_browser.h"
#include "gamedata/game_files.h"
#include "gamedata/node_names.h"
#include "gamedata/node_tree.h"
#include "gamedata/xrc_common.h"
#include "gamedata/xrc_loaders.h"
#include "gamedata/xrc_reader.h"

namespace orvane {

namespace {

// The name under which the script-mode load reports what went wrong.
constexpr const char* kReportName = "OpenXrc";

using namespace xrc_common;

// Records with children that may be open at once, the root record's included; remaining_ has one
// slot per level plus slot 0.
constexpr int kMaxDepth = 15;

// Turns each record after the root into a node under the archive folder, nested by the records'
// child counts. Nodes that describe members, loose files, texts or sub-archives get those keys,
// images and tags. A record naming a member takes over that member's node, which is removed.
class ScriptLoader {
public:
    explicit ScriptLoader(XrcLoad& load) : load_(load) {}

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

    XrcLoad& load_;

    // parent_ is where the next record's node goes; level_ counts the records with children still
    // open, root included; remaining_[level_] is how many children of parent_ have yet to finish.
    Node* parent_ = nullptr;
    int level_ = 0;
    std::array<std::int32_t, kMaxDepth + 1> remaining_{};
};

void ScriptLoader::Run() {
    parent_ = load_.folder;
    for (int number = 1;; ++number) {
        XrcRecord record = load_.reader.ReadHeader();
        Node* node = nullptr;
        if (number > 1) {  // the folder stands for the root record
            // Record number 1 is the root, so the first node made ends in "|xrc#2"; the number
            // keeps these keys apart. The text is the record's name as stored, and Interpret may
            // change key, image and tag.
            node = load_.tree.Add(parent_, Relation::Child,
                                  load_.archiveKey + "|xrc#" + std::to_string(number),
                                  std::string(record.name), images::kSystem);
            Interpret(record, node);
        }
        // Finish comes before Climb because it reads the child count and checks that the record
        // fits. The loop stops at the member's end before climbing, so the last record never
        // closes its levels.
        std::int32_t children = load_.reader.Finish(record);
        if (load_.reader.AtEnd()) break;
        Climb(children, node ? node : load_.folder);
        // Progress is the position after the record as a share of the member.
        load_.browser.host().SetProgress(100.0 * static_cast<double>(load_.reader.pos() + 1) /
                                         static_cast<double>(load_.reader.size()));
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
    // Example: the root has children A (with one child a) and B. After the root, level 1 holds 2
    // and parent_ is the folder; A opens level 2 holding 1. a takes level 2 to 0, so parent_
    // climbs back to the folder and level 1 drops to 1. B ends the root's subtree and the load
    // stops there.
    --remaining_[level_];
    while (remaining_[level_] == 0) {
        // Climbing out of the folder would put records beside it: the tree holds more records
        // than its root record's subtree.
        if (parent_ == load_.folder) {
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
            // Three counted strings: the first only locates the second, which names the mesh
            // member, and the third, right after it, names the skin member. With a first string
            // "ab" the second lies at 8+2+2+4 = 16, and if it is "mesh" the third lies at 16+2+4 =
            // 22.
            if (record.subtype == xrc::kModelWithSkin) {
                std::string s1(load_.reader.CountedString(record, xrc::kModelName));
                std::uint64_t s2At = xrc::kModelName + 2 + s1.size() + xrc::kModelNameGap;
                std::string s2(load_.reader.CountedString(record, s2At));
                std::string s3(load_.reader.CountedString(record, s2At + 2 + s2.size()));
                TakeOverAsChild(node, s2, images::kFile);
                Node* skin = TakeOverAsChild(node, s3, images::kSkin);
                // The placeholder's key is made from the record node's key, not the skin's.
                load_.tree.Add(skin, Relation::Child, PlaceholderKey(node->key()),
                               kPlaceholderText);
            } else if (record.subtype == xrc::kModelVideo) {
                LooseFile(node, std::string(load_.reader.CountedString(record, xrc::kModelName)),
                          images::kVideo, false);
            } else if (record.subtype == xrc::kModelMember) {
                TakeOver(node, std::string(load_.reader.CountedString(record, xrc::kModelName)),
                         images::kFile);
            }
            return;
        case xrc::kPicture:
            if (record.subtype == xrc::kPictureMember) {
                TakeOver(node, std::string(load_.reader.CountedString(record, xrc::kFirstString)),
                         images::kPicture);
            } else if (record.subtype == xrc::kPictureText) {
                std::string text(load_.reader.CountedString(record, xrc::kPictureTextAt));
                // The text's key is tried on the record's node itself; whether or not a name was
                // free, the node shows as a text and keeps the text as its tag.
                load_.PlaceText(record, std::string(record.name), [&](const std::string& name) {
                    return load_.tree.TrySetKey(node, load_.TextKey(name));
                });
                load_.tree.SetImage(node, images::kText);
                load_.tree.SetTag(node, text);
            }
            return;
        case xrc::kSound: {
            std::string s(load_.reader.CountedString(record, xrc::kFirstString));
            switch (ClassifySoundName(s)) {
                case SoundRef::LooseFile:
                    LooseFile(node, s, images::kSound, true);
                    break;
                case SoundRef::Member: {
                    TakeOver(node, s, images::kSound);
                    // As with loose sounds, an IsStereo error taken through value() ends the load
                    // with its error.
                    if (IsStereo(load_.browser.location(), *node).value())
                        load_.tree.SetImage(node, images::kStereo);
                    break;
                }
                case SoundRef::NoFile:
                case SoundRef::Other:
                    break;
            }
            return;
        }
        case xrc::kCaption: {
            std::string text(load_.reader.CountedString(record, xrc::kFirstString));
            load_.tree.TrySetKey(node,
                                 node->key() + ".txt");  // a taken key leaves the record its own
            load_.tree.SetImage(node, images::kText);
            load_.tree.SetTag(node, text);
            return;
        }
        case xrc::kMember:
            TakeOver(node, std::string(load_.reader.CountedString(record, xrc::kFirstString)),
                     images::kFile);
            return;
        case xrc::kBinkVideo:
            LooseFile(node, std::string(load_.reader.CountedString(record, xrc::kFirstString)),
                      images::kVideo, false);
            return;
        case xrc::kSkin:
            TakeOver(node, std::string(load_.reader.CountedString(record, xrc::kFirstString)),
                     images::kSkin);
            load_.tree.Add(node, Relation::Child, PlaceholderKey(node->key()), kPlaceholderText);
            return;
        default:
            // Any other record keeps its whole data block as its tag.
            load_.tree.SetTag(node, std::string(load_.reader.Data(record)));
            return;
    }
}

// The member node that a record takes over. Taking over the node being built, or one of its
// ancestors, would remove the record's own place in the tree.
Node& ScriptLoader::MemberToTake(Node* node, const std::string& memberName) {
    Node& member = load_.tree.Item(load_.Member(memberName));
    if (&member == load_.xrcMember) {
        throw GameError(kMalformedFile, "record \"" + node->text() +
                                            "\" names the resource "
                                            "tree's own member \"" +
                                            memberName + "\"");
    }
    // The walk covers the node and every ancestor up to the tree's root.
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
        // Every key in the subtree is handed back, depth first, so TextNames can offer those names
        // again.
        load_.textNames.Freed(child->key());
        FreeKeysBelow(*child);
    }
}

void ScriptLoader::TakeOver(Node* node, const std::string& memberName, const char* image) {
    Node& member = MemberToTake(node, memberName);
    // Tag and key are copied out before the member goes; once it is removed its key is free, so
    // SetKey is used rather than TrySetKey.
    std::string tag = member.tag();
    std::string key = member.key();
    FreeKeysBelow(member);
    load_.tree.Remove(&member);
    load_.tree.SetKey(node, key);
    load_.tree.SetImage(node, image);
    load_.tree.SetTag(node, tag);
}

Node* ScriptLoader::TakeOverAsChild(Node* node, const std::string& memberName, const char* image) {
    Node& member = MemberToTake(node, memberName);
    std::string tag = member.tag();
    std::string key = member.key();
    FreeKeysBelow(member);
    load_.tree.Remove(&member);
    // The child is captioned with the name the record gives, and keeps the member's key and tag.
    Node* child = load_.tree.Add(node, Relation::Child, key, memberName, image);
    load_.tree.SetTag(child, tag);
    return child;
}

void ScriptLoader::LooseFile(Node* node, const std::string& name, const char* image, bool sound) {
    bool keyed = load_.tree.TrySetKey(node, load_.Loose(name));
    // A sound whose key clashed stays a plain record; a video shows as a video regardless.
    if (sound && !keyed) return;
    load_.tree.SetImage(node, image);
    if (!sound) return;
    // Only when CheckNodeFile succeeds is the sound checked for stereo.
    if (CheckNodeFile(load_.tree, load_.browser.location(), node) &&
        IsStereo(load_.browser.location(), *node).value()) {
        load_.tree.SetImage(node, images::kStereo);
    }
}

void ScriptLoader::SubArchive(const XrcRecord& record, Node* node) {
    // A sub-archive already in the tree leaves the record a plain record.
    if (!load_.tree.TrySetKey(node, SubArchiveKey(load_.archiveFolder, record.index))) return;
    // The record becomes a folder, marked pending.
    load_.tree.SetImage(node, images::kClosedFolder);
    load_.browser.MakePendingFolder(node);
}

}  // namespace

void LoadScriptModeTree(GameBrowser& browser, Node* xrcMember) {
    // Special archives are added with Relation::Last relative to the member; RunXrcLoad's result
    // is not used, since it reports its own errors.
    RunXrcLoad(browser, xrcMember, kReportName, Relation::Last,
               [](XrcLoad& load) { ScriptLoader(load).Run(); });
}

}  // namespace orvane
