#pragma once

#include <vector>

#include "convert/xmg_decoder.h"  // ProgressFn
#include "platform/notice.h"

namespace orvane {

class PlatformServices;

// Shows each notice it is told as its box, as soon as it is told.
class NoticeBoxes final : public NoticeSink {
public:
    explicit NoticeBoxes(PlatformServices& services) : services_(services) {}
    void Tell(const Notice& notice) override;
    void TellAll(const std::vector<Notice>& notices);

private:
    PlatformServices& services_;
};

// A conversion's progress that lets the windows repaint now and then (they take no input
// meanwhile), so that a long conversion on the window's thread leaves no blank window.
ProgressFn RepaintingProgress(PlatformServices& services);

}  // namespace orvane
