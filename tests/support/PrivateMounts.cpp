#include "support/PrivateMounts.h"

#include <sched.h>
#include <sys/mount.h>

namespace {

// Mounts made by tests must never reach the machine, even when a test
// crashes: a test program that asks whether it may mount runs in a mount
// namespace of its own, whose mounts propagate nowhere. It is entered
// before main, because the kernel refuses it to a process that already has
// threads; linking this file into a program is what enters it.
const bool privateMounts =
    ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;

} // namespace

bool tarnwick::test::inPrivateMounts()
{
    return privateMounts;
}
