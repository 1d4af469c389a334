// A file system whose every look-up of a name in a folder is slow, as a
// network file system's is: loaded with LD_PRELOAD into a program, it waits
// KORVALIS_SLOW_LOOKUP_US microseconds (300 without it) before each call
// that looks a name up in a folder held open (fstatat, statx, openat,
// mkdirat, renameat2, unlinkat with a folder other than the current one;
// on a 64-bit system their ...64 forms are the same functions),
// then makes the call. Calls through a path from the current folder (those
// of Qt and of the system's loader) keep their speed, so that what a
// program's own folder code costs on such a file system stands out.
// bench/first_folder.sh uses it.

#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif

#include <cstdarg>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

long Delay_us()
{
    static const long delay = [] {
        const char* text = std::getenv("KORVALIS_SLOW_LOOKUP_US");
        return text != nullptr ? std::atol(text) : 300L;
    }();
    return delay;
}

void Wait(int folder)
{
    if (folder == AT_FDCWD)
        return;
    const long delay = Delay_us();
    timespec wait{delay / 1000000, (delay % 1000000) * 1000};
    while (::nanosleep(&wait, &wait) != 0) {
    }
}

template <typename F>
F Next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int fstatat(int folder, const char* name, struct stat* status, int flags)
{
    static const auto next = Next<int (*)(int, const char*, struct stat*, int)>("fstatat");
    Wait(folder);
    return next(folder, name, status, flags);
}

int statx(int folder, const char* name, int flags, unsigned int mask, struct statx* status)
{
    static const auto next = Next<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
    Wait(folder);
    return next(folder, name, flags, mask, status);
}

int openat(int folder, const char* name, int flags, ...)
{
    static const auto next = Next<int (*)(int, const char*, int, ...)>("openat");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(arguments, mode_t) : 0;
    va_end(arguments);
    Wait(folder);
    return next(folder, name, flags, mode);
}

int mkdirat(int folder, const char* name, mode_t mode)
{
    static const auto next = Next<int (*)(int, const char*, mode_t)>("mkdirat");
    Wait(folder);
    return next(folder, name, mode);
}

int renameat2(int from, const char* fromName, int to, const char* toName, unsigned int flags)
{
    static const auto next = Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    Wait(from);
    return next(from, fromName, to, toName, flags);
}

int unlinkat(int folder, const char* name, int flags)
{
    static const auto next = Next<int (*)(int, const char*, int)>("unlinkat");
    Wait(folder);
    return next(folder, name, flags);
}
}
