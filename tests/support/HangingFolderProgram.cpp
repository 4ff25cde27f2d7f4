// A FUSE folder that answers nothing until it is told to, like a network
// mount whose server stopped answering: every request waits until a line,
// or the end, arrives on standard input. From then on it answers as a
// folder holding one empty folder, "Projects", on a volume of 1 MiB free.
//
//   tarnwick-hanging-folder MOUNT-POINT [SOURCE]
//
// SOURCE is the name the mount table shows as the mount's source. Prints
// "ready" once mounted and "answering" when it starts to answer. Serves on
// one thread, so one waiting request holds all the others. Untold, it
// answers by itself after kGiveUpSeconds, so that code which waits on it
// ends (and its test can tell that the folder answered first). Ends with
// its parent, whatever happens to it.

#define FUSE_USE_VERSION 31

#include <fuse3/fuse.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr unsigned kGiveUpSeconds = 40;

bool answering = false;
volatile std::sig_atomic_t gaveUp = 0;

void giveUp(int)
{
    gaveUp = 1;
}

void waitUntilTold()
{
    if (answering)
        return;
    char byte = 0;
    while (!gaveUp && ::read(STDIN_FILENO, &byte, 1) < 0 && errno == EINTR) {
    }
    answering = true;
    std::puts("answering");
    std::fflush(stdout);
}

bool isFolder(const char* path)
{
    return std::strcmp(path, "/") == 0 || std::strcmp(path, "/Projects") == 0;
}

int getattr(const char* path, struct stat* status, fuse_file_info*)
{
    waitUntilTold();
    std::memset(status, 0, sizeof *status);
    if (!isFolder(path))
        return -ENOENT;
    status->st_mode = S_IFDIR | 0755;
    status->st_nlink = 2;
    return 0;
}

int opendir(const char* path, fuse_file_info*)
{
    waitUntilTold();
    return isFolder(path) ? 0 : -ENOENT;
}

int readdir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags)
{
    waitUntilTold();
    if (!isFolder(path))
        return -ENOENT;
    fill(buffer, ".", nullptr, 0, fuse_fill_dir_flags{});
    fill(buffer, "..", nullptr, 0, fuse_fill_dir_flags{});
    if (std::strcmp(path, "/") == 0)
        fill(buffer, "Projects", nullptr, 0, fuse_fill_dir_flags{});
    return 0;
}

int statfs(const char*, struct statvfs* volume)
{
    waitUntilTold();
    std::memset(volume, 0, sizeof *volume);
    volume->f_bsize = 4096;
    volume->f_frsize = 4096;
    volume->f_blocks = 1024;
    volume->f_bfree = 512;
    volume->f_bavail = 256;
    volume->f_namemax = 255;
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // A test that dies must not leave a mount that nobody answers.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() == 1 || argc < 2)
        return 1;

    fuse_operations operations{};
    operations.getattr = getattr;
    operations.opendir = opendir;
    operations.readdir = readdir;
    operations.statfs = statfs;

    fuse_args arguments = FUSE_ARGS_INIT(0, nullptr);
    fuse_opt_add_arg(&arguments, argv[0]);
    if (argc > 2)
        fuse_opt_add_arg(&arguments, ("-ofsname=" + std::string(argv[2])).c_str());
    fuse* folder = fuse_new(&arguments, &operations, sizeof operations, nullptr);
    fuse_opt_free_args(&arguments);
    if (!folder || fuse_mount(folder, argv[1]) != 0)
        return 1;
    // Without SA_RESTART, so that the alarm ends a read that waits.
    struct sigaction alarmAction {};
    alarmAction.sa_handler = giveUp;
    ::sigaction(SIGALRM, &alarmAction, nullptr);
    ::alarm(kGiveUpSeconds);
    std::puts("ready");
    std::fflush(stdout);
    const int served = fuse_loop(folder);
    fuse_unmount(folder);
    fuse_destroy(folder);
    return served == 0 ? 0 : 1;
}
