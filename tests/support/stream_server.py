# SPDX-License-Identifier: GPL-3.0-or-later
"""A small HTTP server on 127.0.0.1 for tests: serves the test streams, and
plays the ways a stream can fail.

    stream_server.py --root FOLDER [--port N] [--tls PORT CERTIFICATE KEY]... [--playlists FOLDER]
                     [--api FOLDER]

Prints "READY <port>" once it listens on every port. Each --tls serves the same
paths over HTTPS on its own port, with that certificate. Paths:
    /<file>          a file under FOLDER (.ts as MPEG-TS, .m3u8 as HLS)
    /status/<code>   answers with that HTTP status (403, 404, 451, 500, ...)
    /stall           accepts the request and never answers
    /trickle.ts      answers 200, then one byte a second
    /garbage.ts      answers 200 with bytes that are no media
    /cut.ts          the first part of stream.ts, then closes mid-stream
    /stall-later.ts  the first part of stream.ts, then nothing more, connection open
    /missing-hls/index.m3u8
                     a live HLS playlist that never ends and whose segments are all missing
    /segments-on/<port>/index.m3u8
                     the HLS playlist of hls/, its segments fetched over HTTPS from <port>
    /expiring/master.m3u8
                     a master playlist of one variant, /expiring/<n>/index.m3u8 (the
                     playlist of hls/), which answers only while n is the current
                     generation, like the variant addresses with tokens of live servers
    /expiring/next   starts the next generation: the variant listed so far answers 404
    /slow/<path>     <path> as above, a second late
    /referrer-required/<path>
                     <path> as above, but 403 unless the Referer header is REQUIRED_REFERRER,
                     like servers that play only inside their own site
    /hostile/endless.m3u8       a master playlist that never ends
    /hostile/gzip-bomb.m3u8     a gzip-compressed master that expands to 512 MB
    /hostile/many-variants.m3u8 a master playlist of 100,000 variants
    /hostile/cut-at-limit.m3u8  a master just over the player's 256 KiB limit, whose
                                last variant address the limit would cut in two
    /hostile/endless-media.m3u8 a media playlist that never ends
    /hostile/master-of-endless-variant.m3u8
                                a small master whose one variant is endless-media.m3u8
    /hostile/master-of-gzip-bomb.m3u8
                                a small master whose one variant is gzip-bomb.m3u8
    /hostile/by-agent.m3u8      a good master for Qt's own user agent, an endless one
                                for any other: a server telling a check from the play
    /hostile/endless-live       an endless master at an address that does not look
                                like a playlist
    /hostile/redirect-loop.m3u8 redirects to /hostile/redirect-loop-back.m3u8, which
                                redirects back, for ever
    /playlists/<file>           a file of the folder given by --playlists (404 without
                                it): the user's own playlists, written by the test
    /api/<file>                 a file of the folder given by --api (404 without it):
                                the public channel database's lists, written by the test
With --log-requests it prints "REQUEST <path>" for every request, so that a
test can see what was asked for; with --log-headers, "HEADERS <json>" with the
path, the Referer and User-Agent headers (null when absent) and the names of
all headers sent.
It stops by itself after --lifetime seconds (default 600), or as soon as the
process that started it has gone."""
import argparse
import json
import os
import random
import ssl
import sys
import threading
import time
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer


REQUIRED_REFERRER = "https://referrer.test/watch?channel=1,2"


