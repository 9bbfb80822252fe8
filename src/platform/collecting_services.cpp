/*
 * Keeps each box for Take() and answers with its first button, unshown.
 */
#include "platform/collecting_services.h"

namespace orvane {

MessageResult CollectingServices::ShowMessage(const MessageRequest& request) {
    kept_.push_back(request);
    return FirstButton(request.buttons);
}

}  // namespace orvane
