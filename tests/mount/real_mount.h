#pragma once

#include <QProcess>
#include <string>
#include <vector>

#include "testkit/game_dir.h"

namespace orvane::mount::test {

// Why this machine cannot mount a FUSE folder; "" when it can.
std::string CannotMountReason();

// orvane-mount, the program the build made, serving a game at a folder of its own in the
// foreground until Unmount (or the end of the test).
class RealMount {
public:
    explicit RealMount(const std::string& gameFolder, const std::vector<std::string>& options = {});
    ~RealMount();
    RealMount(const RealMount&) = delete;
    RealMount& operator=(const RealMount&) = delete;

    // Whether the folder is mounted; waits up to 20 s for the mount to appear.
    bool WaitMounted();
    // The mount point, without a "/" at the end.
    std::string point() const { return point_; }
    // Unmounts with fusermount3 and waits for the program to end; its exit code.
    int Unmount();
    // What the program wrote to stderr so far.
    std::string Errors();

private:
    testkit::GameDir folder_;
    std::string point_;
    std::string errorsFile_;
    QProcess process_;
};

// Whether path is the root of a mount.
bool IsMountPoint(const std::string& path);

}  // namespace orvane::mount::test
