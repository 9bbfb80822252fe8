// File mode: the member list stays; records add what it cannot show.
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

class FileLoader {
public:
    FileLoader(GameBrowser& browser, Node* xrcMember, XrcReader& reader)
        : browser_(browser),
          tree_(browser.tree()),
          xrcMember_(xrcMember),
          folder_(xrcMember->parent()),
          archiveKey_(folder_->key()),
          archiveFolder_(ArchiveFolder(archiveKey_)),
          reader_(reader) {}

    Node* AddLooseFolder();
    void Run();

private:
    void Interpret(const XrcRecord& record, const std::string& name);
    void Sound(const XrcRecord& record, const std::string& recordName);
    void SubArchive(const XrcRecord& record, const std::string& name);
    void LooseFile(const std::string& s, const std::string& text, const char* image);

    std::string Loose(const std::string& s) const { return archiveFolder_ + "xarc\\" + s; }
    std::string TextKey(const std::string& name) const { return archiveKey_ + "|" + name + ".txt"; }

    GameBrowser& browser_;
    NodeTree& tree_;
    Node* xrcMember_;
    Node* folder_;
    std::string archiveKey_;
    std::string archiveFolder_;
    XrcReader& reader_;
    TextNames textNames_{[this](const std::string& name) { return TextKey(name); }};
    Node* looseFolder_ = nullptr;
    std::string pendingName_;
    std::string pendingText_;
};

// The folder of loose files; one that another archive of the same folder made serves as well.
Node* FileLoader::AddLooseFolder() {
    std::string key = archiveFolder_ + "xarc\\";
    if (SkipOnDuplicate([&] {
            looseFolder_ =
                tree_.Add(xrcMember_, Relation::Previous, key, "xarc", images::kClosedFolder);
        })) {
        tree_.SetExpandedImage(looseFolder_, images::kOpenFolder);
    } else {
        looseFolder_ = &tree_.Item(key);
    }
    return looseFolder_;
}

void FileLoader::Run() {
    // The root record stands for the archive itself; its children are the top-level records.
    for (bool root = true;; root = false) {
        XrcRecord record = reader_.ReadHeader();
        if (!root) Interpret(record, SafeFileName(record.name));
        reader_.Finish(record, /*readChildCount=*/false);
        if (reader_.AtEnd()) break;
    }
}

void FileLoader::Interpret(const XrcRecord& record, const std::string& name) {
    switch (record.type) {
        case xrc::kSubArchive:
            if (reader_.DataI16(record, 0) == 0) SubArchive(record, name);
            return;
        case xrc::kModel:
            if (record.subtype == 3) {
                LooseFile(std::string(reader_.CountedString(record, 8)), name + ".smk",
                          images::kVideo);
            }
            return;
        case xrc::kPicture:
            if (record.subtype == 4) {
                std::string text(reader_.CountedString(record, 66));
                textNames_.Place(name, [&](const std::string& n) {
                    Node* node =
                        tree_.Add(folder_, Relation::Child, TextKey(n), n + ".txt", images::kText);
                    tree_.SetTag(node, text);
                });
            }
            return;
        case xrc::kSound:
            Sound(record, name);
            return;
        case xrc::kCaption:
            pendingName_ = name;
            pendingText_ = std::string(reader_.CountedString(record, 0));
            return;
        case xrc::kBinkVideo:
            LooseFile(std::string(reader_.CountedString(record, 0)), name + ".bik", images::kVideo);
            return;
        default:
            return;
    }
}

void FileLoader::Sound(const XrcRecord& record, const std::string& recordName) {
    std::string s(reader_.CountedString(record, 0));
    const std::string name = pendingName_.empty() ? recordName : pendingName_;
    const GameLocation& location = browser_.location();
    switch (ClassifySoundName(s)) {
        case SoundRef::LooseFile:
            SkipOnDuplicate([&] {
                Node* node = tree_.Add(looseFolder_, Relation::Child, Loose(s), name + ".wav",
                                       images::kSound);
                tree_.SetTag(node, pendingText_);
                if (CheckNodeFile(tree_, location, node) && IsStereo(location, *node)) {
                    tree_.SetImage(node, images::kStereo);
                }
            });
            break;
        case SoundRef::Member: {
            Node& member = tree_.Item(archiveKey_ + "|" + s);
            tree_.SetText(&member, name + ".wav");
            tree_.SetTag(&member, member.tag() + pendingText_);
            tree_.SetImage(&member, IsStereo(location, member) ? images::kStereo : images::kSound);
            break;
        }
        case SoundRef::NoFile:
            textNames_.Place(name, [&](const std::string& n) {
                Node* node = tree_.Add(looseFolder_, Relation::Child, TextKey(n), n + ".txt",
                                       images::kSound);
                tree_.SetTag(node, pendingText_);
            });
            break;
        case SoundRef::Other:
            break;
    }
    if (!pendingName_.empty()) {
        pendingName_.clear();
        pendingText_.clear();
    }
    std::uint64_t afterName = reader_.AfterString(record, 0);
    browser_.host().SetProgress(100.0 * static_cast<double>(afterName) /
                                static_cast<double>(reader_.size()));
}

void FileLoader::SubArchive(const XrcRecord& record, const std::string& name) {
    SkipOnDuplicate([&] {
        Node* node =
            tree_.Add(looseFolder_, Relation::Previous, SubArchiveKey(archiveFolder_, record.index),
                      name, images::kClosedFolder);
        browser_.MakePendingFolder(node);
    });
}

void FileLoader::LooseFile(const std::string& s, const std::string& text, const char* image) {
    SkipOnDuplicate([&] {
        Node* node = tree_.Add(looseFolder_, Relation::Child, Loose(s), text, image);
        CheckNodeFile(tree_, browser_.location(), node);
    });
}

}  // namespace

int ReadXrc(GameBrowser& browser, Node* xrcMember) {
    BrowserHost& host = browser.host();
    host.Wait(true);
    try {
        std::string path = LocateGameFile(browser.location(), xrcMember->key());
        if (path.empty()) throw FileNotFoundError();
        XrcReader reader(ByteRange::WholeFile(path), TagOffset(xrcMember->tag()),
                         TagLength(xrcMember->tag()));
        FileLoader loader(browser, xrcMember, reader);
        Node* looseFolder = loader.AddLooseFolder();
        loader.Run();
        if (looseFolder->children() == 0) browser.tree().Remove(looseFolder);
        xrc_common::ApplySpecialNames(browser, xrcMember, Relation::Previous);
        browser.tree().Remove(xrcMember);
    } catch (...) {
        ReportError(browser.services(), "ReadXrc");
        host.Wait(false);
        return 1;
    }
    host.Wait(false);
    return 0;
}

}  // namespace orvane
