#pragma once

#include <string>
#include <vector>

#include "platform/notice.h"

namespace orvane::testkit {

// Each notice as the line its box would be: "title: text".
inline std::vector<std::string> NoticeLines(const std::vector<Notice>& notices) {
    std::vector<std::string> lines;
    for (const Notice& notice : notices) lines.push_back(NoticeLine(notice));
    return lines;
}

}  // namespace orvane::testkit