class Handler(SimpleHTTPRequestHandler):
    extensions_map = {
        ".ts": "video/mp2t",
        ".m3u8": "application/vnd.apple.mpegurl",
        "": "application/octet-stream",
    }

    def log_message(self, format, *args):  # keep test output quiet
        pass

    def setup(self):
        if isinstance(self.request, ssl.SSLSocket):
            self.request.do_handshake()
        super().setup()

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        if self.server.log_requests:
            print(f"REQUEST {path}", flush=True)
        if self.server.log_headers:
            print("HEADERS " + json.dumps({"path": path, "referer": self.headers.get("Referer"),
                                           "user-agent": self.headers.get("User-Agent"),
                                           "names": list(self.headers.keys())}), flush=True)
        if path.startswith("/referrer-required/"):
            if self.headers.get("Referer") != REQUIRED_REFERRER:
                self.send_response(403)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            self.path = self.path[len("/referrer-required"):]
            path = path[len("/referrer-required"):]
        if path.startswith("/slow/"):
            time.sleep(1)
            self.path = self.path[len("/slow"):]
            path = path[len("/slow"):]
        if path.startswith("/hostile/"):
            self.send_hostile_playlist(path)
            return
        if path.startswith("/playlists/"):
            self.send_test_file(self.server.playlists, path[len("/playlists/"):], "audio/x-mpegurl")
            return
        if path.startswith("/api/"):
            self.send_test_file(self.server.api, path[len("/api/"):], "application/json")
            return
        if path.startswith("/status/"):
            code = int(path.rsplit("/", 1)[1])
            self.send_response(code)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if path == "/stall":
            time.sleep(3600)
            return
        if path == "/trickle.ts":
            self.send_response(200)
            self.send_header("Content-Type", "video/mp2t")
            self.end_headers()
            for _ in range(600):
                self.wfile.write(b"G")
                self.wfile.flush()
                time.sleep(1)
            return
        if path == "/live.ts":
            self.send_live_stream()
            return
        if path == "/garbage.ts":
            data = random.Random(7).randbytes(512 * 1024)
            self.send_response(200)
            self.send_header("Content-Type", "video/mp2t")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)
            return
        if path == "/cut.ts":
            with open(os.path.join(self.server.root, "stream.ts"), "rb") as f:
                data = f.read()
            self.send_response(200)
            self.send_header("Content-Type", "video/mp2t")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[: len(data) // 3])
            self.wfile.flush()
            self.connection.shutdown(2)
            return
        if path == "/stall-later.ts":
            with open(os.path.join(self.server.root, "stream.ts"), "rb") as f:
                data = f.read()
            self.send_response(200)
            self.send_header("Content-Type", "video/mp2t")
            self.end_headers()
            self.wfile.write(data[: len(data) // 3])
            self.wfile.flush()
            time.sleep(3600)
            return
        if path == "/missing-hls/index.m3u8":
            # A live window that moves on with the clock; none of its segments exist.
            sequence = int(time.time())
            lines = ["#EXTM3U", "#EXT-X-VERSION:3", "#EXT-X-TARGETDURATION:1",
                     f"#EXT-X-MEDIA-SEQUENCE:{sequence}"]
            for number in range(sequence, sequence + 3):
                lines += ["#EXTINF:1.0,", f"segment{number}.ts"]
            self.send_playlist("\n".join(lines) + "\n")
            return
        if path.startswith("/segments-on/") and path.endswith("/index.m3u8"):
            port = int(path.split("/")[2])
            self.send_playlist(self.hls_playlist(f"https://127.0.0.1:{port}/hls/"))
            return
        if path.startswith("/expiring/"):
            self.send_expiring(path)
            return
        super().do_GET()

    def send_live_stream(self):
        """stream.ts over and over at the pace it plays, as a live channel
        sends; says when the player let go of the connection."""
        with open(os.path.join(self.server.root, "stream.ts"), "rb") as f:
            data = f.read()
        seconds = float(os.environ.get("STREAM_TS_SECONDS", "8.02"))
        chunk = 16 * 1024
        pause = seconds * chunk / len(data)
        self.send_response(200)
        self.send_header("Content-Type", "video/mp2t")
        self.end_headers()
        try:
            while True:
                for start in range(0, len(data), chunk):
                    self.wfile.write(data[start:start + chunk])
                    self.wfile.flush()
                    time.sleep(pause)
        except OSError:
            if self.server.log_requests:
                print("CLOSED /live.ts", flush=True)

    def send_playlist(self, text):
        body = text.encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/vnd.apple.mpegurl")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def send_test_file(self, folder, name, content_type):
        """A file the test wrote, read at each request: the test changes or
        removes it between the program's starts or checks."""
        path = os.path.join(folder, name) if folder and name and "/" not in name else None
        try:
            with open(path, "rb") as f:
                body = f.read()
        except (OSError, TypeError):
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def hls_playlist(self, segment_base):
        """The playlist of hls/, its segments addressed from segment_base."""
        with open(os.path.join(self.server.root, "hls", "index.m3u8"), encoding="utf-8") as f:
            lines = f.read().splitlines()
        return "\n".join(line if line.startswith("#") or not line
                         else segment_base + line for line in lines) + "\n"

    def send_expiring(self, path):
        generation = self.server.generation
        if path == "/expiring/next":
            self.server.generation += 1
            self.send_playlist("")
        elif path == "/expiring/master.m3u8":
            self.send_playlist("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=600000,RESOLUTION=320x240,"
                               f"CODECS=\"avc1.42e00d,mp4a.40.2\"\n{generation}/index.m3u8\n")
        elif path == f"/expiring/{generation}/index.m3u8":
            self.send_playlist(self.hls_playlist("/hls/"))
        else:
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()

    VARIANT = b"#EXT-X-STREAM-INF:BANDWIDTH=600000,CODECS=\"avc1.42e00d,mp4a.40.2\"\nhls/index.m3u8\n"

    SEGMENT = b"#EXTINF:1.0,\n/hls/segment000.ts\n"

    def send_endless(self, head, repeated):
        self.send_response(200)
        self.send_header("Content-Type", "application/vnd.apple.mpegurl")
        self.end_headers()
        chunk = repeated * 1000
        try:
            self.wfile.write(head)
            while True:
                self.wfile.write(chunk)
        except OSError:  # the client gave up
            return

    def send_hostile_playlist(self, path):
        headers = {"Content-Type": "application/vnd.apple.mpegurl"}
        agent = self.headers.get("User-Agent", "")
        if path in ("/hostile/endless.m3u8", "/hostile/endless-live") or (
                path == "/hostile/by-agent.m3u8" and not agent.startswith("Mozilla/")):
            self.send_endless(b"#EXTM3U\n", self.VARIANT)
            return
        if path in ("/hostile/redirect-loop.m3u8", "/hostile/redirect-loop-back.m3u8"):
            self.send_response(302)
            self.send_header("Location", "/hostile/redirect-loop-back.m3u8" if path == "/hostile/redirect-loop.m3u8"
                             else "/hostile/redirect-loop.m3u8")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if path == "/hostile/endless-media.m3u8":
            self.send_endless(b"#EXTM3U\n#EXT-X-TARGETDURATION:1\n", self.SEGMENT)
            return
        if path == "/hostile/by-agent.m3u8":
            body = b"#EXTM3U\n" + self.VARIANT.replace(b"hls/", b"/hls/")
        elif path.startswith("/hostile/master-of-"):
            variant = {"endless-variant": b"endless-media.m3u8", "gzip-bomb": b"gzip-bomb.m3u8"}.get(
                path[len("/hostile/master-of-"):-len(".m3u8")], b"missing.m3u8")
            body = b"#EXTM3U\n" + self.VARIANT.replace(b"hls/index.m3u8", variant)
        elif path == "/hostile/gzip-bomb.m3u8":
            # Made by make_test_streams.sh: compressing it takes seconds.
            with open(os.path.join(self.server.root, "hostile", "gzip-bomb.m3u8.gz"), "rb") as f:
                body = f.read()
            headers["Content-Encoding"] = "gzip"
        elif path == "/hostile/many-variants.m3u8":
            body = b"#EXTM3U\n" + b"".join(
                f"#EXT-X-STREAM-INF:BANDWIDTH={n}\nv/{n}.m3u8\n".encode() for n in range(100000))
        elif path == "/hostile/cut-at-limit.m3u8":
            # The 256 KiB limit falls inside the last line, leaving "hls/ind".
            cut = 256 * 1024 - len(self.VARIANT.split(b"\n")[0]) - len(b"\nhls/ind")
            body = b"#EXTM3U\n"
            body += b"#" * (cut - len(body) - 1) + b"\n"
            body += self.VARIANT
        else:
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_response(200)
        for name, value in headers.items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except OSError:
            pass

    def translate_path(self, path):
        relative = path.split("?", 1)[0].lstrip("/")
        return os.path.join(self.server.root, os.path.normpath(relative))


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, port, root, tls_context=None, log_requests=False, log_headers=False, playlists=None,
                 api=None):
        super().__init__(("127.0.0.1", port), Handler)
        self.root = root
        self.playlists = playlists
        self.api = api
        self.tls_context = tls_context
        self.log_requests = log_requests
        self.log_headers = log_headers
        self.generation = 0  # of the /expiring/ variant

    def get_request(self):
        connection, address = super().get_request()
        if self.tls_context is not None:
            # The handshake runs on the request's own thread: a client that
            # stalls or refuses the certificate holds up no other request.
            connection = self.tls_context.wrap_socket(connection, server_side=True,
                                                      do_handshake_on_connect=False)
        return connection, address

    def handle_error(self, request, client_address):
        # Clients that refuse the certificate or hang up are what tests do.
        if not isinstance(sys.exc_info()[1], (ssl.SSLError, ConnectionError)):
            super().handle_error(request, client_address)

def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--tls", nargs=3, action="append", default=[], metavar=("PORT", "CERTIFICATE", "KEY"))
    parser.add_argument("--lifetime", type=float, default=600)
    parser.add_argument("--log-requests", action="store_true")
    parser.add_argument("--log-headers", action="store_true")
    parser.add_argument("--playlists")
    parser.add_argument("--api")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    playlists = os.path.abspath(args.playlists) if args.playlists else None
    api = os.path.abspath(args.api) if args.api else None
    server = Server(args.port, root, log_requests=args.log_requests, log_headers=args.log_headers,
                    playlists=playlists, api=api)
    tls_servers = []
    for port, certificate, key in args.tls:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(certificate, key)
        tls_servers.append(Server(int(port), root, context, log_requests=args.log_requests,
                                  log_headers=args.log_headers, playlists=playlists, api=api))
    for tls_server in tls_servers:
        threading.Thread(target=tls_server.serve_forever, daemon=True).start()
    # A daemon, like the thread below: the server ends with its parent, not
    # --lifetime later, and frees its ports for the next test.
    lifetime = threading.Timer(args.lifetime, server.shutdown)
    lifetime.daemon = True
    lifetime.start()
    parent = os.getppid()

    def stop_with_parent():
        while os.getppid() == parent:
            time.sleep(0.5)
        server.shutdown()

    threading.Thread(target=stop_with_parent, daemon=True).start()
    print(f"READY {server.server_address[1]}", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
