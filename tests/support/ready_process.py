# SPDX-License-Identifier: GPL-3.0-or-later
"""The helper processes of the tests (the stream server, the screen-saver
service), started and awaited until they print "READY" once they serve."""
import os
import subprocess
import sys

from output_lines import OutputLines

STREAM_PORT = 18080  # the test address table's plain HTTP port
TLS_PORT = 18443     # and its HTTPS port


def start_ready_process(arguments, what, timeout=30, **options):
    """Starts the command and waits for its line that starts with READY; gives
    (the process, the lines it prints after that). A process that ends or stays
    silent for timeout seconds is killed, with an error naming what it is."""
    process = subprocess.Popen(arguments, stdout=subprocess.PIPE, text=True, **options)
    lines = OutputLines(process.stdout)
    try:
        lines.wait(lambda line: line.startswith("READY"), timeout, f"{what} to start")
    except (TimeoutError, EOFError):
        process.kill()
        process.wait()
        raise
    return process, lines


def start_stream_server(server, streams, certificates=None, api=None):
    """stream_server.py serving the streams folder on the usual port, and over
    HTTPS too with the test authority's certificate for 127.0.0.1 when given
    the certificates folder; the public channel database's lists from the
    api folder when given."""
    arguments = [sys.executable, server, "--root", streams, "--port", str(STREAM_PORT)]
    if api:
        arguments += ["--api", api]
    if certificates:
        arguments += ["--tls", str(TLS_PORT), os.path.join(certificates, "localhost.pem"),
                      os.path.join(certificates, "localhost.key")]
    return start_ready_process(arguments, "the stream server")
