/*
 * Starts the built mount program as a child process in the foreground, serving a game folder at an
 * empty "mnt" folder inside its own temporary folder, with its stderr written to a file beside it.
 * WaitMounted polls until that folder becomes a mount point, Unmount detaches it with fusermount3
 * and then waits for the process, and the destructor unmounts whenever the process is still
 * running. CannotMountReason lets a test skip on a machine where FUSE cannot work.
 */
#include "real_mount.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QStandardPaths>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace orvane::mount::test {

std::string CannotMountReason() {
    if (!std::filesystem::exists("/dev/fuse")) return "/dev/fuse is missing";
    // Opening the device read-write, rather than only finding it, shows that this user may use it;
    // the descriptor is closed at once.
    const int fuse = ::open("/dev/fuse", O_RDWR);
    if (fuse < 0) return "/dev/fuse cannot be opened";
    ::close(fuse);
    if (QStandardPaths::findExecutable("fusermount3").isEmpty()) {
        return "fusermount3 is missing (Debian package fuse3)";
    }
    return "";
}

bool IsMountPoint(const std::string& path) {
    struct stat self {};
    struct stat parent {};
    if (::stat(path.c_str(), &self) != 0) return false;
    if (::stat((path + "/..").c_str(), &parent) != 0) return false;
    // A mounted folder lies on a different device than the folder above it, while a plain folder
    // shares its parent's device.
    return self.st_dev != parent.st_dev;
}

RealMount::RealMount(const std::string& gameFolder, const std::vector<std::string>& options)
    : point_(folder_.MakeDir("mnt")), errorsFile_(folder_.path() + "stderr.txt") {
    QStringList args{"-f", "--game", QString::fromStdString(gameFolder)};
    for (const std::string& option : options) args << QString::fromStdString(option);
    args << QString::fromStdString(point_);
    process_.setStandardErrorFile(QString::fromStdString(errorsFile_));
    process_.start(ORVANE_MOUNT, args);
}

RealMount::~RealMount() {
    if (process_.state() != QProcess::NotRunning) Unmount();
}

bool RealMount::WaitMounted() {
    // 2000 tries 10 ms apart give the 20 s limit; a process that has already ended will never
    // mount, so the loop stops early.
    for (int i = 0; i < 2000; ++i) {
        if (IsMountPoint(point_)) return true;
        if (process_.state() == QProcess::NotRunning) return false;
        QThread::msleep(10);
    }
    return false;
}

int RealMount::Unmount() {
    if (IsMountPoint(point_))
        QProcess::execute("fusermount3", {"-u", QString::fromStdString(point_)});
    // Allows 20 s for the program to end after the unmount; past that it is killed and -1 is
    // returned, as for a crash.
    if (!process_.waitForFinished(20000)) {
        process_.kill();
        process_.waitForFinished();
        return -1;
    }
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

std::string RealMount::Errors() {
    std::ifstream in(errorsFile_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace orvane::mount::test
