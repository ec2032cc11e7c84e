// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QWidget>

#include "player/player_control.h"
#include "player/player_transport.h"

namespace vantelo::test {

// A player that only writes down what it was asked to do, as one line per
// call ("SetVolume 37"), so that tests can compare whole sequences, and keeps
// the texts it was given last.
class RecordingPlayer final : public QWidget, public PlayerControl, public PlayerTransport {
public:
    explicit RecordingPlayer(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("player")); }

    QWidget* widget() override { return this; }
    void SetEnableContextMenu(bool enabled) override { Record(QStringLiteral("SetEnableContextMenu"), enabled); }
    void SetMute(bool muted) override
    {
        m_muted = muted;
        Record(QStringLiteral("SetMute"), muted);
    }
    void SetVolume(int volume) override
    {
        m_volume = volume;
        calls << QStringLiteral("SetVolume %1").arg(volume);
        Changed();
    }
    void SetUiMode(const QString& mode) override { calls << QStringLiteral("SetUiMode ") + mode; }
    void SetStretchToFit(bool stretch) override { Record(QStringLiteral("SetStretchToFit"), stretch); }
    void SetFullScreen(bool fullScreen) override { Record(QStringLiteral("SetFullScreen"), fullScreen); }
    void Stop() override { calls << QStringLiteral("Stop"); }
    void SetUrl(const QString& url) override { SetUrlWithHeaders(url, {}); }
    // "SetUrl <url>", and "SetUrl <url> referrer=<r> user-agent=<u>" when a
    // header is given.
    void SetUrlWithHeaders(const QString& url, const StreamRequestHeaders& headers) override
    {
        calls << QStringLiteral("SetUrl ") + WithHeaders(url, headers);
        m_hasUrl = true;
    }
    void Close() override { calls << QStringLiteral("Close"); }
    bool GetMute() const override { return m_muted; }
    int GetVolume() const override { return m_volume; }
    bool IsOpening() const override { return opening; }
    // Kept, not written down: the order of the other calls is what tests compare.
    void SetTexts(const NamedTexts& given) override { texts = given; }

    // As the real player: play wanted before any channel asks for one.
    void SetPaused(bool paused) override
    {
        Record(QStringLiteral("SetPaused"), paused);
        if (!paused)
            AskToStart();
    }
    void TogglePaused() override
    {
        calls << QStringLiteral("TogglePaused");
        AskToStart();
    }
    const StreamStatus& status() const override { return m_status; }
    void ShowBarInFullScreen(bool shown) override { barInFullScreen = shown; }
    void SetChangeListener(std::function<void()> listener) override { m_listener = std::move(listener); }
    // Kept apart from the calls: selections come and go around them.
    void PrepareUrl(const QString& url) override { PrepareUrlWithHeaders(url, {}); }
    // Written as SetUrl writes its address.
    void PrepareUrlWithHeaders(const QString& url, const StreamRequestHeaders& headers) override
    {
        prepared << WithHeaders(url, headers);
    }
    void SetStartRequest(std::function<void()> request) override { m_startRequest = std::move(request); }
    StreamDetails streamDetails() const override { return details; }
    std::vector<AudioTrack> audioTracks() const override { return tracks; }
    void SelectAudioTrack(int id) override
    {
        calls << QStringLiteral("SelectAudioTrack %1").arg(id);
        for (AudioTrack& track : tracks)
            track.selected = track.id == id;
    }

    // What a real player would come to say about its stream.
    void ReportStatus(const StreamStatus& status)
    {
        m_status = status;
        Changed();
    }

    QStringList calls;
    QStringList prepared;  // every PrepareUrl, in order
    NamedTexts texts;
    bool barInFullScreen = false;
    bool opening = false;  // what IsOpening() answers
    StreamDetails details;            // what streamDetails() answers
    std::vector<AudioTrack> tracks;   // what audioTracks() answers

private:
    static QString WithHeaders(const QString& url, const StreamRequestHeaders& headers)
    {
        if (headers.isEmpty())
            return url;
        return url + QStringLiteral(" referrer=") + headers.referrer + QStringLiteral(" user-agent=") +
               headers.userAgent;
    }

    void Record(const QString& name, bool value) { calls << name + (value ? QStringLiteral(" true") : QStringLiteral(" false")); }

    void AskToStart()
    {
        if (!m_hasUrl && m_startRequest)
            m_startRequest();
    }

    void Changed()
    {
        if (m_listener)
            m_listener();
    }

    bool m_muted = false;
    int m_volume = 100;
    StreamStatus m_status;
    std::function<void()> m_listener;
    std::function<void()> m_startRequest;
    bool m_hasUrl = false;
};

}  // namespace vantelo::test
