#include "app/tree/tree_icons.h"

#include "gamedata/node_names.h"

static void InitTreeResources() {
    Q_INIT_RESOURCE(tree);
}

namespace orvane {

namespace {

struct IconSource {
    const char* key;
    const char* themeName;  // nullptr: always the project's own icon
    const char* resource;
};

// Keys that only this game has (the emblem, skins, stereo sounds, records) use the project's
// icons; the others take the theme's when it has one.
constexpr IconSource kSources[] = {
    {images::kEmblem, nullptr, ":/tree/emblem.svg"},
    {images::kClosedFolder, "folder", ":/tree/CFolder.svg"},
    {images::kOpenFolder, "folder-open", ":/tree/OFolder.svg"},
    {images::kFile, "application-x-generic", ":/tree/File.svg"},
    {images::kText, "text-x-generic", ":/tree/Text.svg"},
    {images::kPicture, "image-x-generic", ":/tree/Picture.svg"},
    {images::kSkin, nullptr, ":/tree/Skin.svg"},
    {images::kSound, "audio-x-generic", ":/tree/Sound.svg"},
    {images::kStereo, nullptr, ":/tree/Stereo.svg"},
    {images::kVideo, "video-x-generic", ":/tree/Video.svg"},
    {images::kSystem, nullptr, ":/tree/System.svg"},
};

}  // namespace

TreeIcons::TreeIcons() {
    InitTreeResources();
    for (const IconSource& source : kSources) {
        QIcon own(source.resource);
        icons_.insert(source.key, source.themeName ? QIcon::fromTheme(source.themeName, own) : own);
    }
}

const QIcon& TreeIcons::ForKey(const std::string& imageKey) const {
    auto it = icons_.constFind(QString::fromStdString(imageKey));
    if (it != icons_.constEnd()) return *it;
    return *icons_.constFind(images::kFile);
}

}  // namespace orvane
