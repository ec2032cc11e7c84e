# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program on a desktop as users have it: run once on a bare X
server, and once under a window manager (openbox) inside a session bus
(dbus-run-session), each case a user action and what must hold after it.

    desktop_session_test.py --program vantelo-local --streams DIR --server stream_server.py
                            [--window-manager] [--only CASE ...]

Every case starts the program with a configuration folder of its own and
looks at it through the X server: its windows, their properties and pixels,
and the files it wrote."""
import argparse
import json
import os
import pathlib
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from desktop import SCREEN, Desktop, Program  # noqa: E402
from ready_process import start_ready_process, start_stream_server  # noqa: E402
from virtual_display import end_processes  # noqa: E402
from waiting import wait_for  # noqa: E402

FIRST_START = [(298, 161, 550, 471), (10, 10, 219, 484)]  # main window, channel window
MEDIA_PLAYER = "org.mpris.MediaPlayer2.vantelo"
PLAYER_INTERFACE = "org.mpris.MediaPlayer2.Player"


def setting(program, name):
    return int(ElementTree.parse(program.settings_path()).getroot().find(name).attrib["id"])


def title(program):
    """The name of the channel playing, from the main window's title."""
    return (program.main.get_wm_name() or "")[len("Vantelo - "):]


def channel_description(context, pack, name):
    """The description the pack gives the channel that the English pack calls
    name: the packs list their channels in the same places."""
    def channels(language):
        path = os.path.join(os.path.dirname(context.arguments.program), "Languages", language, "Channels.xml")
        return ElementTree.parse(path).getroot()

    places = [(section.tag, index) for section in channels("English")
              for index, channel in enumerate(section) if channel.attrib["name"] == name]
    assert len(places) == 1, (name, places)
    section, index = places[0]
    return channels(pack).find(section)[index].attrib["description"]


def choose_first_language_pack(context, program):
    """View -> Language... from the real menu, the first pack (Deutsch), OK;
    waits for the channel window's German title."""
    context.desktop.focus(program.main)
    context.desktop.keys("alt+v", "l")
    dialog = wait_for(lambda: context.desktop.find_window("Language"), 10, "the language dialog")
    context.desktop.focus(dialog)
    context.desktop.keys("Home", "space", "Return")
    wait_for(lambda: context.desktop.find_window("Sender"), 10, "the channel window in German")


def media_player_properties(bus):
    """The properties of the program's media-player object on the session bus,
    once the program has taken its name there."""
    import dbus  # Debian's python3-dbus, present where a session bus is
    wait_for(lambda: bus.name_has_owner(MEDIA_PLAYER), 10, "the media-player name on the bus")
    return dbus.Interface(bus.get_object(MEDIA_PLAYER, "/org/mpris/MediaPlayer2"), "org.freedesktop.DBus.Properties")


def write_settings(program, main_rect):
    os.makedirs(os.path.dirname(program.settings_path()), exist_ok=True)
    x, y, width, height = main_rect
    with open(program.settings_path(), "w", encoding="utf-8") as settings:
        settings.write(f'<?xml version="1.0" encoding="UTF-8" ?>\n<Settings>\n'
                       f'    <MainWindowPos posx="{x}" posy="{y}" width="{width}" height="{height}" />\n'
                       f'    <ChannelWindowPos posx="10" posy="10" width="{width}" height="{height}" />\n'
                       f'</Settings>\n')


# --- the user's own playlists ----------------------------------------------------------

PLAYLIST_TITLE = "Harbour channels"


def own_stream_server(context):
    """A stream server of the case's own on a free port, which says what it
    was asked for: the playlists' channels point at it, so that the case sees
    which of them played. Gives (the process, its lines, its port)."""
    server, lines = start_ready_process([sys.executable, context.arguments.server, "--root",
                                         os.path.join(context.arguments.streams, "long"), "--log-requests"],
                                        "the playlist's stream server")
    return server, lines, int(lines.seen[-1].split()[1])


def write_playlist(folder, port, name="Harbour.m3u", titled=True):
    """Two channels in the group News, a third in Music: zapping from the
    first two must stay within their folder. Untitled, the playlist is known
    by its file's name."""
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as playlist:
        playlist.write("#EXTM3U\n" + (f"#PLAYLIST:{PLAYLIST_TITLE}\n" if titled else "") +
                       f'#EXTINF:-1 group-title="News",Harbour News\nhttp://127.0.0.1:{port}/master.m3u8\n'
                       f'#EXTINF:-1 group-title="News",Hill Weather\nhttp://127.0.0.1:{port}/stream.ts\n'
                       f'#EXTINF:-1 group-title="Music",Quay Radio\nhttp://127.0.0.1:{port}/hls/index.m3u8\n')
    return path


def playlists_path(program):
    return os.path.join(program.config, "Vantelo", "Playlists.xml")


def kept_playlists(program):
    """(source, title) of every playlist in Playlists.xml; none without the file."""
    if not os.path.exists(playlists_path(program)):
        return []
    root = ElementTree.parse(playlists_path(program)).getroot()
    assert root.tag == "Playlists", root.tag
    return [(entry.attrib["source"], entry.attrib.get("title")) for entry in root.findall("Playlist")]


def kept_copies(program):
    folder = os.path.join(program.config, "cache", "Vantelo", "playlists")
    return os.listdir(folder) if os.path.isdir(folder) else []


def wait_for_request(lines, path, what):
    lines.wait(lambda line: line == f"REQUEST {path}", 30, what)


def wait_for_title(program, name):
    wait_for(lambda: (program.main.get_wm_name() or "") == f"Vantelo - {name}", 10, f"the title naming {name}")


def hide_channel_window(context, program):
    context.desktop.focus(program.channels)
    context.desktop.keys("Escape")
    wait_for(lambda: not context.desktop.viewable(program.channels), 10, "the channel window put away")


def start_again(context, program, *arguments, folder=None):
    """A second start on the program's configuration folder, as from a shell
    in folder (where relative paths are found, as the launcher says it);
    gives its exit status."""
    environment = dict(context.desktop.environment(), XDG_CONFIG_HOME=program.config,
                       XDG_RUNTIME_DIR=program.runtime, XDG_CACHE_HOME=os.path.join(program.config, "cache"),
                       LANG="C.UTF-8", LC_ALL="")
    if folder:
        environment["VANTELO_START_FOLDER"] = folder
    return subprocess.run([context.arguments.program, *arguments], cwd=os.path.dirname(context.arguments.program),
                          env=environment, stderr=subprocess.DEVNULL, timeout=20).returncode


