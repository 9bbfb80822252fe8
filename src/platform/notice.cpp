/*
 * Builds error notices, either from a GameError or from an exception converted with ErrorOf. It
 * also prints a notice as one line by way of its message-box form.
 */
#include "platform/notice.h"

#include "base/game_error.h"
#include "platform/error_report.h"
#include "platform/platform_services.h"

namespace orvane {

Notice ErrorNotice(const std::string& operation, const GameError& error) {
    return {ErrorText(error), "Error: " + operation, /*critical=*/true};
}

Notice ErrorNotice(const std::string& operation, std::exception_ptr error) {
    return ErrorNotice(operation, ErrorOf(error));
}

std::string NoticeLine(const Notice& notice) {
    return MessageLine(BoxOf(notice));
}

}  // namespace orvane
