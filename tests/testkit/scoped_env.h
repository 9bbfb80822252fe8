#pragma once

#include <QTemporaryDir>
#include <string>

namespace orvane::testkit {

// Points the settings store and the program folder at fresh temporary folders and makes the
// current folder a third one, for as long as it lives.
class ScopedEnvironment {
public:
    ScopedEnvironment();
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    std::string currentFolder() const;  // ends in "/"

private:
    QTemporaryDir config_, data_, current_;
    std::string oldConfig_, oldData_, oldCurrent_;
    bool hadConfig_, hadData_;
};

}  // namespace orvane::testkit
