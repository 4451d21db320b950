#!/usr/bin/env python3
"""The time a player waits at the quit: the real program on the demo game,
closed by its close box at a chosen frame, timed from the close to the three
moments that matter:

  window   the window is gone and a new start no longer counts as a second
           copy (the first byte of the folder's lock is let go); with
           --window also the moment the X server no longer shows it
  folder   the last file is written and the folder is free (the second byte)
  process  the process has ended

Each run is a fresh start in the same demo folder; the medians and the
extremes of the runs are printed, and with --start a second copy is started
as soon as the window is gone and its exit code is checked. The teardown
waits 300 ms twice while the sound fades when there is a sound output (the
disk driver): the folder's and the process's figures are then also printed
without those 600 ms, beside the 100 ms the rest may take; the window must
be gone before the first pause ends. The system file as it stands when the
folder is free must be the one the process leaves: a write of it after the
lock was let go is counted.

usage: bench/exit_time.py [--runs N] [--audio dummy|disk|none] [--start]
                          [--frames N] [--window] [--cpu N] [--build build/release]
It runs headless (SDL's dummy video); with --window it uses the display of
DISPLAY (tests/host_x11/under-xvfb.sh gives it a private one). With --cpu the
game runs pinned to that processor.
"""
import argparse
import ctypes
import ctypes.util
import fcntl
import os
import statistics
import struct
import subprocess
import sys
import tempfile
import time

PAUSE_MS = 300
# What the quit may take beyond the teardown's pauses.
GOAL_MS = 100.0


class ShownWindows:
    """The top-level windows the X server of DISPLAY shows (mapped and
    viewable), asked for directly through libX11: on a private server they
    are the game's."""

    class Attributes(ctypes.Structure):
        _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                    ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                    ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                    ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                    ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                    ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                    ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                    ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                    ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]

    IS_VIEWABLE = 2
    ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)

    def __init__(self):
        x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                 ctypes.POINTER(ctypes.c_uint)]
        x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(self.Attributes)]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        # A window may go between the listing and the question about it.
        self.on_error = self.ERROR_HANDLER(lambda display, event: 0)
        x.XSetErrorHandler(self.on_error)
        self.x = x
        self.display = x.XOpenDisplay(None)
        if not self.display:
            raise SystemExit("no X display in DISPLAY")
        self.root = x.XDefaultRootWindow(self.display)

    def count(self):
        x = self.x
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, n = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        x.XSync(self.display, 0)
        if not x.XQueryTree(self.display, self.root, ctypes.byref(root), ctypes.byref(parent),
                            ctypes.byref(children), ctypes.byref(n)):
            return 0
        shown = 0
        for i in range(n.value):
            a = self.Attributes()
            if x.XGetWindowAttributes(self.display, children[i], ctypes.byref(a)) and a.map_state == self.IS_VIEWABLE:
                shown += 1
        if children:
            x.XFree(children)
        return shown


def system_file(folder):
    """The system file as it stands and whether a write of it is under way."""
    sav = os.path.join(folder, "sav")
    writing = any(name.startswith(".save-") for name in os.listdir(sav))
    try:
        with open(os.path.join(sav, "sysfile.sav"), "rb") as f:
            return f.read(), writing
    except OSError:
        return None, writing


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


def one_run(program, folder, env, start_again, frames, pinned, windows):
    lock = os.path.join(folder, "sav", "QVXCommonGameByPalmo.lock")
    # A look at the window a little before the close, which must find it shown.
    before = max(1, frames - 10)
    script = f"frames 100000000; {before} checksum; {frames} checksum; {frames + 1} close"
    game = subprocess.Popen(pinned + [program], cwd=folder, env=dict(env, GAME_INPUT_SCRIPT=script),
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    shown = None
    for line in game.stdout:
        if windows and shown is None and line.startswith(f"frame {before} "):
            shown = windows.count()
        if line.startswith(f"frame {frames} "):
            break
    closed = time.monotonic()
    if windows and not shown:
        raise SystemExit("the game showed no window on the display")
    window = folder_free = again = unmapped = None
    file_at_free = None
    while game.poll() is None:
        now = time.monotonic()
        if windows and unmapped is None and windows.count() == 0:
            unmapped = now
        if window is None and lock_byte_free(lock, 0):
            window = now
            if start_again:
                again = subprocess.Popen([program], cwd=folder, env=dict(env, GAME_INPUT_SCRIPT="frames 3"),
                                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if folder_free is None and lock_byte_free(lock, 1):
            folder_free = now
            file_at_free = system_file(folder)
        time.sleep(0.001)
    ended = time.monotonic()
    if file_at_free is None:
        file_at_free = system_file(folder)  # the process ended between two looks
    # A copy started again may write the file itself once the folder is free.
    written_after = not start_again and (file_at_free[1] or file_at_free[0] != system_file(folder)[0])
    if start_again and again is None:
        start_again = (None, False)  # the window never went before the end
    elif start_again:
        said = again.communicate()[1]
        start_again = (again.returncode, "\u4e8c\u91cd\u8d77\u52d5" in said)
    window = window or ended
    folder_free = folder_free or ended
    ms = lambda t: (t - closed) * 1000.0
    return (ms(window), ms(folder_free), ms(ended), start_again, written_after,
            ms(unmapped or ended) if windows else None)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--audio", default="dummy", choices=["dummy", "disk", "none"])
    parser.add_argument("--start", action="store_true", help="start again as soon as the window is gone")
    parser.add_argument("--window", action="store_true", help="use the display of DISPLAY")
    parser.add_argument("--frames", type=int, default=120, help="the frames played before the close")
    parser.add_argument("--cpu", help="the processor the game runs on")
    parser.add_argument("--build", default="build/release")
    args = parser.parse_args()
    pinned = ["taskset", "-c", args.cpu] if args.cpu is not None else []
    windows = ShownWindows() if args.window else None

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
        runs = [one_run(program, folder, env, args.start, args.frames, pinned, windows) for _ in range(args.runs)]

    # Only a sound output makes the teardown pause, twice.
    pauses = 2 * PAUSE_MS if args.audio == "disk" else 0
    spread = lambda v: f"{statistics.median(v):8.1f} [{min(v):7.1f}, {max(v):7.1f}]"
    print(f"exit after the close box, {args.runs} runs, audio {args.audio} (ms: median [min, max])")
    rows = [("window gone", 0, PAUSE_MS), ("folder free", 1, None), ("process ended", 2, None)]
    if windows:
        rows.insert(0, ("window unmapped", 5, PAUSE_MS))
    failed = False
    for what, i, limit in rows:
        values = [r[i] for r in runs]
        line = f"  {what:15s} {spread(values)}"
        if limit is not None:
            # Gone at the quit: before the teardown's first pause is over.
            line += f"   goal: before the first {limit} ms pause ends"
            failed |= max(values) >= limit
        else:
            beyond = [v - pauses for v in values]
            line += f"   beyond {pauses} ms of pauses {spread(beyond)}   goal <= {GOAL_MS:.0f}"
            failed |= i == 2 and statistics.median(beyond) > GOAL_MS
        print(line)
    if not args.start:
        late = sum(1 for r in runs if r[4])
        print(f"  the system file written after the folder was free: {late} of {args.runs} runs (goal 0)")
        failed |= late > 0
    if args.start:
        refused = sum(1 for r in runs if r[3] != (0, False))
        print(f"  a start as soon as the window was gone: {args.runs - refused} of {args.runs} ran")
        failed |= refused > 0
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
