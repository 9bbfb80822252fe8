// File mode: the member list stays; records add what it cannot show.
#include "base/file_names.h"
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

// The name under which the file-mode load reports what went wrong.
constexpr const char* kReportName = "ReadXrc";

using namespace xrc_common;

// Reads the records one after another, ignoring their nesting, and adds what they describe beside
// the archive's member list. A caption record's name and text wait in pendingName_ and
// pendingText_ for the next sound record, which takes them as its name and tag.
class FileLoader {
public:
    explicit FileLoader(XrcLoad& load) : load_(load) {}

    Node* AddLooseFolder();
    void Run();

private:
    void Interpret(const XrcRecord& record, const std::string& name);
    void Sound(const XrcRecord& record, const std::string& recordName);
    void SubArchive(const XrcRecord& record, const std::string& name);
    void LooseFile(const std::string& s, const std::string& text, const char* image);

    XrcLoad& load_;
    // Set by AddLooseFolder, which must run before Run: sounds, loose files and sub-archives are
    // all placed relative to it.
    Node* looseFolder_ = nullptr;
    std::string pendingName_;
    std::string pendingText_;
};

// The folder of loose files; one that another archive of the same folder made serves as well.
Node* FileLoader::AddLooseFolder() {
    std::string key = load_.archiveFolder + "xarc\\";
    looseFolder_ =
        load_.tree.TryAdd(load_.xrcMember, Relation::Previous, key, "xarc", images::kClosedFolder);
    // TryAdd gives nullptr when the key is already in the tree, as when another archive of the
    // same folder loaded first; that node is then looked up and used, keeping its own images.
    if (looseFolder_ != nullptr) {
        load_.tree.SetExpandedImage(looseFolder_, images::kOpenFolder);
    } else {
        looseFolder_ = &load_.tree.Item(key);
    }
    return looseFolder_;
}

void FileLoader::Run() {
    // The root record stands for the archive itself; its children are the top-level records.
    for (bool root = true;; root = false) {
        // The root record is read and finished but not interpreted. An empty member still has one
        // header read, which then fails as a malformed file.
        XrcRecord record = load_.reader.ReadHeader();
        if (!root) Interpret(record, ReplaceForbiddenCharacters(record.name));
        // The child count is not read: file mode needs only the records in order.
        load_.reader.Finish(record, /*readChildCount=*/false);
        if (load_.reader.AtEnd()) break;
    }
}

void FileLoader::Interpret(const XrcRecord& record, const std::string& name) {
    switch (record.type) {
        case xrc::kSubArchive:
            // Only a sub-archive whose flag is 0 is added; others are passed over.
            if (load_.reader.DataI16(record, xrc::kLocalFlag) == 0) SubArchive(record, name);
            return;
        case xrc::kModel:
            if (record.subtype == xrc::kModelVideo) {
                LooseFile(std::string(load_.reader.CountedString(record, xrc::kModelName)),
                          name + ".smk", images::kVideo);
            }
            return;
        case xrc::kPicture:
            if (record.subtype == xrc::kPictureText) {
                std::string text(load_.reader.CountedString(record, xrc::kPictureTextAt));
                // Picture texts go into the archive folder itself; the lambda reports whether the
                // candidate key was free, so TextNames can try its next name.
                load_.PlaceText(record, name, [&](const std::string& n) {
                    Node* node = load_.tree.TryAdd(load_.folder, Relation::Child, load_.TextKey(n),
                                                   n + ".txt", images::kText);
                    if (node != nullptr) load_.tree.SetTag(node, text);
                    return node != nullptr;
                });
            }
            return;
        case xrc::kSound:
            Sound(record, name);
            return;
        case xrc::kCaption:
            pendingName_ = name;
            pendingText_ = std::string(load_.reader.CountedString(record, xrc::kFirstString));
            return;
        case xrc::kBinkVideo:
            LooseFile(std::string(load_.reader.CountedString(record, xrc::kFirstString)),
                      name + ".bik", images::kVideo);
            return;
        default:
            return;
    }
}

