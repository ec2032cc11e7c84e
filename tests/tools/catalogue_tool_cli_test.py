# SPDX-License-Identifier: GPL-3.0-or-later
"""vantelo-catalogue run as a user runs it: list and decode, then help, version,
warnings and argument errors as a table of runs, and the manual page naming
every command, option and verdict the help names.

No request may leave 127.0.0.1: the probe and refresh runs go through a proxy
on a closed port of 127.0.0.1, which curl's proxy variables name; only the
refresh's alternatives on 127.0.0.1 itself pass by it, to a server of this test."""
import csv
import http.server
import json
import os
import re
import socket
import subprocess
import sys
import tempfile
import threading

tool, catalogue_path, version, manual_path = sys.argv[1:5]

with open(catalogue_path, encoding="utf-8", newline="") as f:
    rows = list(csv.DictReader(f, delimiter="\t", quoting=csv.QUOTE_NONE))
url_of = {(int(r["table"]), int(r["index"])): r["url"] for r in rows}
name_of = {(int(r["table"]), int(r["index"])): r["name"] for r in rows}


def closed_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


proxy = f"http://127.0.0.1:{closed_port()}"
environment = {k: v for k, v in os.environ.items() if k.lower() not in ("no_proxy", "http_proxy", "https_proxy", "all_proxy")}
environment.update({"http_proxy": proxy, "https_proxy": proxy, "HTTPS_PROXY": proxy, "all_proxy": proxy, "ALL_PROXY": proxy})


def run(*arguments, env=None):
    return subprocess.run([tool, *arguments], capture_output=True, text=True, env=env or environment, timeout=60,
                          check=False)


class MediaHandler(http.server.BaseHTTPRequestHandler):
    """/ok.ts answers MPEG-TS (null packets), anything else 404."""
    def do_GET(self):
        body = (b"\x47\x1f\xff\x10" + b"\xff" * 184) * 40
        self.send_response(200 if self.path == "/ok.ts" else 404)
        self.send_header("Content-Type", "video/mp2t")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


media = http.server.ThreadingHTTPServer(("127.0.0.1", 0), MediaHandler)
threading.Thread(target=media.serve_forever, daemon=True).start()
media_base = f"http://127.0.0.1:{media.server_address[1]}"
lists = tempfile.mkdtemp()


