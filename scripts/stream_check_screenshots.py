# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictures of the channel window after the program's own check of the
catalogue's streams, in every shipped language: the local test program on a
virtual display (Xvfb) with a fresh config folder, against the local test
stream server, the News folder opened on its two failing channels (404 and a
closed port), the first of them selected; one picture with each of their
tooltips and one with the folder's. With --found the server also serves the
public channel database's lists, in which the 404 channel has a stream that
answers: it plays the address found, and its tooltip and description say so.

    /usr/bin/python3 scripts/stream_check_screenshots.py [--build build] [--out build/screenshots/stream-check]
                                                         [--found]

It waits for the check's file, StreamCheck.xml, to appear, and says how long
that took. Uses the stream server's fixed port 18080: run it under
flock /tmp/vantelo-stream-port.lock when others may use the port."""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
from desktop import Desktop  # noqa: E402
from ready_process import start_stream_server  # noqa: E402
from virtual_display import end_processes  # noqa: E402
from waiting import wait_for  # noqa: E402

CHANNELS = (10, 10, 219, 484)  # the first-start place of the channel window
SETTINGS = """<?xml version="1.0" encoding="UTF-8" ?>
<Settings>
    <Language name="{language}" />
    <MainWindowPos posx="298" posy="161" width="550" height="471" />
    <ChannelWindowPos posx="10" posy="10" width="219" height="484" />
    <VolumeSound id="100" />
    <MuteSound id="0" />
    <OriginalSize id="0" />
    <HideControl id="0" />
    <HideMenu id="0" />
    <AlwaysOnTop id="0" />
</Settings>
"""


def picture(program, language, out, desktop, found):
    config = tempfile.mkdtemp(prefix="vantelo-check-")
    try:
        if language != "English":  # English: the config folder stays empty, as on a first start
            os.makedirs(os.path.join(config, "Vantelo"))
            with open(os.path.join(config, "Vantelo", "Settings.xml"), "w", encoding="utf-8") as settings:
                settings.write(SETTINGS.format(language=language))
        environment = dict(desktop.environment(), XDG_CONFIG_HOME=config, QT_QPA_PLATFORM="xcb")
        environment.pop("VANTELO_NO_CATALOGUE_CHECK", None)
        started = time.monotonic()
        process = subprocess.Popen([program], cwd=os.path.dirname(program), env=environment)
        try:
            # Written when the check has ended, its lookup of dead channels included.
            results = os.path.join(config, "Vantelo", "FoundAddresses.xml")
            wait_for(lambda: os.path.exists(results), 60, "the check's results")
            print(f"{language}: checked after {time.monotonic() - started:.1f} s")
            time.sleep(1)  # the windows are shown before the check ends; let them settle
            cx, cy = CHANNELS[0], CHANNELS[1]
            # The News folder is the tree's second node; its first channel answers 404.
            desktop.xdotool("mousemove", "--sync", str(cx + 60), str(cy + 33), "click", "1")
            desktop.xdotool("key", "--delay", "80", "Home", "Down", "Right", "Down")
            time.sleep(0.3)
            # The tooltips of the 404 channel, the closed port and the News folder.
            for row, name in ((2, ""), (3, "-closed-port"), (1, "-folder")):
                desktop.xdotool("mousemove", "--sync", str(cx + 80), str(cy + 33 + row * 18))
                time.sleep(1.5)  # the tooltip's own delay
                desktop.screenshot(os.path.join(out, f"{language}{name}.png"), (0, 0, 900 if found else 560, 520))
                desktop.xdotool("mousemove", "--sync", "700", "700")
                time.sleep(0.5)
        finally:
            process.kill()
            process.wait()
    finally:
        shutil.rmtree(config, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--out", default=None)
    parser.add_argument("--found", action="store_true")
    args = parser.parse_args()
    program = os.path.join(args.build, "vantelo-local")
    out = args.out or os.path.join(args.build, "screenshots", "stream-check-found" if args.found else "stream-check")
    os.makedirs(out, exist_ok=True)
    desktop = Desktop(window_manager=False)
    server = None
    api = tempfile.mkdtemp(prefix="vantelo-lists-")
    with open(os.path.join(api, "streams.json"), "w", encoding="utf-8") as f:
        json.dump([{"channel": "ABCNews.au", "url": "http://127.0.0.1:18080/stream.ts"}] if args.found else [], f)
    with open(os.path.join(api, "blocklist.json"), "w", encoding="utf-8") as f:
        f.write("[]")
    try:
        server, _ = start_stream_server(os.path.join(ROOT, "tests", "support", "stream_server.py"),
                                        os.path.join(args.build, "test-streams"), api=api)
        for language in sorted(os.listdir(os.path.join(ROOT, "res", "Languages"))):
            picture(program, language, out, desktop, args.found)
        print("pictures in", out)
    finally:
        if server:
            end_processes([server])
        desktop.close()
        shutil.rmtree(api, ignore_errors=True)


if __name__ == "__main__":
    main()
