// A slow disk for one file, loaded into a program with LD_PRELOAD: every read() of the file
// that POSTELLO_SLOW_READ_FILE names returns at most 1024 bytes, after a pause of 100 ms, so a
// program that reads a file of some hundred kilobytes is in the middle of its read for
// minutes, as with a large file. A signal ends the pause early.
#include <dlfcn.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

namespace {

using ReadFunction = ssize_t (*)(int, void *, size_t);

bool isSlowFile(int fd)
{
    const char *slow = getenv("POSTELLO_SLOW_READ_FILE");
    if (!slow || !*slow)
        return false;
    char link[64];
    char target[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return false;
    target[n] = '\0';
    return strcmp(target, slow) == 0;
}

} // namespace

extern "C" ssize_t read(int fd, void *buffer, size_t count)
{
    static const auto next = reinterpret_cast<ReadFunction>(dlsym(RTLD_NEXT, "read"));
    if (isSlowFile(fd)) {
        const struct timespec pause = {0, 100 * 1000 * 1000};
        nanosleep(&pause, NULL);
        if (count > 1024)
            count = 1024;
    }
    return next(fd, buffer, count);
}
