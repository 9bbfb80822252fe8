/*
 * Prints each message as one stderr line titled kProgramTitle when untitled, and answers with the
 * first button.
 */
#include "console_services.h"

#include <cstdio>

namespace orvane::tool {

MessageResult ConsoleServices::ShowMessage(const MessageRequest& request) {
    std::string text;
    for (std::size_t i = 0; i < request.text.size(); ++i) {
        // Each CR LF pair becomes the two characters backslash and n; a lone CR is kept.
        if (request.text[i] == '\r' && i + 1 < request.text.size() && request.text[i + 1] == '\n') {
            text += "\\n";
            ++i;
        } else {
            text.push_back(request.text[i]);
        }
    }
    std::string title = request.title.empty() ? kProgramTitle : request.title;
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    return FirstButton(request.buttons);
}

}  // namespace orvane::tool
