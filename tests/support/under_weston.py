# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs a command as a native Wayland client of Weston's headless compositor,
with no X server reachable, and gives the command's exit status.

Usage: under_weston.py COMMAND [ARGUMENT...]"""
import contextlib
import os
import shutil
import subprocess
import sys
import tempfile

from virtual_display import end_processes
from waiting import wait_for

SOCKET = "wayland-vantelo-test"


def main():
    command = sys.argv[1:]
    runtime = tempfile.mkdtemp(prefix="vantelo-wayland-")
    os.chmod(runtime, 0o700)
    log = open(os.path.join(runtime, "weston.log"), "w+")
    weston = subprocess.Popen(["weston", "--backend=headless-backend.so", f"--socket={SOCKET}", "--width=1280",
                               "--height=800", "--idle-time=0"],
                              env=dict(os.environ, XDG_RUNTIME_DIR=runtime), stdout=log, stderr=subprocess.STDOUT)
    try:
        socket = os.path.join(runtime, SOCKET)
        with contextlib.suppress(TimeoutError):  # told below, with Weston's log
            wait_for(lambda: os.path.exists(socket) or weston.poll() is not None, 30, "Weston's socket")
        if not os.path.exists(socket):
            log.seek(0)
            sys.stderr.write("Weston did not start:\n" + log.read())
            return 1
        environment = dict(os.environ, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=SOCKET, QT_QPA_PLATFORM="wayland")
        environment.pop("DISPLAY", None)
        return subprocess.run(command, env=environment).returncode
    finally:
        end_processes([weston])
        shutil.rmtree(runtime, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
