#pragma once

#include <string>
#include <vector>

#include "platform/error_report.h"
#include "platform/notice.h"
#include "testkit/recording_services.h"

namespace orvane::testkit {

// Each notice as the line its box would be: "title: text".
inline std::vector<std::string> NoticeLines(const std::vector<Notice>& notices) {
    std::vector<std::string> lines;
    for (const Notice& notice : notices) lines.push_back(MessageLine(BoxOf(notice)));
    return lines;
}

}  // namespace orvane::testkit