void FileLoader::Sound(const XrcRecord& record, const std::string& recordName) {
    std::string s(load_.reader.CountedString(record, xrc::kFirstString));
    // A caption before this record names it; otherwise the record's own name is used.
    const std::string name = pendingName_.empty() ? recordName : pendingName_;
    const GameLocation& location = load_.browser.location();
    // A sound header without its channel field is a malformed file: it ends the load with its
    // error, as the reader's own errors do.
    switch (ClassifySoundName(s)) {
        case SoundRef::LooseFile:
            if (Node* node = load_.tree.TryAdd(looseFolder_, Relation::Child, load_.Loose(s),
                                               name + ".wav", images::kSound)) {
                load_.tree.SetTag(node, pendingText_);
                if (CheckNodeFile(load_.tree, location, node) &&
                    IsStereo(location, *node).value()) {
                    load_.tree.SetImage(node, images::kStereo);
                }
            }
            break;
        case SoundRef::Member: {
            // The member keeps the position tag its directory entry gave it; the caption text is
            // appended to that tag, not put in its place.
            Node& member = load_.tree.Item(load_.archiveKey + "|" + s);
            load_.tree.SetText(&member, name + ".wav");
            load_.tree.SetTag(&member, member.tag() + pendingText_);
            load_.tree.SetImage(
                &member, IsStereo(location, member).value() ? images::kStereo : images::kSound);
            break;
        }
        case SoundRef::NoFile:
            // A sound with no file becomes a text entry in the loose folder, with the sound image
            // and the caption text as its tag.
            load_.PlaceText(record, name, [&](const std::string& n) {
                Node* node = load_.tree.TryAdd(looseFolder_, Relation::Child, load_.TextKey(n),
                                               n + ".txt", images::kSound);
                if (node != nullptr) load_.tree.SetTag(node, pendingText_);
                return node != nullptr;
            });
            break;
        case SoundRef::Other:
            break;
    }
    // A caption serves only the next sound record.
    if (!pendingName_.empty()) {
        pendingName_.clear();
        pendingText_.clear();
    }
    // Only sound records move the progress bar: the end of the sound's name as a share of the
    // member, so byte 500 of 2000 shows 25.
    std::uint64_t afterName = load_.reader.AfterString(record, xrc::kFirstString);
    load_.browser.host().SetProgress(100.0 * static_cast<double>(afterName) /
                                     static_cast<double>(load_.reader.size()));
}

void FileLoader::SubArchive(const XrcRecord& record, const std::string& name) {
    // A sub-archive already in the tree stays where it is.
    Node* node = load_.tree.TryAdd(looseFolder_, Relation::Previous,
                                   SubArchiveKey(load_.archiveFolder, record.index), name,
                                   images::kClosedFolder);
    // Relation::Previous puts a new sub-archive just before the loose folder; only a newly added
    // node is made pending.
    if (node != nullptr) load_.browser.MakePendingFolder(node);
}

void FileLoader::LooseFile(const std::string& s, const std::string& text, const char* image) {
    // A loose file already listed keeps its first record.
    Node* node = load_.tree.TryAdd(looseFolder_, Relation::Child, load_.Loose(s), text, image);
    // The result of CheckNodeFile is not used here.
    if (node != nullptr) CheckNodeFile(load_.tree, load_.browser.location(), node);
}

}  // namespace

// Returns 0 when the load succeeded and 1 when an error was reported. Special archives are placed
// before the resource tree's member.
int LoadFileModeRecords(GameBrowser& browser, Node* xrcMember) {
    bool loaded =
        RunXrcLoad(browser, xrcMember, kReportName, Relation::Previous, [](XrcLoad& load) {
            FileLoader loader(load);
            Node* looseFolder = loader.AddLooseFolder();
            loader.Run();
            // The loose folder goes only when empty, so a shared one that another archive filled
            // stays.
            if (looseFolder->children() == 0) load.tree.Remove(looseFolder);
        });
    return loaded ? 0 : 1;
}

}  // namespace orvane
