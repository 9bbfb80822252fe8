#pragma once

#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace orvane {

class GameError;

// Something an operation has to tell the user, kept as a value: the window shows it as a box,
// the command-line tools print it as a line, a long walk keeps it to say at its end. Texts are
// in the game's 8-bit code page.
struct Notice {
    std::string text;
    std::string title{};    // "" for the program's title
    bool critical = false;  // an error (the box's stop sign) rather than a plain message

    bool operator==(const Notice&) const = default;
};

// A failure under the name of the operation that met it: "Error: " + operation as the title,
// the error's description and number as the text.
Notice ErrorNotice(const std::string& operation, const GameError& error);
Notice ErrorNotice(const std::string& operation,
                   std::exception_ptr error = std::current_exception());

// A notice as one line, as the command-line tools print it: "title: text" (the program's title
// when the notice has none), each CR LF of the text written as "\n".
std::string NoticeLine(const Notice& notice);

// Where the notices of an operation go.
class NoticeSink {
public:
    virtual ~NoticeSink() = default;
    virtual void Tell(const Notice& notice) = 0;
};

// Keeps every notice until taken.
class CollectedNotices final : public NoticeSink {
public:
    void Tell(const Notice& notice) override { kept_.push_back(notice); }
    std::vector<Notice> Take() { return std::exchange(kept_, {}); }
    const std::vector<Notice>& kept() const { return kept_; }

private:
    std::vector<Notice> kept_;
};

}  // namespace orvane
