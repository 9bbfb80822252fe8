/*
 * Points the XDG config and data folders, HOME and the working directory at fresh temporary
 * folders for a test's lifetime, and clears WINEPREFIX. The destructor puts each of them back. For
 * each variable it keeps both the old value and whether it existed, so a variable that was unset
 * is unset again rather than set to "".
 */
#include "testkit/scoped_env.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace orvane::testkit {

namespace {
std::string Get(const char* name, bool& had) {
    const char* value = std::getenv(name);
    had = value != nullptr;
    return value ? value : "";
}
void Restore(const char* name, bool had, const std::string& value) {
    if (had)
        setenv(name, value.c_str(), 1);
    else
        unsetenv(name);
}
}  // namespace

ScopedEnvironment::ScopedEnvironment() {
    oldConfig_ = Get("XDG_CONFIG_HOME", hadConfig_);
    oldData_ = Get("XDG_DATA_HOME", hadData_);
    oldHome_ = Get("HOME", hadHome_);
    oldPrefix_ = Get("WINEPREFIX", hadPrefix_);
    // The working directory is saved before it is changed, so the destructor can return to it.
    oldCurrent_ = std::filesystem::current_path().string();
    setenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", data_.path().toLocal8Bit().constData(), 1);
    setenv("HOME", home_.path().toLocal8Bit().constData(), 1);
    unsetenv("WINEPREFIX");
    std::filesystem::current_path(current_.path().toStdString());
}

ScopedEnvironment::~ScopedEnvironment() {
    std::error_code ec;
    // The error_code overload does not throw, so the destructor carries on restoring the variables
    // even if the old directory is gone.
    std::filesystem::current_path(oldCurrent_, ec);
    Restore("XDG_CONFIG_HOME", hadConfig_, oldConfig_);
    Restore("XDG_DATA_HOME", hadData_, oldData_);
    Restore("HOME", hadHome_, oldHome_);
    Restore("WINEPREFIX", hadPrefix_, oldPrefix_);
}

std::string ScopedEnvironment::homeFolder() const {
    return home_.path().toStdString() + "/";
}

std::string ScopedEnvironment::currentFolder() const {
    return current_.path().toStdString() + "/";
}

}  // namespace orvane::testkit
