# SPDX-License-Identifier: GPL-3.0-or-later
"""Smoke test of the real program under Xvfb: it starts, shows both windows,
plays a local stream chosen in the channel window, shows a real picture, goes
full screen and opens the context menu from the picture, changes to the local
HTTPS channel (its test authority trusted through SSL_CERT_FILE) and shows its
moving picture, and on the window manager's close request saves Settings.xml
and Favorites.xml.

Screenshots of the run are kept in --screenshots (main.png, channels.png,
desktop.png, fullscreen.png)."""
import argparse
import os
import sys
import xml.etree.ElementTree as ElementTree

from Xlib import X

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from desktop import Desktop, Program  # noqa: E402
from ready_process import start_stream_server  # noqa: E402
from virtual_display import end_processes  # noqa: E402
from waiting import wait_for  # noqa: E402

parser = argparse.ArgumentParser()
parser.add_argument("--program", required=True)
parser.add_argument("--streams", required=True)
parser.add_argument("--certificates", required=True)
parser.add_argument("--server", required=True)
parser.add_argument("--screenshots", required=True)
args = parser.parse_args()

MAIN = (298, 161, 550, 471)      # the first-start places of the two windows
CHANNELS = (10, 10, 219, 484)


def popups(desktop):
    """The shown menus: top-level windows that bypass the window manager."""
    shown = []
    for window in desktop.children(desktop.root):
        try:
            attributes = window.get_attributes()
            if attributes.override_redirect and attributes.map_state == X.IsViewable:
                shown.append(window.id)
        except Exception:  # a window that went away while we looked
            pass
    return shown


def picture_size(desktop, main_window):
    """The size of the picture: the one native window inside the main window."""
    children = desktop.children(main_window)
    assert len(children) == 1, f"expected the picture's window alone, found {len(children)}"
    geometry = children[0].get_geometry()
    return (geometry.width, geometry.height)


def main():
    os.makedirs(args.screenshots, exist_ok=True)
    desktop = Desktop(window_manager=False)
    processes = []
    program = None
    try:
        server, _ = start_stream_server(args.server, args.streams, args.certificates)
        processes.append(server)
        # Only the test authority is trusted: the HTTPS channel plays through it.
        program = Program(desktop, args.program,
                          environment={"QT_QPA_PLATFORM": "xcb", "LANG": "de_DE.UTF-8",
                                       "SSL_CERT_FILE": os.path.join(args.certificates, "ca.pem"),
                                       "SSL_CERT_DIR": None})
        program.start()
        main_window = program.main

        program.play_first_music_channel()
        desktop.screenshot(os.path.join(args.screenshots, "main.png"), MAIN)
        desktop.screenshot(os.path.join(args.screenshots, "channels.png"), CHANNELS)
        desktop.screenshot(os.path.join(args.screenshots, "desktop.png"), (0, 0, 860, 660))
        print("title:", main_window.get_wm_name())

        # The picture takes no input itself: clicks on it reach the player and
        # the main window beneath. Without a window manager the window keeps
        # its size in full screen, but the picture then fills all of it.
        centre = (MAIN[0] + MAIN[2] // 2, MAIN[1] + MAIN[3] // 2)
        desktop.click(*centre, repeat=2)
        wait_for(lambda: picture_size(desktop, main_window) == MAIN[2:], 10,
                 "full screen after a double-click on the picture")
        assert desktop.distinct_colours(MAIN) > 50, "no picture in full screen"
        # Next channel in full screen: its name and status come up over the picture.
        zapped_from = main_window.get_wm_name()
        desktop.keys("Next")
        wait_for(lambda: main_window.get_wm_name() != zapped_from, 10, "the next channel's title")
        wait_for(program.picture_moves, 30, "the next channel's moving picture")
        desktop.screenshot(os.path.join(args.screenshots, "fullscreen.png"), MAIN)
        print("title:", main_window.get_wm_name())
        desktop.keys("Escape")
        # Back from full screen the menu bar and the control bar take their rows again.
        wait_for(lambda: picture_size(desktop, main_window)[1] < MAIN[3], 10, "the picture back from full screen")
        before = popups(desktop)
        desktop.click(*centre, button=3)
        wait_for(lambda: len(popups(desktop)) > len(before), 10, "the context menu over the picture")
        desktop.keys("Escape")
        wait_for(lambda: len(popups(desktop)) == len(before), 10, "the context menu to close")

        # The fourth channel of Music (its group is open now) is the HTTPS one.
        first_title = main_window.get_wm_name()
        program.choose_channel("Home", *["Down"] * 8)
        wait_for(lambda: main_window.get_wm_name() != first_title, 10, "the HTTPS channel's title")
        wait_for(program.picture_moves, 30, "the HTTPS channel's moving picture")
        print("title:", main_window.get_wm_name())

        status = program.close()
        assert status == 0, f"the program ended with status {status}"
        for path in (program.settings_path(), program.favorites_path()):
            assert os.path.exists(path), f"{os.path.basename(path)} was not written"
            ElementTree.parse(path)
        position = ElementTree.parse(program.settings_path()).getroot().find("MainWindowPos").attrib
        assert (int(position["posx"]), int(position["posy"])) == MAIN[:2], position
        print("smoke test passed")
        return 0
    finally:
        if program:
            if program.stderr:
                sys.stderr.write(program.printed())
            program.remove()
        end_processes(processes)
        desktop.close()


if __name__ == "__main__":
    sys.exit(main())
