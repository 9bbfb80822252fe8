#pragma once

#include <QString>
#include <memory>
#include <string>

namespace orvane {

class ContentPanes;
class GameBrowser;
class PlatformServices;
class Node;
class SoundConversion;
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
    EntryActivation(GameBrowser& browser, ContentPanes& panes, StatusArea& status,
                    SoundPlayer& player, ViewerContext& context, PlatformServices& services);
    ~EntryActivation();

    // Releases the player's file, and stops a sound conversion that is still writing it, before
    // showing the node.
    void NodeClick(Node* node);
    // The player's previous and next: selects the selected node's sibling sound and activates
    // it. Also the next-sound action of "&Autoplay".
    void StepSound(bool next);

private:
    void Dispatch(Node* node);
    void ClickXrc(Node* node);
    void ShowText(Node* node);
    void ShowEntryDetails(Node* node);
    void ShowSound(Node* node);
    void ShowTextureSet(Node* node);
    void ShowTexture(Node* node);
    void ShowImage(Node* node);
    void ShowNoPicture(const QString& why);
    void OpenVideo(Node* node);

    GameBrowser& browser_;
    PlatformServices& services_;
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
