# SPDX-License-Identifier: GPL-3.0-or-later
"""The lines a process prints, read on a thread of their own, so that waiting
for one ends at its deadline. A readline() on the pipe itself, even inside
wait_for, blocks for as long as the process prints nothing and lives on."""
import queue
import threading
import time


class OutputLines:
    """Every line of a text stream (a process's stdout, a pipe), in order,
    each with the time it arrived (time.monotonic_ns())."""

    def __init__(self, stream):
        self._arrived = queue.Queue()
        self.seen = []  # the lines the waits have looked at so far

        def read():
            for line in stream:
                self._arrived.put((time.monotonic_ns(), line.rstrip("\n")))
            self._arrived.put((time.monotonic_ns(), None))

        threading.Thread(target=read, daemon=True).start()

    def wait(self, predicate, timeout, what="a matching line"):
        """The first (arrival time, line) from now on for which predicate(line)
        holds; a TimeoutError after timeout seconds, an EOFError when the
        stream ends first. Both name what was awaited and the last lines."""
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError(f"timed out after {timeout} s waiting for {what}; last lines: {self.seen[-5:]}")
            try:
                at, line = self._arrived.get(timeout=left)
            except queue.Empty:
                continue
            if line is None:
                self._arrived.put((at, None))  # later waits see the end too
                raise EOFError(f"the output ended while waiting for {what}; last lines: {self.seen[-5:]}")
            self.seen.append(line)
            if predicate(line):
                return at, line

    def next(self, timeout, what):
        """The next line, within timeout seconds."""
        return self.wait(lambda line: True, timeout, what)[1]

    def value(self, key, timeout):
        """The number of the next line "<key> <number>"."""
        _, line = self.wait(lambda text: text.startswith(key + " "), timeout, f'"{key} <number>"')
        return float(line.split()[1])
