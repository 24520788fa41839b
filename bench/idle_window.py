#!/usr/bin/python3
"""Idle cost and input answer of the main window.

Starts Dravolent on examples/Blinky under its own Xvfb display, waits 5 s,
prints the processor time the program used over the next 10 s (percent of
one core, all its threads), then over 10 s more (by then the start-up
message has faded), and the delay from a synthetic key press to the next
frame shown (DV_FRAME_TRACE), over several presses.

Usage: bench/idle_window.py [--program build/release/bin/Dravolent] [--presses 20]
Needs Xvfb and Debian's python3-xlib (XTest) or xdotool.
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def cpu_seconds(pid):
    with open(f'/proc/{pid}/stat') as f:
        fields = f.read().rsplit(')', 1)[1].split()
    ticks = os.sysconf('SC_CLK_TCK')
    return (int(fields[11]) + int(fields[12])) / ticks  # utime + stime, all threads


def frames_after(trace, t):
    try:
        with open(trace) as f:
            return [float(line.split()[1]) for line in f if line.startswith('frame ') and float(line.split()[1]) > t]
    except FileNotFoundError:
        return []


def key_sender(display):
    try:
        from Xlib import X, XK, display as xdisplay
        from Xlib.ext import xtest
        d = xdisplay.Display(display)
        code = d.keysym_to_keycode(XK.string_to_keysym('Shift_L'))

        def press():
            xtest.fake_input(d, X.KeyPress, code)
            d.sync()
            sent = time.monotonic()
            xtest.fake_input(d, X.KeyRelease, code)
            d.sync()
            return sent
        return press
    except ImportError:
        if not shutil.which('xdotool'):
            sys.exit('needs python3-xlib or xdotool to press a key')

        def press():
            env = dict(os.environ, DISPLAY=display)
            subprocess.run(['xdotool', 'keydown', 'shift'], env=env, check=True)
            sent = time.monotonic()
            subprocess.run(['xdotool', 'keyup', 'shift'], env=env, check=True)
            return sent
        return press


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--program', default=os.path.join(ROOT, 'build', 'release', 'bin', 'Dravolent'))
    ap.add_argument('--project', default=os.path.join(ROOT, 'examples', 'Blinky', 'Blinky.prjxml'))
    ap.add_argument('--presses', type=int, default=20)
    args = ap.parse_args()
    if not os.path.exists(args.program):
        sys.exit(f'no program at {args.program} (build it first)')

    work = tempfile.mkdtemp(prefix='dv-idle-')
    display = ':%d' % (90 + os.getpid() % 100)
    xvfb = subprocess.Popen(['Xvfb', display, '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    trace = os.path.join(work, 'frames.txt')
    env = dict(os.environ, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE='1', DV_NO_STARTUP_DIALOG='1',
               DV_FRAME_TRACE=trace, XDG_DATA_HOME=os.path.join(work, 'data'),
               XDG_CONFIG_HOME=os.path.join(work, 'config'), XDG_CACHE_HOME=os.path.join(work, 'cache'),
               XDG_RUNTIME_DIR=os.path.join(work, 'run'))
    os.makedirs(env['XDG_RUNTIME_DIR'], mode=0o700)
    program = subprocess.Popen([args.program, args.project], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(5.0)
        if program.poll() is not None:
            sys.exit(f'the program ended early (status {program.returncode})')
        for label in ('idle, 5-15 s after start', 'idle, 15-25 s after start'):
            c0, t0 = cpu_seconds(program.pid), time.monotonic()
            time.sleep(10.0)
            c1, t1 = cpu_seconds(program.pid), time.monotonic()
            idle = 100.0 * (c1 - c0) / (t1 - t0)
            frames = len(frames_after(trace, t0)) - len(frames_after(trace, t1))
            print(f'{label}: {idle:.2f} % of one core over {t1 - t0:.1f} s, {frames} frames drawn')

        press = key_sender(display)
        delays = []
        for _ in range(args.presses):
            time.sleep(0.6)  # let the window come to rest again
            sent = press()
            deadline = time.monotonic() + 1.0
            shown = []
            while not shown and time.monotonic() < deadline:
                time.sleep(0.002)
                shown = frames_after(trace, sent)
            if shown:
                delays.append((shown[0] - sent) * 1000.0)
        if delays:
            delays.sort()
            print(f'key to frame: median {delays[len(delays) // 2]:.1f} ms, worst {delays[-1]:.1f} ms '
                  f'over {len(delays)} presses (one frame at 60 Hz: 16.7 ms)')
        else:
            print('key to frame: no frame followed the presses')
    finally:
        program.send_signal(signal.SIGTERM)
        try:
            program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            program.kill()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
