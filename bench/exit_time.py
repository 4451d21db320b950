#!/usr/bin/env python3
"""The time a player waits at the quit: the real program on the demo game,
closed by its close box at a chosen frame, timed from the close to the three
moments that matter:

  window   the window is gone and a new start no longer counts as a second
           copy (the first byte of the folder's lock is let go)
  folder   the last file is written and the folder is free (the second byte)
  process  the process has ended

Each run is a fresh start in the same demo folder; the medians and the
extremes of the runs are printed, and with --start a second copy is started
as soon as the window is gone and its exit code is checked. The teardown
waits 300 ms twice while the sound fades when there is a sound output (the
disk driver): the figures are then printed without those 600 ms too.

usage: bench/exit_time.py [--runs N] [--audio dummy|disk|none] [--start]
                          [--frames N] [--window] [--build build/release]
It runs headless (SDL's dummy video); with --window it uses the display of
DISPLAY (tests/host_x11/under-xvfb.sh gives it a private one).
"""
import argparse
import fcntl
import os
import statistics
import struct
import subprocess
import sys
import tempfile
import time

PAUSES_MS = 600


def lock_byte_free(path, byte):
    """True when no copy holds the given byte of the lock file."""
    try:
        fd = os.open(path, os.O_RDWR)
    except OSError:
        return True
    try:
        # struct flock: type, whence, start, len, pid (Linux x86-64 layout)
        query = struct.pack("hhqqii", fcntl.F_WRLCK, 0, byte, 1, 0, 0)
        answer = fcntl.fcntl(fd, 36, query)  # F_OFD_GETLK
        return struct.unpack("hhqqii", answer)[0] == fcntl.F_UNLCK
    finally:
        os.close(fd)


def one_run(program, folder, env, start_again, frames):
    lock = os.path.join(folder, "sav", "QVXCommonGameByPalmo.lock")
    script = f"frames 100000000; {frames} checksum; {frames + 1} close"
    game = subprocess.Popen([program], cwd=folder, env=dict(env, GAME_INPUT_SCRIPT=script),
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    for line in game.stdout:
        if line.startswith(f"frame {frames} "):
            break
    closed = time.monotonic()
    window = folder_free = again = None
    while game.poll() is None:
        now = time.monotonic()
        if window is None and lock_byte_free(lock, 0):
            window = now
            if start_again:
                again = subprocess.Popen([program], cwd=folder, env=dict(env, GAME_INPUT_SCRIPT="frames 3"),
                                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if folder_free is None and lock_byte_free(lock, 1):
            folder_free = now
        time.sleep(0.001)
    ended = time.monotonic()
    if start_again and again is None:
        start_again = (None, False)  # the window never went before the end
    elif start_again:
        said = again.communicate()[1]
        start_again = (again.returncode, "\u4e8c\u91cd\u8d77\u52d5" in said)
    window = window or ended
    folder_free = folder_free or ended
    ms = lambda t: (t - closed) * 1000.0
    return ms(window), ms(folder_free), ms(ended), start_again


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--audio", default="dummy", choices=["dummy", "disk", "none"])
    parser.add_argument("--start", action="store_true", help="start again as soon as the window is gone")
    parser.add_argument("--window", action="store_true", help="use the display of DISPLAY")
    parser.add_argument("--frames", type=int, default=120, help="the frames played before the close")
    parser.add_argument("--build", default="build/release")
    args = parser.parse_args()

    program = os.path.abspath(os.path.join(args.build, "game-sjis"))
    make_demo = os.path.abspath(os.path.join(args.build, "demo", "make-demo"))
    env = dict(os.environ)
    if not args.window:
        env["SDL_VIDEODRIVER"] = "dummy"
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([make_demo, folder], check=True, stdout=subprocess.DEVNULL)
        if args.audio == "disk":
            env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=os.path.join(folder, "audio.raw"))
        elif args.audio == "dummy":
            env["SDL_AUDIODRIVER"] = "dummy"
        else:
            env["SDL_AUDIODRIVER"] = "none"
        runs = [one_run(program, folder, env, args.start, args.frames) for _ in range(args.runs)]

    print(f"exit after the close box, {args.runs} runs, audio {args.audio} (ms: median [min, max])")
    for i, what in enumerate(["window gone", "folder free", "process ended"]):
        values = [r[i] for r in runs]
        line = f"  {what:14s} {statistics.median(values):8.1f} [{min(values):7.1f}, {max(values):7.1f}]"
        if i and args.audio == "disk":
            # Only a sound output makes the teardown pause.
            beyond = [v - PAUSES_MS for v in values]
            line += f"   beyond the two pauses {statistics.median(beyond):7.1f} [{min(beyond):7.1f}, {max(beyond):7.1f}]"
        print(line)
    if args.start:
        refused = sum(1 for r in runs if r[3] != (0, False))
        print(f"  a start as soon as the window was gone: {args.runs - refused} of {args.runs} ran")
        return 1 if refused else 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
