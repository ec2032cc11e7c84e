# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictures of the channel window with a playlist of the user's own, in every
shipped language: the local test program on a virtual display (Xvfb) with a
fresh config folder, started with a small playlist of two groups as its
argument, which opens "My channels" with the playlist's folder selected and
open; one picture of both windows.

    /usr/bin/python3 scripts/own_channels_screenshots.py [--build build] [--out build/screenshots/own-channels]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
from desktop import Desktop  # noqa: E402
from waiting import wait_for  # noqa: E402

# The settings the stream check pictures start from: the same places, the pack named.
from stream_check_screenshots import SETTINGS  # noqa: E402


PLAYLIST = """#EXTM3U
#PLAYLIST:Home list
#EXTINF:-1 tvg-id="one.local" group-title="News",News one
http://127.0.0.1:18080/hls/master.m3u8
#EXTINF:-1 group-title="News",News two
http://127.0.0.1:18080/ts/stream.ts
#EXTINF:-1 group-title="Music",Music one
http://127.0.0.1:18080/hls/master.m3u8
#EXTINF:-1,Loose channel
http://127.0.0.1:18080/ts/stream.ts
#EXTINF:-1,Refused
javascript:alert(1)
"""


def picture(program, language, playlist, out, desktop):
    config = tempfile.mkdtemp(prefix="vantelo-own-")
    try:
        os.makedirs(os.path.join(config, "Vantelo"))
        with open(os.path.join(config, "Vantelo", "Settings.xml"), "w", encoding="utf-8") as settings:
            settings.write(SETTINGS.format(language=language))
        environment = dict(desktop.environment(), XDG_CONFIG_HOME=config,
                           XDG_CACHE_HOME=os.path.join(config, "cache"), QT_QPA_PLATFORM="xcb",
                           VANTELO_NO_CATALOGUE_CHECK="1")
        process = subprocess.Popen([program, playlist], cwd=os.path.dirname(program), env=environment)
        try:
            kept = os.path.join(config, "Vantelo", "Playlists.xml")
            wait_for(lambda: os.path.exists(kept), 30, "Playlists.xml")
            time.sleep(1.5)
            desktop.screenshot(os.path.join(out, f"{language}.png"), (0, 0, 860, 660))
        finally:
            process.kill()
            process.wait()
    finally:
        shutil.rmtree(config, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--out", default=None)
    args = parser.parse_args()
    program = os.path.join(args.build, "vantelo-local")
    out = args.out or os.path.join(args.build, "screenshots", "own-channels")
    os.makedirs(out, exist_ok=True)
    folder = tempfile.mkdtemp(prefix="vantelo-lists-")
    playlist = os.path.join(folder, "home.m3u")
    with open(playlist, "w", encoding="utf-8") as file:
        file.write(PLAYLIST)
    desktop = Desktop(window_manager=False)
    try:
        for language in sorted(os.listdir(os.path.join(ROOT, "res", "Languages"))):
            picture(program, language, playlist, out, desktop)
        print("pictures in", out)
    finally:
        desktop.close()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
