#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "gamedata/browser_host.h"
#include "gamedata/game_browser.h"
#include "gamedata/node_tree.h"
#include "platform/platform_services.h"

namespace orvane::fuzz {

// Platform services that show nothing and answer every box with its first button.
class SilentServices : public PlatformServices {
public:
    MessageResult ShowMessage(const MessageRequest& request) override {
        return FirstButton(request.buttons);
    }
    void Beep() override {}
    std::optional<std::string> AskSaveFile(const std::string&) override { return std::nullopt; }
    bool ChooseFont(FontChoice&, std::uint32_t&) override { return false; }
    bool OpenWithDesktop(const std::string&) override { return false; }
    void SetClipboardText(const std::string&) override {}
    void SetClipboardImage(const QImage&) override {}
    void ProcessPendingEvents() override {}
    void SetBusyPointer(bool) override {}
};

// A game folder of this process, reused by every input; paths inside it are written whole.
const std::string& GameFolder();
void WriteGameFile(const std::string& relative, const std::uint8_t* data, std::size_t size);

// A game session over GameFolder().
struct Session {
    explicit Session(bool fileMode);
    GameLocation location;
    NodeTree tree;
    SilentServices services;
    QuietHost host;
    GameBrowser browser;
};

}  // namespace orvane::fuzz