# --- a playlist given by its address ---------------------------------------------------

ADDRESS_PLAYLIST_TITLE = "Port channels"
REQUIRED_REFERRER = "https://referrer.test/watch?channel=1,2"  # what the server's /referrer-required/ wants
CASE_AGENT = "CaseAgent/1.0"
OWN_AGENT = "Vantelo/"  # how the program's own user agent starts


def playlist_server(context, root, folder=None, port=0, api=None):
    """A stream server of the case's own that also serves the playlists the
    case writes into folder under /playlists/ (and the public channel
    database's lists it writes into api under /api/), and says which headers
    came with each request. port: the port of a server that stopped, to come
    back at the address the program knows. Gives (the process, its lines, its port)."""
    arguments = [sys.executable, context.arguments.server, "--root", root, "--port", str(port),
                 "--log-requests", "--log-headers"]
    if folder:
        arguments += ["--playlists", folder]
    if api:
        arguments += ["--api", api]
    server, lines = start_ready_process(arguments, "the playlist's server")
    return server, lines, int(lines.seen[-1].split()[1])


def headers_of(line):
    return json.loads(line[len("HEADERS "):]) if line.startswith("HEADERS ") else None


def wait_for_headers(lines, predicate, what, timeout=30):
    """The headers of the next request for which predicate holds."""
    _, line = lines.wait(lambda text: bool(headers_of(text)) and predicate(headers_of(text)), timeout, what)
    return headers_of(line)


def all_headers(server, lines):
    """Stops the server; gives the headers of every request it was sent."""
    end_processes([server])
    try:
        lines.wait(lambda line: False, 10, "the end of the server's lines")
    except EOFError:
        pass
    return [headers for headers in map(headers_of, lines.seen) if headers]


def copy_of(program):
    copies = kept_copies(program)
    assert len(copies) == 1, copies
    with open(os.path.join(program.config, "cache", "Vantelo", "playlists", copies[0]), "rb") as copy:
        return copy.read()


def memory_kib(process, field):
    with open(f"/proc/{process.pid}/status", encoding="ascii") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise KeyError(field)


def forget_memory_peak(process):
    """Starts the process's peak of resident memory (VmHWM) afresh from what
    it holds now; False where the kernel does not allow it."""
    try:
        with open(f"/proc/{process.pid}/clear_refs", "w", encoding="ascii") as refs:
            refs.write("5")
        return True
    except OSError:
        return False


# --- the cases ------------------------------------------------------------------------

def always_on_top_lost_the_picture(context):
    """Ctrl+T once re-created the main window: the picture's own native window
    was lost (a black picture under "Playing"), and some runs crashed."""
    program = context.program().start()
    program.play_first_music_channel()
    for _ in range(21):
        context.desktop.focus(program.main)
        context.desktop.keys("ctrl+t")
    time.sleep(1)
    assert program.alive(), "the program ended"
    assert len(context.desktop.children(program.main)) == 1, "the picture's native window is gone"
    assert program.picture_moves(), "the picture no longer moves"
    if context.window_manager:
        state = context.desktop.atoms_of(program.main, "_NET_WM_STATE")
        assert "_NET_WM_STATE_ABOVE" in state, state
    assert program.close() == 0
    assert setting(program, "AlwaysOnTop") == 1


def rectangles_drifted_by_the_frame(context):
    """Under a window manager each start and close once grew both stored
    rectangles by the frame."""
    program = context.program()
    for run in range(5):
        program.start()
        assert program.close() == 0
        assert program.stored_rectangles() == FIRST_START, (run, program.stored_rectangles())
    # Moved and resized by the user: stored as left, and kept as such.
    program.start()
    context.desktop.xdotool("windowmove", "--sync", str(program.main.id), "400", "200")
    context.desktop.xdotool("windowsize", "--sync", str(program.main.id), "600", "400")
    time.sleep(0.5)
    assert program.close() == 0
    left = program.stored_rectangles()
    program.start()
    assert program.close() == 0
    assert program.stored_rectangles() == left, (left, program.stored_rectangles())


def channel_window_was_not_owned(context):
    """The channel window was a second application's window to the window
    manager, and could fall behind the main window."""
    program = context.program().start()
    assert context.desktop.transient_for(program.channels) == program.main.id
    types = context.desktop.atoms_of(program.channels, "_NET_WM_WINDOW_TYPE")
    assert types and types[0] == "_NET_WM_WINDOW_TYPE_DIALOG", types
    assert program.close() == 0


def channel_window_fell_behind_the_main_window(context):
    """Mapped before its owner was known, the channel window was a stranger to
    the window manager from the start: a click on the picture hid it behind
    the main window. Shown again later it was owned, and then covered the
    picture in full screen."""
    if not context.window_manager:
        return "stacking is the window manager's"
    program = context.program().start()
    before = context.desktop.client_rect(program.channels)
    context.desktop.xdotool("windowactivate", "--sync", str(program.main.id))
    time.sleep(0.5)
    order = context.desktop.stacking()
    assert order.index(program.channels.id) > order.index(program.main.id), order

    context.desktop.keys("Return")  # full screen
    wait_for(lambda: "_NET_WM_STATE_FULLSCREEN" in context.desktop.atoms_of(program.main, "_NET_WM_STATE"), 10,
             "full screen")
    wait_for(lambda: not context.desktop.viewable(program.channels), 10,
             "the channel window put away in full screen")

    context.desktop.keys("Escape")
    wait_for(lambda: context.desktop.viewable(program.channels), 10, "the channel window back")
    time.sleep(0.5)
    assert context.desktop.client_rect(program.channels) == before, (before, context.desktop.client_rect(program.channels))
    order = context.desktop.stacking()
    assert order.index(program.channels.id) > order.index(program.main.id), order
    assert program.close() == 0


def signals_lost_the_changes(context):
    """A logout, a shutdown or kill ended the program without saving anything
    changed in the run."""
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        program = context.program().start()
        context.desktop.focus(program.main)
        context.desktop.keys("m", "ctrl+t")
        time.sleep(0.5)
        assert program.signal(number) == 0, number
        assert setting(program, "MuteSound") == -1, number
        assert setting(program, "AlwaysOnTop") == 1, number
        assert os.path.exists(program.favorites_path()), number


