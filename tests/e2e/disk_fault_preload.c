/* A disk under the game that is slow or full, at the system's edge: loaded
   into the real program with LD_PRELOAD, it stands in for write() on the
   temporary files that replacing writes fill (".save-" and six characters).
   GAME_TEST_DISK=slow: each such write waits GAME_TEST_DISK_MS milliseconds
   (300 by default) before it reaches the disk. GAME_TEST_DISK=full: each such
   write fails with "no space left" once 1000 bytes of the file are written.
   Each write it slows or refuses says so on standard error, so that a test
   sees the fault was in place. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

static ssize_t (*real_write)(int, const void*, size_t);

static int IsTemporarySave(int fd) {
  char link[64], path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return 0;
  path[n] = 0;
  const char* name = strrchr(path, '/');
  return name && strncmp(name + 1, ".save-", 6) == 0 && strlen(name + 1) == 12;
}

static void Say(const char* what) { real_write(2, what, strlen(what)); }

ssize_t write(int fd, const void* data, size_t size) {
  if (!real_write) real_write = (ssize_t (*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
  const char* mode = getenv("GAME_TEST_DISK");
  if (!mode || !IsTemporarySave(fd)) return real_write(fd, data, size);
  if (strcmp(mode, "slow") == 0) {
    const char* ms = getenv("GAME_TEST_DISK_MS");
    const long wait = ms ? atol(ms) : 300;
    const struct timespec t = {wait / 1000, (wait % 1000) * 1000000L};
    Say("[disk] a slow write\n");
    nanosleep(&t, NULL);
    return real_write(fd, data, size);
  }
  if (strcmp(mode, "full") == 0) {
    const off_t at = lseek(fd, 0, SEEK_CUR);
    if (at >= 1000) {
      Say("[disk] full\n");
      errno = ENOSPC;
      return -1;
    }
    if (at >= 0 && (off_t)size > 1000 - at) size = (size_t)(1000 - at);
  }
  return real_write(fd, data, size);
}
