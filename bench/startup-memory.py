#!/usr/bin/env python3
"""Start-up, the first second and peak memory of the demo game, whole processes.

Every present of game-sjis (the demo game, headless, SDL's dummy drivers) is
stamped by a small preloaded library with the monotonic clock, the process's
private memory (RssAnon) and its resident set (VmRSS) at that moment.

start-up: from the launch to the first present, and to the logo's first
frame (the third present: the start screen's colour is presented twice, and
the codec check runs between them and the logo); the processor time of a run
to the first present (all threads), which a loaded machine disturbs less than
the wall clock; the longest interval between two presents in the first
second from the first present on.
one frame: the whole process of a run that closes after its first frame.
memory: a scripted play of the demo (the title's new game, then a click in
the message window every 15 frames, FRAMES frames on the virtual clock), once
with the processors otherwise idle and once with a busy loop beside it on
each processor the game runs on: the peak private memory sampled at every
present, and beside it the peak resident set as the system counts it for the
finished process (which also holds the pages of the libraries' files).
paced: the demo's own plays of its two starts (those of its screenshots:
every screen), at the game's own pace on the machine's clock, as a player
sees them (the threads that work between frames get the time a frame
leaves): the frames after the logo's first whose work, from the main loop's
wake before them to their present, took over 4 ms, by the clock (what a
player sees, which other programs disturb) and by the processor time of the
game's thread (which they disturb less).

Each figure is taken RUNS times after a warm-up; min, median and max are
printed, with the goal the median is held to. Pin it as the game is
measured: CPU is a list for taskset (default 0; "0,1" for two cores).
Usage: bench/startup-memory.py [--runs N] [--frames N] [--cpu LIST] [--build DIR]
                               [--only startup|frame|memory|paced]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SHIM = r"""
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
typedef struct SDL_Renderer SDL_Renderer;
// When the presenting thread last woke from a sleep, by the clock and by its
// own processor time: in a paced run the frame's work lies between that and
// the present.
static __thread long long woke, wokeWorked;
static long long Clock(clockid_t clock) {
  struct timespec t;
  clock_gettime(clock, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}
static long long Now(void) { return Clock(CLOCK_MONOTONIC); }
int nanosleep(const struct timespec* wanted, struct timespec* left) {
  static int (*real)(const struct timespec*, struct timespec*);
  if (!real) real = (int (*)(const struct timespec*, struct timespec*))dlsym(RTLD_NEXT, "nanosleep");
  int result = real(wanted, left);
  woke = Now();
  wokeWorked = Clock(CLOCK_THREAD_CPUTIME_ID);
  return result;
}
// One line a present: nanoseconds, RssAnon kB, VmRSS kB, the last wake's
// nanoseconds, the thread's processor nanoseconds since that wake. The
// program ends without its exit handlers, so every line is written as it is
// made; with PRESENT_EXIT_AFTER the process ends after that many presents.
void SDL_RenderPresent(SDL_Renderer* renderer) {
  static void (*real)(SDL_Renderer*);
  static int out = -2, presents = 0;
  if (!real) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  real(renderer);
  long long now = Now(), worked = Clock(CLOCK_THREAD_CPUTIME_ID) - wokeWorked;
  if (out == -2) {
    const char* path = getenv("PRESENT_STAMPS");
    out = path ? open(path, O_WRONLY | O_CREAT | O_APPEND, 0644) : -1;
  }
  if (out < 0) return;
  long anon = 0, rss = 0;
  char buffer[4096];
  int status = open("/proc/self/status", O_RDONLY);
  ssize_t n = status >= 0 ? read(status, buffer, sizeof buffer - 1) : -1;
  if (status >= 0) close(status);
  if (n > 0) {
    buffer[n] = 0;
    const char* at = strstr(buffer, "VmRSS:");
    if (at) rss = atol(at + 6);
    at = strstr(buffer, "RssAnon:");
    if (at) anon = atol(at + 8);
  }
  char line[128];
  int length = snprintf(line, sizeof line, "%lld %ld %ld %lld %lld\n", now, anon, rss, woke, worked);
  if (write(out, line, (size_t)length) < 0) out = -1;
  const char* last = getenv("PRESENT_EXIT_AFTER");
  if (last && ++presents >= atoi(last)) _exit(0);
}
"""

# The goals the medians are held to.
STARTUP_CPU_GOAL_MS = 100      # processor time from the launch to the first present
LOGO_GOAL_MS = 120             # launch to the logo's first frame, on two cores
INTERVAL_GOAL_MS = 1000 / 60   # no present later than one frame at 60 Hz after the one before
ONE_FRAME_GOAL_MS = 150        # the whole process of a one-frame run, on two cores
PRIVATE_GOAL_MB = 48           # peak private memory of the play, idle or busy
SLOW_FRAME_MS = 4              # no frame of the play after the logo's first takes longer
LOGO_PRESENT = 3               # the logo's first frame is the third present


def figures(name, unit, values, goal=None):
    values = sorted(values)
    line = "%-36s min %8.1f  median %8.1f  max %8.1f %s  (%d runs)" % (
        name, values[0], statistics.median(values), values[-1], unit, len(values))
    if goal is not None:
        line += "  goal <= %.1f %s: %s" % (goal, unit, "met" if statistics.median(values) <= goal else "missed")
    print(line)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--frames", type=int, default=3000)
    parser.add_argument("--cpu", default="0")
    parser.add_argument("--build", default=os.path.join(os.path.dirname(__file__), "..", "build", "release"))
    parser.add_argument("--only", choices=["startup", "frame", "memory", "paced"])
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    game = os.path.join(build, "game-sjis")
    cpus = sorted({int(c) for part in args.cpu.split(",") for c in
                   (range(int(part.split("-")[0]), int(part.split("-")[1]) + 1) if "-" in part else [part])})
    work = tempfile.mkdtemp(prefix="startup-memory.")
    try:
        shim = os.path.join(work, "present_stamps.so")
        with open(os.path.join(work, "present_stamps.c"), "w") as f:
            f.write(SHIM)
        subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", shim, os.path.join(work, "present_stamps.c"), "-ldl"],
                       check=True)
        demo = os.path.join(work, "demo-game")
        subprocess.run([os.path.join(build, "demo", "make-demo"), demo], check=True, stdout=subprocess.DEVNULL)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", LD_PRELOAD=shim)
        pinned = ["taskset", "-c", args.cpu]
        stamps = os.path.join(work, "stamps")

        def fresh_saves():
            # Every run starts as the first start does: no system file of an earlier run.
            for name in os.listdir(os.path.join(demo, "sav")):
                path = os.path.join(demo, "sav", name)
                if name != "sysfile.org" and os.path.isfile(path):
                    os.remove(path)

        def run(script, exit_after=None, keep_saves=False):
            """One run: (launch ns, end ns, processor ms, peak resident MB, [(ns, anon kB, rss kB, woke ns, worked ns)])."""
            if os.path.exists(stamps):
                os.remove(stamps)
            if not keep_saves:
                fresh_saves()
            start = time.monotonic_ns()
            run_env = dict(env, PRESENT_STAMPS=stamps, GAME_INPUT_SCRIPT=script)
            if exit_after:
                run_env["PRESENT_EXIT_AFTER"] = str(exit_after)
            child = subprocess.Popen(pinned + [game], cwd=demo, env=run_env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
            _, _, usage = os.wait4(child.pid, 0)
            end = time.monotonic_ns()
            presents = []
            if os.path.exists(stamps):
                with open(stamps) as f:
                    presents = [tuple(int(v) for v in line.split()) for line in f if len(line.split()) == 5]
            return start, end, (usage.ru_utime + usage.ru_stime) * 1e3, usage.ru_maxrss / 1024.0, presents

        def longest_interval(presents):
            # From the first present on, over the first second.
            times = [p[0] for p in presents if p[0] - presents[0][0] <= 1e9]
            return max((b - a for a, b in zip(times, times[1:])), default=0) / 1e6

        def startup():
            # Enough frames for the first second; the processor time to the
            # first present from a run that ends there.
            start, _, _, _, presents = run("frames 90")
            if len(presents) < LOGO_PRESENT:
                raise SystemExit("the game presented %d frames" % len(presents))
            _, _, cpu, _, _ = run("frames 90", exit_after=1)
            return ((presents[0][0] - start) / 1e6, (presents[LOGO_PRESENT - 1][0] - start) / 1e6,
                    longest_interval(presents), cpu)

        def one_frame():
            start, end, cpu, _, presents = run("frames 1")
            return (end - start) / 1e6, cpu, (end - presents[-1][0]) / 1e6 if presents else 0

        def play_script(frames):
            script = "frames %d; 1 move 900 700; 150 click 140 510; 151 move 900 700" % frames
            return script + "".join("; %d click 400 500" % f for f in range(200, frames, 15))

        def memory():
            _, _, _, peak, presents = run(play_script(args.frames))
            return max(p[1] for p in presents) / 1024.0, max(peak, max(p[2] for p in presents) / 1024.0)

        def player_script(start):
            # The demo's own play of a start (its screenshots' input) without
            # the reports.
            text = subprocess.run([os.path.join(build, "demo", "make-demo"), "--dump-script", start], check=True,
                                  stdout=subprocess.PIPE, text=True).stdout
            return ";".join(c for c in text.split(";") if c.split()[1:2] not in (["checksum"], ["dump"]))

        def paced():
            # The frames after the logo's first whose work took too long: by
            # the clock from the wake of the loop's sleep before them to their
            # present, and by the game thread's processor time in between.
            # The demo's two starts, the second on the first's saves.
            slow = ([], [])
            for start in ("first", "second"):
                _, _, _, _, presents = run("paced; " + player_script(start), keep_saves=start == "second")
                after = list(enumerate(presents, 1))[LOGO_PRESENT:]
                slow[0].extend((start, n, (p[0] - p[3]) / 1e6) for n, p in after if p[0] - p[3] > SLOW_FRAME_MS * 1e6)
                slow[1].extend((start, n, p[4] / 1e6) for n, p in after if p[4] > SLOW_FRAME_MS * 1e6)
            return slow

        where = "%d core%s (%s)" % (len(cpus), "" if len(cpus) == 1 else "s", args.cpu)
        print("pinned to", where)
        if args.only in (None, "startup"):
            startup()
            runs = [startup() for _ in range(args.runs)]
            figures("launch to first present", "ms", [r[0] for r in runs])
            figures("processor time to it", "ms", [r[3] for r in runs], STARTUP_CPU_GOAL_MS)
            figures("launch to the logo's first frame", "ms", [r[1] for r in runs],
                    LOGO_GOAL_MS if len(cpus) >= 2 else None)
            figures("longest interval, first second", "ms", [r[2] for r in runs],
                    INTERVAL_GOAL_MS if len(cpus) >= 2 else None)
        if args.only in (None, "frame", "startup"):
            one_frame()
            runs = [one_frame() for _ in range(args.runs)]
            figures("one-frame run, whole process", "ms", [r[0] for r in runs],
                    ONE_FRAME_GOAL_MS if len(cpus) >= 2 else None)
            figures("one-frame run, processor time", "ms", [r[1] for r in runs])
            figures("one-frame run, after its last present", "ms", [r[2] for r in runs])
        if args.only in (None, "memory"):
            for busy in (False, True):
                # A busy loop at the lowest priority on each of the game's processors.
                loops = [subprocess.Popen(["taskset", "-c", str(c), "nice", "-n", "19", sys.executable, "-c",
                                           "while True: pass"]) for c in cpus] if busy else []
                try:
                    memory()
                    runs = [memory() for _ in range(max(1, args.runs // 3))]
                finally:
                    for loop in loops:
                        loop.kill()
                        loop.wait()
                what = "busy" if busy else "idle"
                figures("peak private memory, %s, %d frames" % (what, args.frames), "MB", [r[0] for r in runs],
                        PRIVATE_GOAL_MB)
                figures("peak resident set, %s" % what, "MB", [r[1] for r in runs])
        if args.only in (None, "paced"):
            runs = [paced() for _ in range(max(1, args.runs // 3))]
            for k, what in enumerate(("the clock", "processor time")):
                figures("paced play, frames over %d ms, %s" % (SLOW_FRAME_MS, what), "", [len(r[k]) for r in runs],
                        0)
                for r in runs:
                    print("    start/present:ms  %s" % (" ".join("%s/%d:%.1f" % f for f in r[k]) or "none"))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
