#pragma once

#include <exception>
#include <string>

namespace orvane {

class PlatformServices;

// The error box: "Error: " + operation as title, the description and number as text.
void ReportError(PlatformServices& services, const std::string& operation,
                 std::exception_ptr error = std::current_exception());

}  // namespace orvane
