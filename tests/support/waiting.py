# SPDX-License-Identifier: GPL-3.0-or-later
"""Waiting for a condition, shared by the test, screenshot and benchmark scripts."""
import time


def wait_for(predicate, timeout, what, interval=0.1):
    """predicate()'s first true result, asked every interval seconds; a
    TimeoutError naming what was awaited after timeout seconds.

    The deadline is checked between the calls: a predicate that blocks holds
    the wait past it. For a line a process prints, wait on its OutputLines
    instead of reading the pipe in a predicate."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        result = predicate()
        if result:
            return result
        time.sleep(interval)
    raise TimeoutError(f"timed out after {timeout} s waiting for {what}")
