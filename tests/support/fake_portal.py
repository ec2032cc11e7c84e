# SPDX-License-Identifier: GPL-3.0-or-later
"""A stand-in for the desktop portal's settings on the session bus
(org.freedesktop.portal.Desktop, interface org.freedesktop.portal.Settings),
holding one setting: org.freedesktop.appearance color-scheme.

    fake_portal.py [--value N]

Read answers the value as the real portal does, a variant in a variant.
Prints "READY" once it owns the name and "READ" for each Read it receives.
Commands on standard input, one a line, each acknowledged with "DONE":

    value N     the setting becomes the unsigned number N; SettingChanged says so
    text WORD   the setting becomes a string, which no portal should send
    other       SettingChanged for another key of the namespace, value 1
    hold        Read calls wait unanswered from now on
    release     the waiting calls, and later ones, are answered
    fail        Read answers with the portal's "not found" error from now on

Ends at the end of standard input, or with the session bus."""
import argparse
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.portal.Desktop"
SETTINGS = "org.freedesktop.portal.Settings"
APPEARANCE = "org.freedesktop.appearance"
KEY = "color-scheme"


class NotFound(dbus.DBusException):
    _dbus_error_name = "org.freedesktop.portal.Error.NotFound"


class Settings(dbus.service.Object):
    def __init__(self, bus, value):
        super().__init__(bus, "/org/freedesktop/portal/desktop")
        self.value = dbus.UInt32(value)
        self.holding = False
        self.failing = False
        self.waiting = []

    @dbus.service.method(SETTINGS, in_signature="ss", out_signature="v",
                         async_callbacks=("answer", "refuse"))
    def Read(self, namespace, key, answer, refuse):
        print("READ", flush=True)
        if self.failing or (namespace, key) != (APPEARANCE, KEY):
            refuse(NotFound("Requested setting not found"))
        elif self.holding:
            self.waiting.append((answer, refuse))
        else:
            self.answer(answer)

    @dbus.service.signal(SETTINGS, signature="ssv")
    def SettingChanged(self, namespace, key, value):
        pass

    def answer(self, answer):
        # Two variants, as the real portal answers: the reply's, holding the setting's.
        answer(type(self.value)(self.value, variant_level=2))

    def command(self, words):
        name, argument = (words + [""])[:2]
        if name == "value":
            self.value = dbus.UInt32(int(argument))
            self.SettingChanged(APPEARANCE, KEY, self.value)
        elif name == "text":
            self.value = dbus.String(argument)
            self.SettingChanged(APPEARANCE, KEY, self.value)
        elif name == "other":
            self.SettingChanged(APPEARANCE, "accent-color", dbus.UInt32(1))
        elif name == "hold":
            self.holding = True
        elif name == "release":
            self.holding = False
            waiting, self.waiting = self.waiting, []
            for answer, _ in waiting:
                self.answer(answer)
        elif name == "fail":
            self.failing = True
        else:
            raise ValueError(f"unknown command {name!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--value", type=int, default=0)
    arguments = parser.parse_args()

    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    settings = Settings(bus, arguments.value)
    name = dbus.service.BusName(NAME, bus)
    loop = GLib.MainLoop()

    def on_input(source, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        if line.strip():
            settings.command(line.split())
            print("DONE", flush=True)
        return True

    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_input)
    print("READY", flush=True)
    loop.run()
    del name, settings


if __name__ == "__main__":
    sys.exit(main())
