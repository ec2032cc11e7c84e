# SPDX-License-Identifier: GPL-3.0-or-later
"""A desktop for the tests that run the real program: an Xvfb display, with or
without a window manager (openbox), and the program on it with a fresh
configuration folder, driven as a user drives it (clicks and keys through
xdotool) and looked at through the X server (windows, their properties and
their pixels)."""
import os
import shutil
import subprocess
import tempfile
import time
import xml.etree.ElementTree as ElementTree

from Xlib import X, Xatom, display, protocol

from virtual_display import end_processes, start_xvfb
from waiting import wait_for

SCREEN = (1280, 800)


class Desktop:
    """Xvfb, and openbox on it when window_manager is true."""

    def __init__(self, window_manager):
        self.processes = []
        self.xvfb, self.name = start_xvfb(*SCREEN)
        self.processes.append(self.xvfb)
        self.x = display.Display(self.name)
        self.root = self.x.screen().root
        if window_manager:
            self.processes.append(subprocess.Popen(["openbox", "--sm-disable"], env=self.environment(),
                                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            wait_for(lambda: self.root.get_full_property(self.atom("_NET_SUPPORTING_WM_CHECK"), X.AnyPropertyType),
                     20, "the window manager")

    def close(self):
        end_processes(self.processes)

    def environment(self):
        return dict(os.environ, DISPLAY=self.name)

    def atom(self, name):
        return self.x.intern_atom(name)

    # --- windows -------------------------------------------------------------------
    def find_window(self, title_start):
        """A mapped client window whose title starts so."""
        def walk(window):
            try:
                name = window.get_wm_name() or ""
                if name.startswith(title_start) and window.get_attributes().map_state == X.IsViewable:
                    return window
                for child in window.query_tree().children:
                    found = walk(child)
                    if found:
                        return found
            except Exception:  # a window that went away while we looked
                return None
            return None
        return walk(self.root)

    def client_rect(self, window):
        """The client window's inside, in screen coordinates."""
        geometry = window.get_geometry()
        origin = window.translate_coords(self.root, 0, 0)
        return (-origin.x, -origin.y, geometry.width, geometry.height)

    def atoms_of(self, window, name):
        value = window.get_full_property(self.atom(name), Xatom.ATOM)
        return [self.x.get_atom_name(atom) for atom in value.value] if value else []

    def transient_for(self, window):
        value = window.get_full_property(Xatom.WM_TRANSIENT_FOR, Xatom.WINDOW)
        return value.value[0] if value else None

    def children(self, window):
        return window.query_tree().children

    def viewable(self, window):
        return window.get_attributes().map_state == X.IsViewable

    def stacking(self):
        """The client windows as the window manager stacks them, the lowest first."""
        value = self.root.get_full_property(self.atom("_NET_CLIENT_LIST_STACKING"), Xatom.WINDOW)
        return list(value.value) if value else []

    # --- pixels ----------------------------------------------------------------------
    def pixels(self, rect):
        x, y, width, height = rect
        data = self.root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF).data
        return bytes(data)

    def distinct_colours(self, rect):
        data = self.pixels(rect)
        return len({data[i:i + 3] for i in range(0, len(data), 4)})

    def screenshot(self, path, rect):
        x, y, width, height = rect
        subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "x11grab", "-video_size", f"{width}x{height}",
                        "-i", f"{self.name}+{x},{y}", "-frames:v", "1", path], check=True)

    # --- input -----------------------------------------------------------------------
    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], env=self.environment(), check=True)

    def click(self, x, y, repeat=1, button=1):
        # xdotool's --sync waits for the pointer to move: some 15 s when it
        # is on the spot already, as after a click on the same row before.
        pointer = self.root.query_pointer()
        move = [] if (pointer.root_x, pointer.root_y) == (x, y) else ["mousemove", "--sync", str(x), str(y)]
        self.xdotool(*move, "click", "--repeat", str(repeat), "--delay", "80", str(button))

    def keys(self, *names):
        self.xdotool("key", "--delay", "60", *names)

    def focus(self, window):
        self.xdotool("windowfocus", "--sync", str(window.id))

    def send_close_request(self, window):
        """What a window manager sends when the user clicks the close box."""
        event = protocol.event.ClientMessage(window=window, client_type=self.atom("WM_PROTOCOLS"),
                                             data=(32, [self.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        window.send_event(event)
        self.x.flush()


class Program:
    """The local test program (its channels play from 127.0.0.1) on a desktop,
    with a configuration folder of its own that outlives one run."""

    def __init__(self, desktop, program, config=None, environment=None):
        """environment: variables to set for the program, None to unset one."""
        self.desktop = desktop
        self.program = program
        self.config = config or tempfile.mkdtemp(prefix="vantelo-desktop-")
        self.runtime = tempfile.mkdtemp(prefix="vantelo-runtime-")
        os.chmod(self.runtime, 0o700)
        self.extra_environment = environment or {}
        self.process = None
        self.stderr = None

    def settings_path(self):
        return os.path.join(self.config, "Vantelo", "Settings.xml")

    def favorites_path(self):
        return os.path.join(self.config, "Vantelo", "Favorites.xml")

    def start(self, arguments=()):
        """arguments: the command line after the program's name, e.g. a playlist."""
        # The cache too is the run's own: a picture an earlier run left there
        # would hide what this one draws.
        environment = dict(self.desktop.environment(), XDG_CONFIG_HOME=self.config, XDG_RUNTIME_DIR=self.runtime,
                           XDG_CACHE_HOME=os.path.join(self.config, "cache"), LANG="C.UTF-8", LC_ALL="")
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY"):
            environment.pop(name, None)
        for name, value in self.extra_environment.items():
            if value is None:
                environment.pop(name, None)
            else:
                environment[name] = value
        self.stderr = tempfile.TemporaryFile()
        self.process = subprocess.Popen([self.program, *arguments], cwd=os.path.dirname(self.program), env=environment,
                                        stderr=self.stderr)
        self.main = wait_for(lambda: self.desktop.find_window("Vantelo"), 30, "the main window")
        self.channels = wait_for(lambda: self.desktop.find_window("Channels"), 30, "the channel window")
        # Both windows framed and placed: the channel tree is filled.
        time.sleep(1)
        return self

    def printed(self):
        self.stderr.seek(0)
        return self.stderr.read().decode(errors="replace")

    def choose_channel(self, *keys):
        """As a user does: clicks into the channel tree, moves the selection
        with the keys and presses the play button."""
        x, y, width, height = self.desktop.client_rect(self.channels)
        self.desktop.click(x + 60, y + 25 + 8)
        self.desktop.keys(*keys)
        self.desktop.click(x + width - 8, y + height - 17)

    def play_first_music_channel(self):
        """Opens the fifth folder of the tree, plays its first channel and
        waits for its moving picture."""
        self.choose_channel("Home", "Down", "Down", "Down", "Down", "Right", "Down")
        wait_for(lambda: (self.main.get_wm_name() or "").startswith("Vantelo - "), 10, "the channel's title")
        wait_for(lambda: self.picture_moves(), 30, "a moving picture in the main window")

    def picture_rect(self):
        x, y, width, height = self.desktop.client_rect(self.main)
        return (x + 20, y + 40, width - 40, height - 120)

    def picture_moves(self):
        """True when the picture shows something and changes within a second."""
        rect = self.picture_rect()
        if self.desktop.distinct_colours(rect) <= 50:
            return False
        before = self.desktop.pixels(rect)
        time.sleep(1)
        return self.desktop.pixels(rect) != before

    def alive(self):
        return self.process.poll() is None

    def close(self, timeout=20):
        """Closes the main window as its close box does; gives the exit status."""
        self.desktop.send_close_request(self.main)
        return self.process.wait(timeout=timeout)

    def signal(self, number, timeout=20):
        self.process.send_signal(number)
        return self.process.wait(timeout=timeout)

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def remove(self):
        self.stop()
        shutil.rmtree(self.config, ignore_errors=True)
        shutil.rmtree(self.runtime, ignore_errors=True)

    def stored_rectangles(self):
        root = ElementTree.parse(self.settings_path()).getroot()
        rects = []
        for name in ("MainWindowPos", "ChannelWindowPos"):
            attributes = root.find(name).attrib
            rects.append(tuple(int(attributes[key]) for key in ("posx", "posy", "width", "height")))
        return rects

