# SPDX-License-Identifier: GPL-3.0-or-later
"""Benchmark of the lookup of dead channels' new addresses, on 127.0.0.1 only.

    python3 bench/refresh/run.py [--build build-bench] [--runs 5] [--latency-ms 100]

Needs `vantelo_refresh_bench`, built with -DVANTELO_BENCH=ON (the windows may
be left out: -DVANTELO_GUI=OFF).

The catalogue's 408 channels with a tenth of them dead: 41 dead channels over
38 ids (three are listed in two places of the catalogue). The stream list is
shaped like the public database's: 12,000 entries over 4,000 channel ids with
the fields the database carries, a few with a referrer or user agent, some of
no channel at all; the blocklist names 300 ids, none of them dead. Each dead id
has two or three alternatives of which exactly one answers, most often not the
first, so the lookup takes up to three rounds of probes. Both lists are served
over HTTP and every request, the lists' and the streams', is answered after
the latency. Each run is a process of its own; the memory reported is the
peak resident set over the one before the lookup began.

Goals: under 5 s, and under 50 MiB over the program at rest."""
import argparse
import http.server
import json
import os
import random
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "..", "..", "tests", "tools", "probe", "probe_server.py")
CATALOGUE = 408
DEAD_IDS = 38
TWICE_LISTED = 3  # dead ids with two codes in the catalogue
LIST_IDS = 4000
LIST_ENTRIES = 12000
BLOCKED_IDS = 300
GOAL_SECONDS = 5.0
GOAL_MIB = 50.0

WORDS = ["Canal", "Tele", "Radio", "Sport", "News", "Kids", "Music", "Cinema", "Info", "Uno", "Norte", "Sur",
         "Vision", "Plus", "Max", "Live", "Classic", "Family", "Doc", "Retro", "Star", "Azul", "Nord", "Delta"]
COUNTRIES = ["us", "uk", "de", "fr", "es", "it", "br", "mx", "ar", "in", "tr", "ru", "pl", "nl", "ca", "au"]
FEEDS = ["SD", "HD", "East", "West", "Plus1", None]
QUALITIES = ["1080p", "720p", "576i", "480p", "360p", None]
LABELS = [None, None, None, None, "Geo-blocked", "Not 24/7"]
USER_AGENTS = ["Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
               "Chrome/120.0.0.0 Safari/537.36", "VLC/3.0.20 LibVLC/3.0.20"]


def channel_ids(rng):
    ids = set()
    while len(ids) < LIST_IDS:
        name = "".join(rng.sample(WORDS, rng.choice([1, 2, 2, 3])))
        ids.add(f"{name}{rng.randrange(1, 40) if rng.random() < 0.3 else ''}.{rng.choice(COUNTRIES)}")
    return sorted(ids)


def entry(rng, channel, url, referrer=None, user_agent=None):
    name = channel.split(".")[0] if channel else "Unnamed stream"
    feed = rng.choice(FEEDS)
    return {"channel": channel, "feed": feed, "title": f"{name} {feed or ''}".strip(), "url": url,
            "http_referrer": referrer, "user_agent": user_agent, "quality": rng.choice(QUALITIES),
            "label": rng.choice(LABELS)}


def make_lists(folder, stream_base, seed=408):
    """Writes streams.json, blocklist.json and dead-ids.txt; returns the dead ids."""
    rng = random.Random(seed)
    ids = channel_ids(rng)
    dead = rng.sample(ids, DEAD_IDS)
    living = [channel for channel in ids if channel not in set(dead)]

    per_channel = {}
    for number, channel in enumerate(dead):
        ok = f"{stream_base}/ok.ts?c={number}"
        # One alternative answers: the first for a few, the second or third for most.
        broken = [f"{stream_base}/status/404?c={number}", f"{stream_base}/status/500?c={number}"]
        shapes = [[ok, broken[0]], [broken[0], ok], [broken[0], broken[1], ok]]
        urls = shapes[number % 3]
        per_channel[channel] = [entry(rng, channel, url,
                                      referrer="https://www.example-tv.net/live/" if number % 5 == 0 else None,
                                      user_agent=USER_AGENTS[number % 2] if number % 7 == 0 else None)
                                for url in urls]
    remaining = LIST_ENTRIES - sum(len(streams) for streams in per_channel.values())
    orphans = 150  # streams the database lists without a channel
    for channel in living:
        per_channel[channel] = []
    for n in range(remaining - orphans):
        # Every id has a stream; the rest go where they fall, as some channels have many.
        channel = living[n] if n < len(living) else rng.choice(living)
        host = f"cdn{rng.randrange(1, 60)}.stream-{rng.choice(COUNTRIES)}.example.net"
        url = f"https://{host}/live/{channel.lower()}/{rng.choice(['index', 'playlist', 'master'])}.m3u8"
        per_channel[channel].append(entry(rng, channel, url,
                                          referrer=f"https://{host}/" if rng.random() < 0.05 else None,
                                          user_agent=rng.choice(USER_AGENTS) if rng.random() < 0.03 else None))

    # The list's order mixes channels; each channel's own streams keep their order.
    slots = [channel for channel, streams in per_channel.items() for _ in streams] + [None] * orphans
    rng.shuffle(slots)
    queues = {channel: iter(streams) for channel, streams in per_channel.items()}
    streams = [next(queues[channel]) if channel else
               entry(rng, None, f"http://{rng.randrange(1, 255)}.{rng.randrange(255)}.0.1:8080/stream/{n}.m3u8")
               for n, channel in enumerate(slots)]
    with open(os.path.join(folder, "streams.json"), "w") as out:
        json.dump(streams, out, indent=2)

    blocked = rng.sample(living, BLOCKED_IDS - 20) + [f"Withdrawn{n}.{rng.choice(COUNTRIES)}" for n in range(20)]
    with open(os.path.join(folder, "blocklist.json"), "w") as out:
        json.dump([{"channel": channel, "reason": rng.choice(["dmca", "nsfw"]),
                    "ref": f"https://github.com/example/database/issues/{1000 + n}"}
                   for n, channel in enumerate(blocked)], out, indent=2)

    with open(os.path.join(folder, "dead-ids.txt"), "w") as out:
        out.write("".join(f"{channel}\n" for channel in dead + dead[:TWICE_LISTED]))
    return dead, len(streams)


