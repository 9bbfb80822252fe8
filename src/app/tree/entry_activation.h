#pragma once

#include <QString>
#include <memory>
#include <string>

#include "app/shown_notices.h"

namespace orvane {

class ContentPanes;
class GameBrowser;
class Node;
class PlatformServices;
class SoundConversion;
struct LocatedEntry;
class StatusArea;
class ViewerContext;

// What activation asks of the sound player.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Writing releases the loaded file and opens the new one; a failed open leaves it empty.
    virtual void SetFilename(const std::string& path) = 0;
    virtual std::string Filename() const = 0;
    virtual void Play() = 0;
    // The caption of the sound entry, which the player menu uses.
    virtual void SetCaption(const std::string& caption) = 0;
};

// Shows the entry behind a node: texts and record details in the text pane, textures and
// images in the picture pane, sounds in the player; videos go to the desktop.
class EntryActivation {
public:
    EntryActivation(GameBrowser& browser, PlatformServices& services, ContentPanes& panes,
                    StatusArea& status, SoundPlayer& player, ViewerContext& context);
    ~EntryActivation();

    // Releases the player's file, and stops a sound conversion that is still writing it, before
    // showing the node.
    void ActivateNode(Node* node);
    // The player's previous and next: selects the selected node's sibling sound and activates
    // it. Also the next-sound action of "&Autoplay".
    void StepSound(bool next);

private:
    void Dispatch(Node* node, const LocatedEntry& entry);
    void ShowRecordDetails(Node* node);
    void ShowText(const LocatedEntry& entry);
    void ShowEntryDetails(Node* node, const LocatedEntry& entry);
    void ShowSound(Node* node, const LocatedEntry& entry);
    void ShowTextureSet(Node* node);
    void ShowTexture(Node* node, const LocatedEntry& entry);
    void ShowImage(Node* node, const LocatedEntry& entry);
    void ShowNoPicture(const QString& why);
    void OpenVideo(const LocatedEntry& entry);

    GameBrowser& browser_;
    PlatformServices& services_;
    NoticeBoxes boxes_;
    ContentPanes& panes_;
    StatusArea& status_;
    SoundPlayer& player_;
    ViewerContext& context_;
    // What the status bar says before the entry's path, when the activation fell short.
    QString notice_;
    // The sound being converted for the player while it plays.
    std::unique_ptr<SoundConversion> conversion_;
};

}  // namespace orvane
