# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictures of the program in the desktop's dark and light colour schemes, in
every shipped language: the local test program on a virtual display (Xvfb,
under openbox) with a stand-in for the desktop portal on a session bus of its
own, both windows with the News folder open on its two channels that did not
answer the last check (the first one selected), and the About box; then the
portal turns light and the same pictures again, without a restart.

    dbus-run-session -- /usr/bin/python3 scripts/color_scheme_screenshots.py [--build build] [--out DIR]

Writes <language>-<scheme>.png and <language>-<scheme>-about.png. Nothing is
asked of the network: the check's results are written beforehand, and the
program does not check by itself."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree
from datetime import datetime, timezone

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
from desktop import SCREEN, Desktop  # noqa: E402
from Xlib import Xatom  # noqa: E402
from Xlib.error import XError  # noqa: E402
from output_lines import OutputLines  # noqa: E402
from virtual_display import end_processes  # noqa: E402
from waiting import wait_for  # noqa: E402
# The settings the stream check pictures start from: the same places, the pack named.
from stream_check_screenshots import SETTINGS  # noqa: E402

# The test catalogue's News channels: the first answers 404, nothing listens for the second.
CHECK = """<?xml version="1.0" encoding="UTF-8" ?>
<StreamCheck checked="{checked}">
    <Channel id="4" verdict="http-error" detail="HTTP 404" />
    <Channel id="65540" verdict="connection-failed" detail="Connection refused" />
    <Channel id="1" verdict="ok" detail="MPEG-TS stream" />
</StreamCheck>
"""
FAVOURITES = """<?xml version="1.0" encoding="UTF-8" ?>
<Favorites>
    <Channel name="Missing" id="4" icon="4" />
</Favorites>
"""


def pack_text(language, section, index):
    """An entry of a section of the pack's Main.xml, as the program shows it."""
    root = ElementTree.parse(os.path.join(ROOT, "res", "Languages", language, "Main.xml")).getroot()
    return root.find(section)[index].text.replace("&", "")


def find_titled(desktop, title):
    """A mapped client window of that exact title, read as UTF-8 from
    _NET_WM_NAME: WM_NAME cannot hold the Cyrillic titles."""
    clients = desktop.root.get_full_property(desktop.atom("_NET_CLIENT_LIST"), Xatom.WINDOW)
    for window_id in clients.value if clients else []:
        window = desktop.x.create_resource_object("window", window_id)
        try:
            name = window.get_full_property(desktop.atom("_NET_WM_NAME"), desktop.atom("UTF8_STRING"))
            if name and name.value.decode() == title and desktop.viewable(window):
                return window
        except XError:  # a window that went away while we looked
            continue
    return None


class Portal:
    """tests/support/fake_portal.py, told what the desktop prefers."""

    def __init__(self, value):
        self.process = subprocess.Popen(["/usr/bin/python3", os.path.join(ROOT, "tests", "support", "fake_portal.py"),
                                         "--value", str(value)],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.lines = OutputLines(self.process.stdout)
        self.wait_for("READY")

    def wait_for(self, wanted):
        while self.lines.next(20, wanted).strip() != wanted:
            pass

    def prefer(self, value):
        self.process.stdin.write(f"value {value}\n")
        self.process.stdin.flush()
        self.wait_for("DONE")


def pictures(program, language, out, desktop, portal):
    config = tempfile.mkdtemp(prefix="vantelo-scheme-")
    folder = os.path.join(config, "Vantelo")
    os.makedirs(folder)
    checked = datetime.now(timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")
    for name, text in (("Settings.xml", SETTINGS.format(language=language)),
                       ("StreamCheck.xml", CHECK.format(checked=checked)), ("Favorites.xml", FAVOURITES)):
        with open(os.path.join(folder, name), "w", encoding="utf-8") as file:
            file.write(text)
    environment = dict(desktop.environment(), XDG_CONFIG_HOME=config, QT_QPA_PLATFORM="xcb",
                       VANTELO_NO_CATALOGUE_CHECK="1")
    portal.prefer(1)
    process = subprocess.Popen([program], cwd=os.path.dirname(program), env=environment)
    try:
        main = wait_for(lambda: desktop.find_window("Vantelo"), 30, "the main window")
        channels = wait_for(lambda: find_titled(desktop, pack_text(language, "ChannelsDialog", 0)), 30,
                            "the channel window")
        time.sleep(1.5)
        x, y, _, _ = desktop.client_rect(channels)
        # The News folder is the tree's second node; its first channel answers 404.
        desktop.click(x + 60, y + 33)
        desktop.keys("Home", "Down", "Right", "Down")
        for scheme, value in (("dark", 1), ("light", 0)):
            portal.prefer(value)
            time.sleep(1)
            desktop.screenshot(os.path.join(out, f"{language}-{scheme}.png"), (0, 0, 880, 660))
            # Help is the last menu of the bar, About its first entry: the
            # first menu opened with a click, Left wraps round to Help.
            mx, my, _, _ = desktop.client_rect(main)
            desktop.click(mx + 20, my + 10)
            time.sleep(0.3)
            desktop.keys("Left", "Return")
            title = pack_text(language, "AboutDialog", 0)
            about = wait_for(lambda: find_titled(desktop, title), 10, "the About box")
            time.sleep(0.8)
            desktop.screenshot(os.path.join(out, f"{language}-{scheme}-about.png"), desktop.client_rect(about))
            desktop.keys("Escape")
            wait_for(lambda: not find_titled(desktop, title), 10, "the About box to close")
    finally:
        process.kill()
        process.wait()
        shutil.rmtree(config, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--out", default=os.path.join(tempfile.gettempdir(), "dark-shots"))
    args = parser.parse_args()
    program = os.path.abspath(os.path.join(args.build, "vantelo-local"))
    os.makedirs(args.out, exist_ok=True)
    desktop = Desktop(window_manager=True)
    portal = Portal(1)
    try:
        for language in sorted(os.listdir(os.path.join(ROOT, "res", "Languages"))):
            pictures(program, language, args.out, desktop, portal)
        print("pictures in", args.out, "on a screen of", SCREEN)
    finally:
        end_processes([portal.process])
        desktop.close()


if __name__ == "__main__":
    main()