class ProbeServer:
    def __init__(self, latency_ms):
        self.process = subprocess.Popen(
            [sys.executable, SERVER, "--latency-ms", str(latency_ms), "--lifetime", "900"],
            stdout=subprocess.PIPE, text=True)
        words = self.process.stdout.readline().split()
        if len(words) != 2 or words[0] != "READY":
            sys.exit("the test server did not start")
        self.base = f"http://127.0.0.1:{words[1]}"

    def stop(self):
        self.process.kill()
        self.process.wait()


def list_server(folder, latency_ms):
    """Serves the folder's files, each request answered after the latency."""
    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=folder, **kwargs)

        def do_GET(self):
            time.sleep(latency_ms / 1000)
            super().do_GET()

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def refresh(program, base, dead_ids):
    arguments = [program, "--source", f"{base}/streams.json", "--blocklist", f"{base}/blocklist.json",
                 "--dead-ids", dead_ids]
    result = subprocess.run(arguments, capture_output=True, text=True, check=True, timeout=600)
    return json.loads(result.stdout)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(HERE, "..", "..", "build-bench"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--latency-ms", type=float, default=100)
    args = parser.parse_args()
    program = os.path.join(args.build, "vantelo_refresh_bench")
    if not os.access(program, os.X_OK):
        sys.exit(f"{program} is missing: cmake --build {args.build} --target vantelo_refresh_bench")

    with tempfile.TemporaryDirectory(prefix="vantelo-refresh-bench-") as folder:
        streams = ProbeServer(args.latency_ms)
        lists = list_server(folder, args.latency_ms)
        try:
            dead, entries = make_lists(folder, streams.base)
            size = os.path.getsize(os.path.join(folder, "streams.json"))
            base = f"http://127.0.0.1:{lists.server_address[1]}"
            runs = [refresh(program, base, os.path.join(folder, "dead-ids.txt")) for _ in range(args.runs)]
        finally:
            lists.shutdown()
            streams.stop()

    expected = len(dead) + TWICE_LISTED
    wrong = [run for run in runs if run["found"] != expected or run["list_error"]]
    seconds = [run["seconds"] for run in runs]
    over_idle = [(run["peak_rss_kib"] - run["idle_rss_kib"]) / 1024 for run in runs]
    median = statistics.median(seconds)
    print(f"speed: {expected} dead channels of {CATALOGUE} ({len(dead)} ids), stream list of {entries} entries "
          f"({size / 1e6:.1f} MB) over {LIST_IDS} ids, blocklist of {BLOCKED_IDS}; {args.latency_ms:g} ms server "
          f"latency per request, concurrency {runs[0]['concurrency']}, {args.runs} runs")
    print(f"  median {median:.3f} s, min {min(seconds):.3f} s, max {max(seconds):.3f} s; "
          f"goal under {GOAL_SECONDS:g} s: {'met' if max(seconds) < GOAL_SECONDS else 'NOT met'}")
    print(f"  found {runs[-1]['found']} of {runs[-1]['dead']}; verdicts of the last run: {runs[-1]['verdicts']}")
    print("memory: peak resident set over the process at rest before the lookup")
    print(f"  median {statistics.median(over_idle):.1f} MiB, max {max(over_idle):.1f} MiB "
          f"(at rest {runs[-1]['idle_rss_kib'] / 1024:.1f} MiB, peak {runs[-1]['peak_rss_kib'] / 1024:.1f} MiB); "
          f"goal under {GOAL_MIB:g} MiB: {'met' if max(over_idle) < GOAL_MIB else 'NOT met'}")
    if wrong:
        print(f"  WRONG: {len(wrong)} runs did not find every dead channel: {wrong[0]}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
