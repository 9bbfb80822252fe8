#include "platform/error_report.h"

#include <new>

#include "base/game_error.h"
#include "platform/platform_services.h"

namespace orvane {

void ReportError(PlatformServices& services, const std::string& operation,
                 std::exception_ptr error) {
    int number = kInternalError;
    std::string description = "Internal error";
    try {
        if (error) std::rethrow_exception(error);
    } catch (const GameError& e) {
        number = e.number();
        description = e.description();
    } catch (const std::bad_alloc&) {
        number = kOutOfMemory;
        description = "Out of memory";
    } catch (const std::exception& e) {
        description = e.what();
    } catch (...) {
    }
    services.ProcessPendingEvents();
    services.ShowMessage({description + " (" + std::to_string(number) + ")", "Error: " + operation,
                          MessageIcon::Critical, MessageButtons::Ok});
}

}  // namespace orvane
