/* Loaded by LD_PRELOAD into a script under test: the Nth call of one kind
 * (fsync, fdatasync or write) made by a process whose name begins with
 * VQFAIL_ONLY fails with the errno VQFAIL_ERRNO, as a full or failing disk
 * would fail it; every other call goes through. Each failed call is noted
 * in the file VQFAIL_NOTE, so that a test knows it fell. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static long calls;

static int falls(const char* kind)
{
    const char* which = getenv("VQFAIL_CALL");
    const char* at = getenv("VQFAIL_AT");
    const char* only = getenv("VQFAIL_ONLY");
    if (!which || !at || strcmp(which, kind) != 0)
        return 0;
    if (only && strncmp(program_invocation_short_name, only, strlen(only)) != 0)
        return 0;
    if (++calls != atol(at))
        return 0;
    const char* note = getenv("VQFAIL_NOTE");
    if (note) {
        ssize_t (*real_write)(int, const void*, size_t) = (ssize_t (*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
        const int fd = open(note, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd >= 0) {
            (void)real_write(fd, "fell\n", 5);
            close(fd);
        }
    }
    const char* e = getenv("VQFAIL_ERRNO");
    errno = e ? atoi(e) : EIO;
    return 1;
}

int fsync(int fd)
{
    if (falls("fsync"))
        return -1;
    int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    return real(fd);
}

int fdatasync(int fd)
{
    if (falls("fdatasync"))
        return -1;
    int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    return real(fd);
}

ssize_t write(int fd, const void* buf, size_t n)
{
    if (falls("write"))
        return -1;
    ssize_t (*real)(int, const void*, size_t) = (ssize_t (*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    return real(fd, buf, n);
}
