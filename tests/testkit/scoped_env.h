#pragma once

#include <QTemporaryDir>
#include <string>

namespace orvane::testkit {

// Points the settings store and the program folder at fresh temporary folders, makes the
// current folder a third one and the home folder a fourth (without $WINEPREFIX), for as long as
// it lives: no test sees the user's own settings or Wine prefixes.
class ScopedEnvironment {
public:
    ScopedEnvironment();
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    std::string currentFolder() const;  // ends in "/"
    std::string homeFolder() const;     // ends in "/"

private:
    QTemporaryDir config_, data_, current_, home_;
    std::string oldConfig_, oldData_, oldCurrent_, oldHome_, oldPrefix_;
    bool hadConfig_, hadData_, hadHome_, hadPrefix_;
};

}  // namespace orvane::testkit