def list_file(name, entries):
    path = os.path.join(lists, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(entries if isinstance(entries, str) else json.dumps(entries))
    return path


streams_list = list_file("streams.json", [
    {"channel": "ABCNews.au", "url": media_base + "/gone.ts", "referrer": None},
    {"channel": "ABCNews.au", "url": media_base + "/ok.ts", "http_referrer": "https://r.test/", "user_agent": "A/1"},
    {"channel": "ABCNewsLive.us", "url": media_base + "/ok.ts"},
])
block_list = list_file("blocklist.json", [{"channel": "ABCNewsLive.us", "ref": "https://owner.test/"}])
broken_list = list_file("broken.json", "[{\"channel\": ")
local_environment = dict(environment, no_proxy="127.0.0.1", NO_PROXY="127.0.0.1")


failures = []

listing = run("list")
lines = listing.stdout.splitlines()
if listing.returncode != 0 or len(lines) != 408:
    failures.append(f"list: status {listing.returncode}, {len(lines)} lines")
for line in lines:
    code, table, index, name = line.split("\t")
    if int(code) != int(index) * 65536 + int(table) or name_of.get((int(table), int(index))) != name:
        failures.append(f"list: wrong line {line!r}")
        break

decoded = run("decode", "65549")
if decoded.returncode != 0 or decoded.stdout != url_of[(13, 1)] + "\n":
    failures.append(f"decode 65549: {decoded.returncode} {decoded.stdout!r}")


# What one stream of a run must hold.
def empty(text):
    return text == ""


def starts(prefix):
    return lambda text: text.startswith(prefix)


def equals(expected):
    return lambda text: text == expected


def one_line(text):
    return text.count("\n") == 1 and text.endswith("\n")


def line_count(count):
    return lambda text: text.count("\n") == count


KLINGON = "vantelo-catalogue: the language pack Klingon cannot be read; using English\n"
PROBE_OPTIONS = ("--concurrency", "--timeout", "--format", "--language", "--help")
REFRESH_OPTIONS = ("--source", "--blocklist", "--format", "--help")
REFRESH_RESULTS = ("own-address", "found", "none-answered", "no-alternative", "blocklisted", "list-unavailable")
VERDICTS = ("ok", "http-error", "timeout", "connection-failed", "not-media", "geo-blocked")


def probe_help(text):
    return text.startswith("usage: vantelo-catalogue probe") and all(
        re.search(rf"^  {re.escape(word)}\b", text, re.MULTILINE) for word in PROBE_OPTIONS + VERDICTS)


def refresh_help(text):
    return text.startswith("usage: vantelo-catalogue refresh") and all(
        re.search(rf"^  {re.escape(word)}\b", text, re.MULTILINE) for word in REFRESH_OPTIONS)


def refreshed(expected):
    """The JSON rows hold, per code, the result and the address found."""
    def holds(text):
        rows = {row["code"]: (row["own"], row["result"], row.get("address"), row.get("referrer")) for row in json.loads(text)}
        return rows == expected
    return holds


# arguments, exit status, standard output, standard error
CASES = [
    (["--help"], 0, starts("usage: vantelo-catalogue list [--language NAME]\n"), empty),
    (["-h"], 0, starts("usage: vantelo-catalogue list [--language NAME]\n"), empty),
    (["--version"], 0, equals(f"vantelo-catalogue {version}\n"), empty),
    (["list", "--help"], 0, starts("usage: vantelo-catalogue list [--language NAME]\n\n"), empty),
    (["decode", "--help"], 0, starts("usage: vantelo-catalogue decode CODE\n\n"), empty),
    (["m3u", "-h"], 0, starts("usage: vantelo-catalogue m3u [--language NAME]\n\n"), empty),
    (["probe", "--help"], 0, probe_help, empty),
    # Help wins over whatever else the line holds.
    (["list", "--colour", "red", "--help"], 0, starts("usage: vantelo-catalogue list"), empty),
    (["probe", "18", "--help"], 0, probe_help, empty),
    # An unknown pack: English, and one line that says so.
    (["list", "--language", "Klingon"], 0, line_count(408), equals(KLINGON)),
    (["m3u", "--language", "Klingon"], 0, starts("#EXTM3U\n"), equals(KLINGON)),
    (["probe", "--language", "Klingon", "--timeout", "20", "65549"], 0, lambda text: "connection-failed" in text,
     equals(KLINGON)),
    (["list", "--language", "Deutsch"], 0, line_count(408), empty),
    (["refresh", "--help"], 0, refresh_help, empty),
    # The channel's own address cannot be reached (the proxy); its second
    # alternative answers. The withdrawn channel gets none, though one answers.
    (["refresh", "--source", streams_list, "--blocklist", block_list, "--format", "json", "4", "65540"], 0,
     refreshed({4: ("connection-failed", "found", media_base + "/ok.ts", "https://r.test/"),
                65540: ("connection-failed", "blocklisted", None, None)}), empty),
    (["refresh", "--source", broken_list, "--blocklist", block_list, "--format", "tsv", "4"], 0,
     lambda text: text.split("\t")[2:4] == ["connection-failed", "list-unavailable"],
     lambda text: one_line(text) and "could not be read: not valid JSON" in text),
    (["refresh", "--source", os.path.join(lists, "none.json"), "--blocklist", block_list, "4"], 0,
     lambda text: "list-unavailable" in text, lambda text: one_line(text) and "cannot open" in text),
    (["refresh", "--source"], 2, empty, one_line),
    (["refresh", "--mirror", "x"], 2, empty, one_line),
    (["refresh", "--format", "xml"], 2, empty, one_line),
    (["refresh", "70000"], 2, empty, one_line),
    # Mistakes: one line on standard error, status 2.
    ([], 2, empty, one_line),
    (["list", "--colour", "red"], 2, empty, lambda text: one_line(text) and "list --help" in text),
    (["--version", "now"], 2, empty, one_line),
    (["decode", "18"], 2, empty, one_line),
    (["play"], 2, empty, one_line),
]

for arguments, status, out_holds, err_holds in CASES:
    result = run(*arguments, env=local_environment if arguments[:1] == ["refresh"] else None)
    if result.returncode != status or not out_holds(result.stdout) or not err_holds(result.stderr):
        failures.append(f"{' '.join(arguments) or '(nothing)'}: status {result.returncode}, "
                        f"out {result.stdout[:200]!r}, err {result.stderr!r}")

# The manual page names every command, every option and every verdict.
with open(manual_path, encoding="utf-8") as f:
    manual = f.read().replace("\\-", "-")
for word in ("list", "decode", "m3u", "probe", "refresh", "--version") + PROBE_OPTIONS + VERDICTS + REFRESH_OPTIONS + \
        REFRESH_RESULTS:
    if not re.search(rf"(?<![\w-]){re.escape(word)}(?![\w-])", manual):
        failures.append(f"the manual page does not name {word}")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
