/*
 * Replaces fsync and fdatasync for the whole test program. While a FailingSync lives, each call
 * runs its stored step and then fails with EIO; otherwise the call goes on to the next definition
 * that dlsym finds.
 */
#include "helpers/failing_sync.h"

#include <atomic>
#include <cerrno>
#include <functional>
#include <utility>

#include <dlfcn.h>

namespace {

using FlushCall = int (*)(int);

std::atomic<bool> Failing = false;
std::function<void()> Before;

FlushCall Real(const char* name) { return reinterpret_cast<FlushCall>(::dlsym(RTLD_NEXT, name)); }

int Failed()
{
    if (Before)
        Before();
    // Set after the step runs, so nothing the step does can change the error the caller sees.
    errno = EIO;
    return -1;
}

}  // namespace

// These take the place of the C library's for the whole program, Qt's calls included.
extern "C" int fsync(int fd)
{
    // RTLD_NEXT skips this definition and finds the C library's. The lookup is made once, on the
    // first call.
    static const FlushCall real = Real("fsync");
    return Failing ? Failed() : real(fd);
}

extern "C" int fdatasync(int fd)
{
    static const FlushCall real = Real("fdatasync");
    return Failing ? Failed() : real(fd);
}

FailingSync::FailingSync(std::function<void()> before)
{
    // The step is stored before the flag is raised, and the destructor lowers the flag before
    // clearing the step.
    Before = std::move(before);
    Failing = true;
}

FailingSync::~FailingSync()
{
    Failing = false;
    Before = nullptr;
}
