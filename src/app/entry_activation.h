#pragma once

#include <functional>
#include <string>

namespace orvane {

class ContentPanes;
class GameBrowser;
class Node;
class StatusArea;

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

// The options activation reads: the check marks of "&Autoplay" and "Play &Stereo Files".
struct ActivationOptions {
    bool autoplay = false;
    bool playStereoFiles = true;
};

// Shows the entry behind a node: texts and record details in the text pane, textures and
// images in the picture pane, sounds in the player; videos go to the desktop.
class EntryActivation {
public:
    EntryActivation(GameBrowser& browser, ContentPanes& panes, StatusArea& status,
                    SoundPlayer& player, const ActivationOptions& options);

    void NodeClick(Node* node);
    // The player's next-sound action, run when a sound converts to nothing under "&Autoplay".
    void SetNextSoundAction(std::function<void()> action) { nextSound_ = std::move(action); }

private:
    void Dispatch(Node* node);
    void ClickXrc(Node* node);
    void ShowSound(Node* node);
    void ShowTextureSet(Node* node);
    void ShowTexture(Node* node);
    void ShowImage(Node* node);
    void OpenVideo(Node* node);

    GameBrowser& browser_;
    ContentPanes& panes_;
    StatusArea& status_;
    SoundPlayer& player_;
    const ActivationOptions& options_;
    std::function<void()> nextSound_;
};

}  // namespace orvane