def signal_during_the_start_up_box_was_ignored(context):
    """SIGTERM while a box shown at the start waited for its answer was
    ignored, and the session was never saved."""
    program = context.program()
    os.makedirs(os.path.dirname(program.favorites_path()), exist_ok=True)
    with open(program.favorites_path(), "w", encoding="utf-8") as favorites:
        favorites.write("this is no favourites file")
    environment = dict(context.desktop.environment(), XDG_CONFIG_HOME=program.config, XDG_RUNTIME_DIR=program.runtime)
    process = subprocess.Popen([context.arguments.program], cwd=os.path.dirname(context.arguments.program),
                               env=environment, stderr=subprocess.DEVNULL)
    try:
        wait_for(lambda: context.desktop.find_window("Warning"), 30, "the box about the favourites")
        process.send_signal(signal.SIGTERM)
        assert process.wait(timeout=20) == 0
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    assert os.path.exists(program.settings_path()), "the session was not saved"
    with open(program.favorites_path() + ".unreadable", encoding="utf-8") as kept:
        assert kept.read() == "this is no favourites file"


def second_start_overwrote_the_first(context):
    """Two programs on one configuration folder each saved at close, the last
    undoing the other's favourites."""
    first = context.program().start()
    second = Program(context.desktop, context.arguments.program, config=first.config)
    second.runtime = first.runtime
    environment = dict(context.desktop.environment(), XDG_CONFIG_HOME=first.config, XDG_RUNTIME_DIR=first.runtime)
    status = subprocess.run([context.arguments.program], cwd=os.path.dirname(context.arguments.program),
                            env=environment, timeout=20).returncode
    assert status == 0, status
    assert first.alive()
    assert not os.path.exists(first.settings_path()), "the second start wrote a file"
    assert first.close() == 0
    assert os.path.exists(first.settings_path())


def huge_stored_size_froze(context):
    """A stored size of 100000 x 100000 froze the program, which then ignored
    the close request and saved nothing."""
    program = context.program()
    write_settings(program, (20, 30, 100000, 100000))
    program.start()
    assert program.close() == 0
    main, channels = program.stored_rectangles()
    assert main[2] <= SCREEN[0] and main[3] <= SCREEN[1], main
    assert channels[2] <= SCREEN[0] and channels[3] <= SCREEN[1], channels


def start_printed_noise(context):
    """Every start printed "Cannot load libcuda.so.1"."""
    program = context.program().start()
    assert program.close() == 0
    assert program.printed() == "", program.printed()


def playing_printed_noise(context):
    """On a machine without a PipeWire daemon, and with XDG_RUNTIME_DIR unset
    (as under xvfb-run as root), a start and a play printed warnings of the
    sound library and of Qt."""
    program = context.program()
    program.extra_environment = {"XDG_RUNTIME_DIR": None}
    program.start()
    program.play_first_music_channel()
    assert program.close() == 0
    assert program.printed() == "", program.printed()


def screen_saver_blanked_the_picture(context):
    """While a channel played, the X server's idle time kept growing and no
    inhibit request was made: the screen saver blanked the picture."""
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        return "needs a session bus"
    service, printed = start_ready_process([sys.executable, context.arguments.screen_saver],
                                           "the screen-saver service")
    try:
        program = context.program().start()
        program.play_first_music_channel()
        calls = [printed.next(10, "the inhibit request").split()]
        assert calls[0][:1] == ["INHIBIT"], calls
        # No input meanwhile: only the program keeps the X server's timer back,
        # every five seconds.
        time.sleep(7)
        idle = context.desktop.root.screensaver_query_info().idle
        assert idle < 5500, f"idle for {idle} ms while playing"
        context.desktop.focus(program.main)
        context.desktop.keys("space")  # stop
        calls.append(printed.next(10, "the release").split())
        assert calls[1] == ["UNINHIBIT", calls[0][1]], calls
        assert program.close() == 0
    finally:
        end_processes([service])


def language_switch_from_the_menu_crashed(context):
    """View -> Language... chosen from the real menu freed the menus while
    their action was still running; the switch must leave the program playing
    and every window in the new language."""
    program = context.program().start()
    program.play_first_music_channel()
    choose_first_language_pack(context, program)
    time.sleep(1)
    assert program.alive(), "the program ended"
    assert program.picture_moves(), "the picture no longer moves"
    assert program.close() == 0
    assert ElementTree.parse(program.settings_path()).getroot().find("Language").attrib["name"] == "Deutsch"


def idle_program_loaded_opengl(context):
    """The OpenGL context existed from the start: an idle program carried the
    software driver and its compiler, some 50 MB, before anything played."""
    def opengl_driver_loaded(program):
        with open(f"/proc/{program.process.pid}/maps") as maps:
            return any(name in line for line in maps for name in ("_dri.so", "libLLVM", "libgallium"))

    program = context.program().start()
    time.sleep(1)
    assert not opengl_driver_loaded(program), "the idle program loaded the OpenGL driver"
    program.play_first_music_channel()
    assert opengl_driver_loaded(program), "a playing channel without the OpenGL driver: the check sees nothing"
    assert program.close() == 0


def finding_a_channel_meant_browsing_the_tree(context):
    """To change the channel the user had to find the channel window, open a
    folder and double-click; now a typed letter finds it, and Page Down goes on."""
    program = context.program().start()
    context.desktop.focus(program.main)
    context.desktop.keys("s")
    search = wait_for(lambda: context.desktop.find_window("Find a channel"), 10, "the search window")
    assert context.desktop.transient_for(search) == program.main.id
    context.desktop.xdotool("type", "--delay", "60", "port")
    context.desktop.keys("Down", "Return")
    wait_for(lambda: (program.main.get_wm_name() or "") == "Vantelo - SportsGrid", 10, "the second result playing")
    wait_for(lambda: context.desktop.find_window("Find a channel") is None, 10, "the search window to close")
    context.desktop.focus(program.main)
    context.desktop.keys("Next")
    wait_for(lambda: (program.main.get_wm_name() or "") not in ("", "Vantelo - SportsGrid"), 10, "the next channel")
    assert program.close() == 0


