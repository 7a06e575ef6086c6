// SPDX-License-Identifier: MIT
// A slow disk for the benchmarks: loaded with LD_PRELOAD, every fsync() and
// fdatasync() of the program waits $GRADIX_SYNC_DELAY_MS milliseconds (100 by
// default) before it does the real call.

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>

namespace {

long delayMilliseconds() {
    static const long delay = [] {
        const char* text = std::getenv("GRADIX_SYNC_DELAY_MS");
        long value = 100;
        if (text != nullptr && *text != '\0') {
            std::from_chars(text, text + std::strlen(text), value);
        }
        return value < 0 ? 0 : value;
    }();
    return delay;
}

void wait() {
    const long ms = delayMilliseconds();
    timespec left{ms / 1000, (ms % 1000) * 1000000};
    // A signal cuts the sleep short; the rest is slept all the same, and errno
    // stays as the caller left it.
    const int saved = errno;
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
    errno = saved;
}

template <typename Function> Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int fsync(int fd) {
    static const auto real = next<int (*)(int)>("fsync");
    wait();
    return real(fd);
}

int fdatasync(int fd) {
    static const auto real = next<int (*)(int)>("fdatasync");
    wait();
    return real(fd);
}

} // extern "C"
