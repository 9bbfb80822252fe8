// Mounting the game through libfuse3's low-level interface and serving the kernel until the
// unmount.
#include "fuse_glue.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuse_requests.h"
#include "serving_loop.h"

namespace orvane::mount {

namespace {

// Leaves the caller's shell: the mount is made, so the parent's work is done. Error messages
// keep going to the caller's stderr.
void Detach() {
    const pid_t child = fork();
    if (child < 0) {
        std::perror("orvane-mount: staying in the foreground");
        return;
    }
    if (child > 0) _exit(0);
    setsid();
    if (chdir("/") != 0) std::perror("orvane-mount: chdir /");
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        if (null > STDERR_FILENO) close(null);
    }
}

// libfuse's own arguments: read-only, named after the program, and the user's -o options.
std::vector<std::string> FuseArguments(const MountArguments& args) {
    std::vector<std::string> list = {"orvane-mount", "-o",
                                     "ro,default_permissions,fsname=orvane,subtype=orvane"};
    for (const std::string& option : args.fuseOptions) {
        list.push_back("-o");
        list.push_back(option);
    }
    return list;
}

int MountAndServe(fuse_session* session, ServedGame& served, const char* mountPoint,
                  bool foreground) {
    if (fuse_session_mount(session, mountPoint) != 0) return 1;  // libfuse said why
    if (!foreground) Detach();
    int result = 0;
    {
        ServingLoop loop(session);
        served.game.OnLongWork([&loop] { loop.LongWork(); });
        result = loop.Run();
        fuse_session_unmount(session);  // which ends the helper's wait for requests
    }
    served.game.OnLongWork({});
    // A negative error means serving failed; the end of the mount (fusermount3 -u) or a signal
    // (Ctrl-C, kill) is none: the mount is taken down as after an unmount.
    return result < 0 ? 1 : 0;
}

}  // namespace

int ServeMount(MountedGame& game, const MountArguments& args) {
    char resolved[PATH_MAX];
    if (realpath(args.mountPoint.c_str(), resolved) == nullptr) {
        std::fprintf(stderr, "orvane-mount: %s: %s\n", args.mountPoint.c_str(),
                     std::strerror(errno));
        return 1;
    }
    std::vector<std::string> strings = FuseArguments(args);
    std::vector<char*> argv;
    for (std::string& s : strings) argv.push_back(s.data());
    fuse_args fuseArgs = FUSE_ARGS_INIT(static_cast<int>(argv.size()), argv.data());

    ServedGame served(game);
    const fuse_lowlevel_ops ops = Requests();
    fuse_session* session = fuse_session_new(&fuseArgs, &ops, sizeof ops, &served);
    int status = 1;
    if (session != nullptr) {
        if (fuse_set_signal_handlers(session) == 0) {
            status = MountAndServe(session, served, resolved, args.foreground);
            fuse_remove_signal_handlers(session);
        }
        fuse_session_destroy(session);
    }
    fuse_opt_free_args(&fuseArgs);
    return status;
}

}  // namespace orvane::mount
