# SPDX-License-Identifier: GPL-3.0-or-later
"""Smoke test of the real program under Xvfb: it starts, shows both windows,
plays a local stream chosen in the channel window, shows a real picture, goes
full screen and opens the context menu from the picture, changes to the local
HTTPS channel (its test authority trusted through SSL_CERT_FILE) and shows its
moving picture, and on the window manager's close request saves Settings.xml
and Favorites.xml.

Screenshots of the run are kept in --screenshots (main.png, channels.png,
fullscreen.png)."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

from Xlib import X, Xatom, display, protocol

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from virtual_display import end_processes, start_xvfb  # noqa: E402
from waiting import wait_for  # noqa: E402

parser = argparse.ArgumentParser()
parser.add_argument("--program", required=True)
parser.add_argument("--streams", required=True)
parser.add_argument("--certificates", required=True)
parser.add_argument("--server", required=True)
parser.add_argument("--screenshots", required=True)
args = parser.parse_args()

SCREEN = (1280, 800)
MAIN = (298, 161, 550, 471)      # the first-start places of the two windows
CHANNELS = (10, 10, 219, 484)


def find_window(x_display, title_start):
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
    return walk(x_display.screen().root)


def pixels(x_display, x, y, width, height):
    image = x_display.screen().root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
    data = image.data
    return [(data[i + 2], data[i + 1], data[i]) for i in range(0, len(data), 4)]


def distinct_colours(x_display, rect):
    x, y, width, height = rect
    return len(set(pixels(x_display, x, y, width, height)))


def moving(x_display, rect):
    """Whether the picture changes within a second: a stream plays in it."""
    before = pixels(x_display, *rect)
    time.sleep(1)
    return distinct_colours(x_display, rect) > 50 and pixels(x_display, *rect) != before


def screenshot(display_name, path, rect):
    x, y, width, height = rect
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "x11grab", "-video_size", f"{width}x{height}",
                    "-i", f"{display_name}+{x},{y}", "-frames:v", "1", path], check=True)


def click(display_name, x, y, repeat=1, button=1):
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "--repeat", str(repeat),
                    "--delay", "80", str(button)], env=dict(os.environ, DISPLAY=display_name), check=True)


def popups(x_display):
    """The shown menus: top-level windows that bypass the window manager."""
    shown = []
    for window in x_display.screen().root.query_tree().children:
        try:
            attributes = window.get_attributes()
            if attributes.override_redirect and attributes.map_state == X.IsViewable:
                shown.append(window.id)
        except Exception:  # a window that went away while we looked
            pass
    return shown


def picture_size(main_window):
    """The size of the picture: the one native window inside the main window."""
    children = main_window.query_tree().children
    assert len(children) == 1, f"expected the picture's window alone, found {len(children)}"
    geometry = children[0].get_geometry()
    return (geometry.width, geometry.height)


def keys(display_name, *names):
    subprocess.run(["xdotool", "key", "--delay", "60", *names], env=dict(os.environ, DISPLAY=display_name),
                   check=True)


def send_close_request(x_display, window):
    """What a window manager sends when the user clicks the close box."""
    wm_protocols = x_display.intern_atom("WM_PROTOCOLS")
    wm_delete = x_display.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=wm_protocols,
                                         data=(32, [wm_delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event)
    x_display.flush()


def main():
    config = tempfile.mkdtemp(prefix="vantelo-smoke-")
    os.makedirs(args.screenshots, exist_ok=True)
    processes = []
    try:
        xvfb, display_name = start_xvfb(*SCREEN)
        processes.append(xvfb)
        server = subprocess.Popen([sys.executable, args.server, "--root", args.streams, "--port", "18080",
                                   "--tls", "18443", os.path.join(args.certificates, "localhost.pem"),
                                   os.path.join(args.certificates, "localhost.key")],
                                  stdout=subprocess.PIPE, text=True)
        processes.append(server)
        assert server.stdout.readline().startswith("READY"), "stream server did not start"

        environment = dict(os.environ, DISPLAY=display_name, XDG_CONFIG_HOME=config, QT_QPA_PLATFORM="xcb",
                           LANG="de_DE.UTF-8", LC_ALL="",
                           SSL_CERT_FILE=os.path.join(args.certificates, "ca.pem"))
        environment.pop("SSL_CERT_DIR", None)
        program = subprocess.Popen([args.program], cwd=os.path.dirname(args.program), env=environment)
        processes.append(program)

        x_display = display.Display(display_name)
        main_window = wait_for(lambda: find_window(x_display, "Vantelo"), 30, "the main window")
        channels = wait_for(lambda: find_window(x_display, "Channels"), 30, "the channel window")
        time.sleep(1)

        # Choose Music (the fifth node), open it, select its first channel, play.
        cx, cy = CHANNELS[0], CHANNELS[1]
        click(display_name, cx + 60, cy + 25 + 8)
        keys(display_name, "Home", "Down", "Down", "Down", "Down", "Right", "Down")
        click(display_name, cx + CHANNELS[2] - 8, cy + CHANNELS[3] - 17)

        wait_for(lambda: (main_window.get_wm_name() or "").startswith("Vantelo - "), 10, "the channel's title")
        picture = (MAIN[0] + 20, MAIN[1] + 40, MAIN[2] - 40, MAIN[3] - 120)
        wait_for(lambda: distinct_colours(x_display, picture) > 50, 30, "a moving picture in the main window")
        time.sleep(1)
        screenshot(display_name, os.path.join(args.screenshots, "main.png"), MAIN)
        screenshot(display_name, os.path.join(args.screenshots, "channels.png"), CHANNELS)
        screenshot(display_name, os.path.join(args.screenshots, "desktop.png"), (0, 0, 860, 660))
        print("title:", main_window.get_wm_name())

        # The picture takes no input itself: clicks on it reach the player and
        # the main window beneath. Without a window manager the window keeps
        # its size in full screen, but the picture then fills all of it.
        centre = (MAIN[0] + MAIN[2] // 2, MAIN[1] + MAIN[3] // 2)
        click(display_name, *centre, repeat=2)
        wait_for(lambda: picture_size(main_window) == MAIN[2:], 10, "full screen after a double-click on the picture")
        assert distinct_colours(x_display, MAIN) > 50, "no picture in full screen"
        # Next channel in full screen: its name and status come up over the picture.
        zapped_from = main_window.get_wm_name()
        keys(display_name, "Next")
        wait_for(lambda: main_window.get_wm_name() != zapped_from, 10, "the next channel's title")
        wait_for(lambda: moving(x_display, picture), 30, "the next channel's moving picture")
        screenshot(display_name, os.path.join(args.screenshots, "fullscreen.png"), MAIN)
        print("title:", main_window.get_wm_name())
        keys(display_name, "Escape")
        wait_for(lambda: picture_size(main_window) < MAIN[2:], 10, "the picture back from full screen")
        before = popups(x_display)
        click(display_name, *centre, button=3)
        wait_for(lambda: len(popups(x_display)) > len(before), 10, "the context menu over the picture")
        keys(display_name, "Escape")
        wait_for(lambda: len(popups(x_display)) == len(before), 10, "the context menu to close")

        # The fourth channel of Music (its group is open now) is the HTTPS one.
        first_title = main_window.get_wm_name()
        click(display_name, cx + 60, cy + 25 + 8)
        keys(display_name, "Home", *["Down"] * 8)
        click(display_name, cx + CHANNELS[2] - 8, cy + CHANNELS[3] - 17)
        wait_for(lambda: main_window.get_wm_name() != first_title, 10, "the HTTPS channel's title")
        wait_for(lambda: moving(x_display, picture), 30, "the HTTPS channel's moving picture")
        print("title:", main_window.get_wm_name())

        send_close_request(x_display, main_window)
        status = program.wait(timeout=20)
        assert status == 0, f"the program ended with status {status}"
        for name in ("Settings.xml", "Favorites.xml"):
            path = os.path.join(config, "Vantelo", name)
            assert os.path.exists(path), f"{name} was not written"
            ElementTree.parse(path)
        settings = ElementTree.parse(os.path.join(config, "Vantelo", "Settings.xml")).getroot()
        position = settings.find("MainWindowPos").attrib
        assert (int(position["posx"]), int(position["posy"])) == MAIN[:2], position
        print("smoke test passed")
        return 0
    finally:
        end_processes(processes)
        shutil.rmtree(config, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
