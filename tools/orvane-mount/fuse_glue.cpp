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

namespace orvane::mount {

namespace {

// Two readers are served at once. The kernel hands each request to the thread that has waited
// longest, so every further thread makes a lone reader's requests wake a colder one.
constexpr unsigned kServingThreads = 2;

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

int Loop(fuse_session* session) {
    fuse_loop_config* config = fuse_loop_cfg_create();
    fuse_loop_cfg_set_max_threads(config, kServingThreads);
    const int result = fuse_session_loop_mt(session, config);
    fuse_loop_cfg_destroy(config);
    // A signal's number means the user ended it (Ctrl-C, kill): the mount is taken down as after
    // fusermount3 -u. A negative error means the loop failed.
    return result < 0 ? 1 : 0;
}

int MountAndServe(fuse_session* session, const char* mountPoint, bool foreground) {
    if (fuse_session_mount(session, mountPoint) != 0) return 1;  // libfuse said why
    if (!foreground) Detach();
    const int status = Loop(session);
    fuse_session_unmount(session);
    return status;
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
            status = MountAndServe(session, resolved, args.foreground);
            fuse_remove_signal_handlers(session);
        }
        fuse_session_destroy(session);
    }
    fuse_opt_free_args(&fuseArgs);
    return status;
}

}  // namespace orvane::mount
