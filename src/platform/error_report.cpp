/*
 * Turns errors and notices into message boxes on PlatformServices: ErrorOf maps any captured
 * exception onto a GameError, ReportError wraps that as an error notice, and ShowNotice lets
 * pending events run before the box appears. MessageLine and ErrorText render a box or an error as
 * one line of text.
 */
#include "platform/error_report.h"

#include <new>

#include "base/game_error.h"
#include "platform/notice.h"
#include "platform/platform_services.h"

namespace orvane {

GameError ErrorOf(std::exception_ptr error) {
    try {
        // A null pointer is not rethrown and falls through to the generic internal error below.
        if (error) std::rethrow_exception(error);
    } catch (const GameError& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return GameError(kOutOfMemory, "Out of memory");
    } catch (const std::exception& e) {
        return GameError(kInternalError, e.what());
    } catch (...) {
        // Nothing the program throws: said as an internal error.
    }
    return GameError(kInternalError, "Internal error");
}

std::string ErrorText(const GameError& error) {
    return error.description() + " (" + std::to_string(error.number()) + ")";
}

std::string MessageLine(const MessageRequest& request) {
    std::string text;
    for (std::size_t i = 0; i < request.text.size(); ++i) {
        // Only a CR directly followed by LF is rewritten, as the two characters backslash and n; a
        // lone CR or LF is copied unchanged.
        if (request.text[i] == '\r' && i + 1 < request.text.size() && request.text[i + 1] == '\n') {
            text += "\\n";
            ++i;
        } else {
            text.push_back(request.text[i]);
        }
    }
    return (request.title.empty() ? std::string(kProgramTitle) : request.title) + ": " + text;
}

MessageRequest BoxOf(const Notice& notice) {
    return {notice.text, notice.title, notice.critical ? MessageIcon::Critical : MessageIcon::None,
            MessageButtons::Ok};
}

void ShowNotice(PlatformServices& services, const Notice& notice) {
    // What the window was doing is drawn before the box sits over it.
    services.ProcessPendingEvents();
    services.ShowMessage(BoxOf(notice));
}

void ReportError(PlatformServices& services, const std::string& operation, const GameError& error) {
    ShowNotice(services, ErrorNotice(operation, error));
}

void ReportError(PlatformServices& services, const std::string& operation,
                 std::exception_ptr error) {
    ReportError(services, operation, ErrorOf(error));
}

}  // namespace orvane
