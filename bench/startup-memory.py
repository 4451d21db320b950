#!/usr/bin/env python3
"""Start-up time and peak memory of the demo game, whole processes.

start-up: from the launch of game-sjis (the demo game, headless, SDL's dummy
drivers) to its first present on the screen, taken by a small preloaded
library that stamps the first SDL_RenderPresent and ends the process there;
also the processor time the process took to get there (all its threads),
which a loaded machine disturbs less than the wall clock.
memory: the peak resident memory of a scripted play of the demo (the title's
new game, then a click in the message window every 15 frames, FRAMES frames
on the virtual clock), as the system counts it for the finished process.

Each figure is taken RUNS times after a warm-up; min, median and max are
printed. Pin it to one processor as the game is measured: CPU (default 0).
Usage: bench/startup-memory.py [--runs N] [--frames N] [--cpu N] [--build DIR]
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
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>
typedef struct SDL_Renderer SDL_Renderer;
void SDL_RenderPresent(SDL_Renderer* renderer) {
  static void (*real)(SDL_Renderer*);
  if (!real) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  real(renderer);
  const char* path = getenv("STARTUP_STAMP");
  if (!path) return;
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  long peak = 0;
  char line[256];
  FILE* status = fopen("/proc/self/status", "r");
  while (status && fgets(line, sizeof line, status))
    if (sscanf(line, "VmHWM: %ld", &peak) == 1) break;
  if (status) fclose(status);
  FILE* f = fopen(path, "w");
  if (f) {
    fprintf(f, "%lld %ld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec, peak);
    fclose(f);
  }
  _exit(0);
}
"""


# The goals the medians are held to: the processor time from the launch to
# the first picture, and the peak resident memory of the whole play.
STARTUP_CPU_GOAL_MS = 100
PEAK_GOAL_MB = 64


def figures(name, unit, values, goal=None):
    values = sorted(values)
    line = "%-28s min %8.1f  median %8.1f  max %8.1f %s  (%d runs)" % (
        name, values[0], statistics.median(values), values[-1], unit, len(values))
    if goal is not None:
        line += "  goal <= %d %s: %s" % (goal, unit, "met" if statistics.median(values) <= goal else "missed")
    print(line)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--frames", type=int, default=3000)
    parser.add_argument("--cpu", default="0")
    parser.add_argument("--build", default=os.path.join(os.path.dirname(__file__), "..", "build", "release"))
    parser.add_argument("--only", choices=["startup", "memory"])
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    game = os.path.join(build, "game-sjis")
    work = tempfile.mkdtemp(prefix="startup-memory.")
    try:
        shim = os.path.join(work, "first_present.so")
        with open(os.path.join(work, "first_present.c"), "w") as f:
            f.write(SHIM)
        subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", shim, os.path.join(work, "first_present.c"), "-ldl"],
                       check=True)
        demo = os.path.join(work, "demo-game")
        subprocess.run([os.path.join(build, "demo", "make-demo"), demo], check=True, stdout=subprocess.DEVNULL)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        pinned = ["taskset", "-c", args.cpu]

        def fresh_saves():
            # Every run starts as the first start does: no system file of an earlier run.
            for name in os.listdir(os.path.join(demo, "sav")):
                path = os.path.join(demo, "sav", name)
                if name != "sysfile.org" and os.path.isfile(path):
                    os.remove(path)

        def startup():
            stamp = os.path.join(work, "stamp")
            if os.path.exists(stamp):
                os.remove(stamp)
            fresh_saves()
            run_env = dict(env, LD_PRELOAD=shim, STARTUP_STAMP=stamp)
            start = time.monotonic_ns()
            child = subprocess.Popen(pinned + [game], cwd=demo, env=run_env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
            _, _, usage = os.wait4(child.pid, 0)
            with open(stamp) as f:
                at, peak = f.read().split()
            return (int(at) - start) / 1e6, int(peak) / 1024.0, (usage.ru_utime + usage.ru_stime) * 1e3

        def memory():
            fresh_saves()
            script = "frames %d; 1 move 900 700; 150 click 140 510; 151 move 900 700" % args.frames
            script += "".join("; %d click 400 500" % f for f in range(200, args.frames, 15))
            run_env = dict(env, GAME_INPUT_SCRIPT=script)
            child = subprocess.Popen(pinned + [game], cwd=demo, env=run_env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
            _, _, usage = os.wait4(child.pid, 0)
            return usage.ru_maxrss / 1024.0

        if args.only != "memory":
            startup()
            runs = [startup() for _ in range(args.runs)]
            figures("start-up to first present", "ms", [r[0] for r in runs])
            figures("processor time to it", "ms", [r[2] for r in runs], STARTUP_CPU_GOAL_MS)
            figures("peak resident at it", "MB", [r[1] for r in runs])
        if args.only != "startup":
            memory()
            figures("peak resident, %d frames" % args.frames, "MB",
                    [memory() for _ in range(max(1, args.runs // 3))], PEAK_GOAL_MB)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
