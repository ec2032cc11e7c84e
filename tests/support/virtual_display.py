# SPDX-License-Identifier: GPL-3.0-or-later
"""An Xvfb display for the tests that run the real program, and the orderly end
of the processes a test started.

Xvfb picks a free display number itself (-displayfd): it knows which lock files
belong to a running server and which were left by one that was killed. It is
ended with SIGTERM, so that it removes its own lock file and socket; killed, it
would leave them behind and use up a display number for good."""
import os
import signal
import subprocess

from output_lines import OutputLines


def start_xvfb(width, height, options=()):
    """Starts Xvfb with the given further options; gives (the process, the
    display name, e.g. ":93")."""
    read_end, write_end = os.pipe()
    try:
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
                                 "-nolisten", "tcp", *options], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    finally:
        os.close(write_end)
    # Xvfb writes the number once it accepts connections.
    try:
        number = OutputLines(os.fdopen(read_end)).next(30, "Xvfb's display number").strip()
    except (TimeoutError, EOFError) as error:
        xvfb.kill()
        xvfb.wait()
        raise RuntimeError(f"Xvfb did not start: {error}") from error
    return xvfb, f":{number}"


def end_processes(processes):
    """Asks each process, last started first, to end (SIGTERM), and kills what
    has not ended after 10 s."""
    for process in reversed(processes):
        if process.poll() is None:
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