def media_controls_did_not_see_the_program(context):
    """The desktop's media widget, its media keys and playerctl did not see the
    program: nothing on the session bus said what played, nor drove it."""
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        return "needs a session bus"
    import dbus  # Debian's python3-dbus, present where a session bus is
    bus = dbus.SessionBus()
    monitor = subprocess.Popen(["dbus-monitor", "--session",
                                "type='signal',path='/org/mpris/MediaPlayer2',member='PropertiesChanged'"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        program = context.program().start()
        properties = media_player_properties(bus)
        remote = bus.get_object(MEDIA_PLAYER, "/org/mpris/MediaPlayer2")
        player = dbus.Interface(remote, PLAYER_INTERFACE)

        def get(prop):
            return properties.Get(PLAYER_INTERFACE, prop)

        assert properties.Get("org.mpris.MediaPlayer2", "Identity") == "Vantelo"
        assert properties.Get("org.mpris.MediaPlayer2", "CanQuit")
        assert get("PlaybackStatus") == "Stopped" and not get("CanGoNext")

        program.play_first_music_channel()
        first = title(program)
        wait_for(lambda: get("Metadata").get("xesam:title") == first, 10, "the channel's name in the metadata")
        metadata = get("Metadata")
        assert get("PlaybackStatus") == "Playing" and get("CanGoNext") and get("CanGoPrevious")
        assert str(metadata["mpris:trackid"]).startswith("/org/vantelo/channel/"), metadata
        assert metadata["vantelo:description"], metadata
        art = str(metadata["mpris:artUrl"])
        assert art.startswith("file://") and "/Vantelo/" in art, art
        with open(art[len("file://"):], "rb") as picture:
            header = picture.read(24)
        assert header[:8] == b"\x89PNG\r\n\x1a\n", art
        # Drawn large from the picture's source, not a row's 16 pixels scaled up.
        assert (int.from_bytes(header[16:20], "big"), int.from_bytes(header[20:24], "big")) == (256, 256), art

        # As a desktop's media widget sees it, through playerctl.
        def playerctl(*arguments):
            return subprocess.run(["playerctl", "-p", "vantelo", *arguments], capture_output=True, text=True,
                                  timeout=10, check=True).stdout.strip()

        assert playerctl("metadata", "xesam:title") == first
        assert playerctl("status") == "Playing"

        # Next changes the channel, its title and the metadata; Previous comes back.
        playerctl("next")
        wait_for(lambda: title(program) not in ("", first), 10, "the next channel's title")
        second = title(program)
        wait_for(lambda: get("Metadata").get("xesam:title") == second, 10, "the next channel in the metadata")
        assert get("Metadata")["mpris:trackid"] != metadata["mpris:trackid"]
        wait_for(lambda: program.picture_moves(), 30, "the next channel's picture")

        assert playerctl("metadata", "xesam:title") == second
        player.PlayPause()
        wait_for(lambda: get("PlaybackStatus") == "Paused", 10, "Paused")
        player.PlayPause()
        wait_for(lambda: get("PlaybackStatus") == "Playing", 10, "Playing again")
        player.Previous()
        wait_for(lambda: title(program) == first, 10, "the first channel again")

        properties.Set(PLAYER_INTERFACE, "Volume", dbus.Double(0.3))
        wait_for(lambda: abs(float(get("Volume")) - 0.3) < 0.005, 10, "the volume")

        # Quit is a close: the files are written and the program ends.
        dbus.Interface(remote, "org.mpris.MediaPlayer2").Quit()
        assert program.process.wait(timeout=20) == 0
        assert setting(program, "VolumeSound") == 30
        assert os.path.exists(program.favorites_path())
        assert not bus.name_has_owner(MEDIA_PLAYER)
    finally:
        monitor.terminate()
        signals, _ = monitor.communicate(timeout=10)
    for changed in ("PlaybackStatus", "Metadata", "Volume", "CanGoNext"):
        assert f'string "{changed}"' in signals, f"no PropertiesChanged for {changed}"


def media_widget_kept_the_old_languages_description(context):
    """After a switch of the language the desktop's media widget went on
    showing the playing channel's description in the language before."""
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        return "needs a session bus"
    import dbus  # Debian's python3-dbus, present where a session bus is
    program = context.program().start()
    properties = media_player_properties(dbus.SessionBus())

    def description():
        return str(properties.Get(PLAYER_INTERFACE, "Metadata").get("vantelo:description", ""))

    program.play_first_music_channel()
    english = channel_description(context, "English", title(program))
    wait_for(lambda: description() == english, 10, "the English description on the bus")
    german = channel_description(context, "Deutsch", title(program))
    assert german != english, german
    choose_first_language_pack(context, program)
    wait_for(lambda: description() == german, 10, "the German description on the bus")
    assert program.close() == 0


def stop_left_the_last_frame(context):
    """Space stopped the channel, but its last frame stayed on the screen,
    frozen, as if it still played."""
    program = context.program().start()
    program.play_first_music_channel()
    context.desktop.focus(program.main)
    context.desktop.keys("space")
    wait_for(lambda: context.desktop.distinct_colours(program.picture_rect()) == 1, 10, "a plain picture")
    assert set(context.desktop.pixels(program.picture_rect())[:3]) == {0}, "the stopped picture is not black"
    assert program.close() == 0


def last_channel_comes_back_with_play(context):
    """The channel of the last run is played by P, or by the media-player
    interface's Play, before anything else has played; the start plays nothing."""
    first = context.program().start()
    first.play_first_music_channel()
    played = title(first)
    assert first.close() == 0

    again = Program(context.desktop, context.arguments.program, config=first.config)
    context.programs.append(again)
    again.start()
    time.sleep(2)
    assert title(again) == "", "the start played something"
    if os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        import dbus  # Debian's python3-dbus, present where a session bus is
        properties = media_player_properties(dbus.SessionBus())
        assert properties.Get(PLAYER_INTERFACE, "CanPlay"), "nothing to play for the media widget"
        assert not properties.Get(PLAYER_INTERFACE, "CanPause")
    context.desktop.focus(again.main)
    context.desktop.keys("p")
    wait_for(lambda: title(again) == played, 10, "the last channel's title")
    wait_for(lambda: again.picture_moves(), 30, "the last channel's picture")
    assert again.close() == 0


def stream_information_shows_the_stream(context):
    """I puts the stream's information over the picture and takes it away."""
    program = context.program().start()
    program.play_first_music_channel()
    context.desktop.focus(program.main)
    context.desktop.keys("i")
    panel = wait_for(lambda: context.desktop.find_window("Stream information"), 10, "the stream information")
    x, y, width, height = context.desktop.client_rect(panel)
    main_x, main_y, main_width, _ = context.desktop.client_rect(program.main)
    assert main_x < x and x + width < main_x + main_width and main_y < y, "not over the picture"
    assert context.desktop.distinct_colours((x, y, width, height)) > 2, "an empty box"
    shots = os.environ.get("VANTELO_SCREENSHOTS")
    if shots:
        context.desktop.screenshot(os.path.join(shots, "stream-information.png"),
                                   context.desktop.client_rect(program.main))
    context.desktop.keys("i")
    wait_for(lambda: not context.desktop.find_window("Stream information"), 10, "the information gone")
    assert program.close() == 0


def lines_until_quiet(lines, seconds):
    """The lines printed within the next seconds."""
    start = len(lines.seen)
    try:
        lines.wait(lambda line: False, seconds)
    except TimeoutError:
        pass
    return lines.seen[start:]


def selected_channel_waited_for_its_stream(context):
    """A channel selected in the tree was opened only once it was chosen, so
    every change waited for the stream. Now the channel selected beside the
    one playing is opened ahead, hidden and silent: chosen, it shows without
    its stream being asked for again, and the title, the media widget and the
    screen saver follow it as after any play."""
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        return "needs a session bus"
    import dbus  # Debian's python3-dbus, present where a session bus is
    saver, printed = start_ready_process([sys.executable, context.arguments.screen_saver],
                                         "the screen-saver service")
    server, requests, port = own_stream_server(context)
    folder = tempfile.mkdtemp(prefix="vantelo-selected-")
    try:
        program = context.program().start([write_playlist(folder, port)])
        program.choose_channel("End", "Up", "Right", "Down")
        wait_for_title(program, "Harbour News")
        wait_for(lambda: program.picture_moves(), 30, "the first channel's moving picture")
        assert printed.next(10, "the inhibit request").split()[:1] == ["INHIBIT"]

        # Hill Weather selected (the last row shown is Music, the one above it
        # News' second channel): its stream is asked for while it is only selected.
        x, y, width, height = context.desktop.client_rect(program.channels)
        context.desktop.click(x + 60, y + 25 + 8)
        context.desktop.keys("End", "Up")
        wait_for_request(requests, "/stream.ts", "the selected channel's stream, asked for ahead")
        lines_until_quiet(requests, 2)
        context.desktop.click(x + width - 8, y + height - 17)  # the play button
        wait_for_title(program, "Hill Weather")
        wait_for(lambda: program.picture_moves(), 30, "the chosen channel's moving picture")
        after = lines_until_quiet(requests, 2)
        assert "REQUEST /stream.ts" not in after, after
        properties = media_player_properties(dbus.SessionBus())
        metadata = properties.Get(PLAYER_INTERFACE, "Metadata")
        assert metadata.get("xesam:title") == "Hill Weather", metadata
        assert properties.Get(PLAYER_INTERFACE, "PlaybackStatus") == "Playing"
        # Still inhibited: the change of channel neither released nor asked again.
        assert lines_until_quiet(printed, 1) == []
        assert program.close() == 0
    finally:
        end_processes([saver, server])
        shutil.rmtree(folder, ignore_errors=True)


def own_playlist_could_not_be_opened(context):
    """The user's own M3U playlist could not be opened at all; now it joins
    the tree under My channels, its channels play and zap within their
    folder, it is there again at the next start, and Delete removes it after
    one question, whose default answer keeps it."""
    server, requests, port = own_stream_server(context)
    folder = tempfile.mkdtemp(prefix="vantelo-own-playlist-")
    try:
        playlist = write_playlist(folder, port)
        source = "file://" + playlist
        program = context.program().start([playlist])
        wait_for(lambda: kept_playlists(program) == [(source, PLAYLIST_TITLE)], 10, "the playlist in Playlists.xml")
        assert len(kept_copies(program)) == 1, kept_copies(program)

        # Opened, the playlist's folder is open and selected: the last row
        # shown is its second group, the one before it News.
        program.choose_channel("End", "Up", "Right", "Down")
        wait_for_title(program, "Harbour News")
        wait_for_request(requests, "/master.m3u8", "the first channel's stream")
        wait_for(lambda: program.picture_moves(), 30, "the first channel's moving picture")

        context.desktop.focus(program.main)
        context.desktop.keys("Next")
        wait_for_title(program, "Hill Weather")
        wait_for_request(requests, "/stream.ts", "the second channel's stream")
        wait_for(lambda: program.picture_moves(), 30, "the second channel's moving picture")
        # The last of News goes round to its first, not on to Music.
        context.desktop.keys("Next")
        wait_for_title(program, "Harbour News")
        context.desktop.keys("Prior")
        wait_for_title(program, "Hill Weather")
        assert program.close() == 0

        # The next start, without the playlist named, finds it in the tree:
        # My channels, the playlist, News, its first channel.
        program.start()
        assert kept_playlists(program) == [(source, PLAYLIST_TITLE)], kept_playlists(program)
        program.choose_channel("End", "Right", "Down", "Right", "Down", "Right", "Down")
        wait_for_title(program, "Harbour News")
        wait_for(lambda: program.picture_moves(), 30, "the kept playlist's channel playing")

        # Its folder selected (Music is the last row shown, its parent the
        # playlist), Delete asks; Return takes the default answer, No.
        x, y, _, _ = context.desktop.client_rect(program.channels)
        context.desktop.click(x + 60, y + 25 + 8)
        context.desktop.keys("End", "Left", "Delete")
        box = wait_for(lambda: context.desktop.find_window("Remove playlist"), 10, "the question")
        context.desktop.focus(box)
        context.desktop.keys("Return")
        wait_for(lambda: context.desktop.find_window("Remove playlist") is None, 10, "the question answered")
        assert kept_playlists(program) == [(source, PLAYLIST_TITLE)], "removed without a yes"
        assert len(kept_copies(program)) == 1, kept_copies(program)

        context.desktop.focus(program.channels)
        context.desktop.keys("Delete")
        box = wait_for(lambda: context.desktop.find_window("Remove playlist"), 10, "the question again")
        context.desktop.focus(box)
        context.desktop.keys("y")
        wait_for(lambda: os.path.exists(playlists_path(program)) and kept_playlists(program) == [], 10,
                 "Playlists.xml without the playlist")
        assert kept_copies(program) == [], kept_copies(program)
        assert os.path.exists(playlist), "the user's file was deleted"
        # The channel playing belonged to the removed playlist: zapping on
        # from it finds no folder to go round in.
        assert program.alive(), "the program ended"
        context.desktop.focus(program.main)
        context.desktop.keys("Next", "Prior")
        assert program.close() == 0
        assert kept_playlists(program) == []
    finally:
        end_processes([server])
        shutil.rmtree(folder, ignore_errors=True)


def second_start_with_a_playlist(context):
    """A playlist opened from a file manager or a shell while the program
    runs: the second start hands it over and ends, and the running program
    opens it and shows it in its channel window; opened again, it is still
    one playlist."""
    server, requests, port = own_stream_server(context)
    folder = tempfile.mkdtemp(prefix="vantelo-own-playlist-")
    try:
        playlist = write_playlist(folder, port)
        source = "file://" + playlist
        program = context.program().start()
        hide_channel_window(context, program)

        # Named relative to the folder the user is in.
        assert start_again(context, program, os.path.basename(playlist), folder=folder) == 0
        wait_for(lambda: kept_playlists(program) == [(source, PLAYLIST_TITLE)], 10, "the playlist in Playlists.xml")
        wait_for(lambda: context.desktop.viewable(program.channels), 10, "the channel window shown")
        program.choose_channel("End", "Up", "Right", "Down")
        wait_for_title(program, "Harbour News")
        wait_for_request(requests, "/master.m3u8", "the channel's stream")
        wait_for(lambda: program.picture_moves(), 30, "the channel's moving picture")

        hide_channel_window(context, program)
        assert start_again(context, program, playlist) == 0
        wait_for(lambda: context.desktop.viewable(program.channels), 10, "the channel window shown again")
        assert kept_playlists(program) == [(source, PLAYLIST_TITLE)], kept_playlists(program)
        assert program.alive(), "the program ended"
        assert program.close() == 0
    finally:
        end_processes([server])
        shutil.rmtree(folder, ignore_errors=True)


def open_uri_from_the_desktop(context):
    """The desktop's media controls hand the program a file or an address
    through OpenUri: a stream plays at once, unnamed and not kept; a playlist
    joins My channels; any other scheme is refused and changes nothing."""
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        return "needs a session bus"
    import dbus  # Debian's python3-dbus, present where a session bus is
    server, requests, port = own_stream_server(context)
    folder = tempfile.mkdtemp(prefix="vantelo-own-playlist-")
    try:
        # A file manager hands over the address of a file, spaces encoded.
        os.mkdir(os.path.join(folder, "My lists"))
        playlist = write_playlist(os.path.join(folder, "My lists"), port, "Harbour news.m3u", titled=False)
        source = pathlib.Path(playlist).as_uri()
        assert "%20" in source, source
        bus = dbus.SessionBus()
        program = context.program().start()
        media_player_properties(bus)
        player = dbus.Interface(bus.get_object(MEDIA_PLAYER, "/org/mpris/MediaPlayer2"), PLAYER_INTERFACE)

        player.OpenUri(f"http://127.0.0.1:{port}/stream.ts")
        wait_for_title(program, "stream.ts")
        wait_for_request(requests, "/stream.ts", "the stream")
        wait_for(lambda: program.picture_moves(), 30, "the stream's moving picture")

        try:
            player.OpenUri("ftp://x")
            raise AssertionError("an ftp address was taken")
        except dbus.exceptions.DBusException as error:
            assert error.get_dbus_name() == "org.freedesktop.DBus.Error.NotSupported", error.get_dbus_name()

        hide_channel_window(context, program)
        player.OpenUri(source)
        wait_for(lambda: kept_playlists(program), 10, "the playlist in Playlists.xml")
        wait_for(lambda: context.desktop.viewable(program.channels), 10, "the channel window shown")
        # Neither the stream nor the refused address was kept, and the
        # refusal left no box behind; the stream plays on.
        assert kept_playlists(program) == [(source, "Harbour news.m3u")], kept_playlists(program)
        assert context.desktop.find_window("Open playlist") is None, "a box about the refused address"
        assert title(program) == "stream.ts", title(program)
        assert program.picture_moves(), "the stream stopped"

        program.choose_channel("End", "Up", "Right", "Down")
        wait_for_title(program, "Harbour News")
        wait_for(lambda: program.picture_moves(), 30, "the playlist's channel's moving picture")
        assert program.close() == 0
    finally:
        end_processes([server])
        shutil.rmtree(folder, ignore_errors=True)


def playlist_at_an_address_outlives_its_server(context):
    """A playlist given by its http address is fetched, kept with a copy of
    it, and its channels play, each asking as its lines say: the referrer and
    user agent of its #EXTVLCOPT lines for one, the program's own for the
    other. At the next start, with the server gone, the playlist's channels
    are still there from the copy and play once the server is back."""
    server, lines, port = None, None, None
    folder = tempfile.mkdtemp(prefix="vantelo-address-playlist-")
    root = os.path.join(context.arguments.streams, "long")
    try:
        server, lines, port = playlist_server(context, root, folder)
        served = (f"#EXTM3U\n#PLAYLIST:{ADDRESS_PLAYLIST_TITLE}\n"
                  f'#EXTINF:-1 group-title="Harbour",Ferry Live\n'
                  f"#EXTVLCOPT:http-referrer={REQUIRED_REFERRER}\n"
                  f"#EXTVLCOPT:http-user-agent={CASE_AGENT}\n"
                  f"http://127.0.0.1:{port}/referrer-required/master.m3u8\n"
                  f'#EXTINF:-1 group-title="Harbour",Dock Weather\n'
                  f"http://127.0.0.1:{port}/stream.ts\n").encode()
        with open(os.path.join(folder, "port.m3u"), "wb") as playlist:
            playlist.write(served)
        source = f"http://127.0.0.1:{port}/playlists/port.m3u"

        program = context.program().start([source])
        wait_for(lambda: kept_playlists(program) == [(source, ADDRESS_PLAYLIST_TITLE)], 30,
                 "the playlist in Playlists.xml")
        wait_for(lambda: kept_copies(program), 10, "the playlist's copy")
        assert copy_of(program) == served, copy_of(program)

        # Opened, the playlist's folder is open and selected, its one group the last row.
        program.choose_channel("End", "Right", "Down")
        wait_for_title(program, "Ferry Live")
        wait_for_headers(lines, lambda headers: headers["path"].startswith("/referrer-required/hls/segment"),
                         "a segment of the channel behind the referrer")
        wait_for(lambda: program.picture_moves(), 30, "the moving picture of the channel behind the referrer")

        # Zapped on, the next channel asks as the program does: nothing of
        # the first channel's headers stays behind.
        context.desktop.focus(program.main)
        context.desktop.keys("Next")
        wait_for_title(program, "Dock Weather")
        wait_for_headers(lines, lambda headers: headers["path"] == "/stream.ts", "the plain channel's stream")
        wait_for(lambda: program.picture_moves(), 30, "the plain channel's moving picture")
        assert program.close() == 0

        requests = all_headers(server, lines)
        server = None
        fetches = [headers for headers in requests if headers["path"] == "/playlists/port.m3u"]
        assert fetches, requests
        for headers in fetches:
            assert headers["user-agent"].startswith(OWN_AGENT) and headers["referer"] is None, headers
        behind = [headers for headers in requests if headers["path"].startswith("/referrer-required/")]
        assert {"/referrer-required/master.m3u8", "/referrer-required/hls/index.m3u8"} <= \
            {headers["path"] for headers in behind}, behind
        assert any(headers["path"].endswith(".ts") for headers in behind), behind
        for headers in behind:
            assert headers["referer"] == REQUIRED_REFERRER and headers["user-agent"] == CASE_AGENT, headers
        plain = [headers for headers in requests if headers["path"] == "/stream.ts"]
        assert plain, requests
        for headers in plain:
            assert headers["user-agent"].startswith(OWN_AGENT) and headers["referer"] is None, headers

        # The server is down at the next start: the copy stands in. The
        # tree is as before: My channels, the playlist, its group, its first channel.
        kept = kept_playlists(program)
        program.start()
        time.sleep(2)
        assert program.alive(), "the program ended"
        assert kept_playlists(program) == kept, kept_playlists(program)
        program.choose_channel("End", "Right", "Down", "Right", "Down", "Right", "Down")
        wait_for_title(program, "Ferry Live")

        # Back at its address, the server plays the copy's channels, the
        # referrer and user agent read from the copy.
        server, lines, _ = playlist_server(context, root, folder, port)
        context.desktop.focus(program.main)
        context.desktop.keys("Next")
        wait_for_title(program, "Dock Weather")
        wait_for(lambda: program.picture_moves(), 30, "the plain channel's moving picture from the copy")
        context.desktop.keys("Prior")
        wait_for_title(program, "Ferry Live")
        headers = wait_for_headers(lines, lambda headers: headers["path"].startswith("/referrer-required/hls/segment"),
                                   "a segment of the channel behind the referrer, from the copy")
        assert headers["referer"] == REQUIRED_REFERRER and headers["user-agent"] == CASE_AGENT, headers
        wait_for(lambda: program.picture_moves(), 30, "the moving picture of the channel behind the referrer")
        assert program.close() == 0
        assert kept_playlists(program) == kept, kept_playlists(program)
        assert copy_of(program) == served, "the copy changed while the server was down"

        # Changed at its address, the playlist is read again at the next
        # start, and the copy follows.
        renewed = served + (f'#EXTINF:-1 group-title="Harbour",Quay Radio\n'
                            f"http://127.0.0.1:{port}/hls/index.m3u8\n").encode()
        with open(os.path.join(folder, "port.m3u"), "wb") as playlist:
            playlist.write(renewed)
        program.start()
        wait_for_headers(lines, lambda headers: headers["path"] == "/playlists/port.m3u", "the playlist read again")
        wait_for(lambda: copy_of(program) == renewed, 10, "the renewed copy")
        # The new channel is the group's last, the tree's last row.
        program.choose_channel("End", "Right", "Down", "Right", "Down", "Right", "End")
        wait_for_title(program, "Quay Radio")
        wait_for(lambda: program.picture_moves(), 30, "the new channel's moving picture")
        assert program.close() == 0
        assert kept_playlists(program) == kept, kept_playlists(program)
    finally:
        if server:
            end_processes([server])
        shutil.rmtree(folder, ignore_errors=True)


def playlist_address_answering_with_no_playlist(context):
    """A playlist address whose server answers with something no playlist
    is: endless, a small body that inflates without end, redirects for ever,
    or nothing there. A box says why, nothing is kept, and the program's
    memory stays within its bound for the playlist."""
    server, _, port = playlist_server(context, context.arguments.streams)
    try:
        program = context.program().start()
        bounded = 100 * 1024  # KiB: the playlist's bound, 32 MiB, and what reading it takes
        # The sanitizers' allocator holds freed memory back for a while (it
        # measured 164 MiB there, 60 MiB in the plain build): three times the
        # bound there, still far below what an unbounded read takes.
        if "ASAN_OPTIONS" in os.environ:
            bounded *= 3
        for path in ("/hostile/endless.m3u8", "/hostile/gzip-bomb.m3u8", "/hostile/redirect-loop.m3u8",
                     "/missing.m3u8"):
            address = f"http://127.0.0.1:{port}{path}"
            peak_known = forget_memory_peak(program.process)
            before = memory_kib(program.process, "VmRSS")
            assert start_again(context, program, address) == 0, path
            # The box's text is not to be read from outside on X (Qt copies
            # it only on Windows): its title and what the program kept tell.
            box = wait_for(lambda: context.desktop.find_window("Open playlist"), 40, f"the box about {path}")
            growth = memory_kib(program.process, "VmHWM" if peak_known else "VmRSS") - before
            assert growth < bounded, f"{path}: {growth} KiB more resident memory"
            context.desktop.focus(box)
            context.desktop.keys("Return")
            wait_for(lambda: context.desktop.find_window("Open playlist") is None, 10, f"the box about {path} closed")
            assert not os.path.exists(playlists_path(program)), path
            assert kept_copies(program) == [], (path, kept_copies(program))
            assert program.alive(), f"the program ended after {path}"
        assert program.close() == 0
        assert kept_playlists(program) == [], kept_playlists(program)
    finally:
        end_processes([server])


def dead_channel_stayed_dead(context):
    """A catalogue channel whose address stopped answering stayed grey for
    good. Now the check looks it up in the public channel database: the
    first of its other streams there that answers plays, asked with the
    referrer and user agent the database names, and is kept for the next
    start. A channel withdrawn by its owner gets no other address."""
    server, lines, port = None, None, None
    api = tempfile.mkdtemp(prefix="vantelo-public-lists-")
    try:
        server, lines, port = playlist_server(context, os.path.join(context.arguments.streams, "long"), api=api)
        base = f"http://127.0.0.1:{port}"
        alternative = f"{base}/referrer-required/stream.ts"
        with open(os.path.join(api, "streams.json"), "w", encoding="utf-8") as f:
            json.dump([{"channel": "ABCNews.au", "url": f"{base}/status/404", "quality": "1080p"},
                       {"channel": "ABCNews.au", "url": alternative, "http_referrer": REQUIRED_REFERRER,
                        "user_agent": CASE_AGENT, "feed": None},
                       {"channel": "ABCNewsLive.us", "url": f"{base}/slow/stream.ts"}], f)
        with open(os.path.join(api, "blocklist.json"), "w", encoding="utf-8") as f:
            json.dump([{"channel": "ABCNewsLive.us", "ref": "https://owner.test/"}], f)
        program = Program(context.desktop, context.arguments.program,
                          environment={"VANTELO_CATALOGUE_SOURCE": f"{base}/api/streams.json",
                                       "VANTELO_CATALOGUE_BLOCKLIST": f"{base}/api/blocklist.json",
                                       "VANTELO_NO_CATALOGUE_CHECK": None})
        context.programs.append(program)
        program.start()
        found_path = os.path.join(program.config, "Vantelo", "FoundAddresses.xml")

        def kept():
            try:
                with open(found_path, encoding="utf-8") as f:
                    return f.read()
            except OSError:
                return ""
        wait_for(lambda: alternative in kept(), 90, "the address found, kept")
        assert "/slow/" not in kept(), kept()

        context.desktop.focus(program.main)
        context.desktop.keys("s")
        wait_for(lambda: context.desktop.find_window("Find a channel"), 10, "the search window")
        # The letter that opened the search is its first; this name has none.
        context.desktop.keys("BackSpace")
        context.desktop.xdotool("type", "--delay", "60", "ABC News Aus")
        context.desktop.keys("Return")
        wait_for_title(program, "ABC News Australia")
        wait_for_headers(lines, lambda headers: headers["path"] == "/referrer-required/stream.ts"
                         and headers["user-agent"] == CASE_AGENT, "the engine asking for the address found")
        wait_for(lambda: program.picture_moves(), 30, "the moving picture of the address found")
        assert program.close() == 0

        requests = all_headers(server, lines)
        server = None
        lists = [headers for headers in requests if headers["path"].startswith("/api/")]
        assert sorted(headers["path"] for headers in lists) == ["/api/blocklist.json", "/api/streams.json"], lists
        for headers in lists:
            assert headers["user-agent"].startswith(OWN_AGENT) and headers["referer"] is None, headers
        behind = [headers for headers in requests if headers["path"] == "/referrer-required/stream.ts"]
        assert len(behind) >= 2, requests  # the check's, then the engine's
        for headers in behind:
            assert headers["referer"] == REQUIRED_REFERRER and headers["user-agent"] == CASE_AGENT, headers
        assert not [headers for headers in requests if headers["path"].startswith("/slow/")], requests
    finally:
        if server:
            end_processes([server])


CASES = [idle_program_loaded_opengl, language_switch_from_the_menu_crashed, always_on_top_lost_the_picture,
         rectangles_drifted_by_the_frame, channel_window_was_not_owned, channel_window_fell_behind_the_main_window,
         signals_lost_the_changes, signal_during_the_start_up_box_was_ignored, second_start_overwrote_the_first, huge_stored_size_froze, start_printed_noise, playing_printed_noise,
         screen_saver_blanked_the_picture, finding_a_channel_meant_browsing_the_tree,
         media_controls_did_not_see_the_program, media_widget_kept_the_old_languages_description,
         stop_left_the_last_frame, last_channel_comes_back_with_play, stream_information_shows_the_stream,
         own_playlist_could_not_be_opened, second_start_with_a_playlist, open_uri_from_the_desktop,
         playlist_at_an_address_outlives_its_server, playlist_address_answering_with_no_playlist,
         dead_channel_stayed_dead, selected_channel_waited_for_its_stream]


class Context:
    def __init__(self, desktop, arguments):
        self.desktop = desktop
        self.arguments = arguments
        self.window_manager = arguments.window_manager
        self.programs = []

    def program(self):
        program = Program(self.desktop, self.arguments.program)
        self.programs.append(program)
        return program

    def clean_up(self):
        for program in self.programs:
            program.remove()
        self.programs = []


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--streams", required=True)
    parser.add_argument("--server", required=True)
    parser.add_argument("--screen-saver", required=True)
    parser.add_argument("--window-manager", action="store_true")
    parser.add_argument("--only", nargs="*")
    arguments = parser.parse_args()
    cases = [case for case in CASES if not arguments.only or case.__name__ in arguments.only]
    desktop = Desktop(window_manager=arguments.window_manager)
    server = None
    failures = 0
    try:
        # The minute-long stream under the usual name: a case watches a channel
        # play for longer than the short one lasts.
        server, _ = start_stream_server(arguments.server, os.path.join(arguments.streams, "long"))
        for case in cases:
            context = Context(desktop, arguments)
            started = time.monotonic()
            try:
                skipped = case(context)
                outcome = f"skipped ({skipped})" if skipped else "passed"
            except Exception as error:  # report every case, then fail
                failures += 1
                outcome = f"FAILED: {type(error).__name__}: {error}"
            finally:
                context.clean_up()
            print(f"{case.__name__}: {outcome} ({time.monotonic() - started:.1f} s)", flush=True)
    finally:
        if server:
            end_processes([server])
        desktop.close()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
