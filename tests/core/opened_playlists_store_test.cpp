// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/playlists/opened_playlists_store.h"

namespace vantelo {
namespace {

const QDateTime kOpened = QDateTime::fromString(QStringLiteral("2026-12-13T17:00:00Z"), Qt::ISODate);

class OpenedPlaylistsStoreTest : public testing::Test {
protected:
    QString PathWith(const QByteArray& content)
    {
        QFile file(m_path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return m_path;
    }

    QTemporaryDir m_folder;
    const QString m_path = m_folder.filePath(kOpenedPlaylistsFileName);
};

TEST_F(OpenedPlaylistsStoreTest, WhatIsSavedReadsBackInItsOrder)
{
    const std::vector<OpenedPlaylist> saved = {
        {QStringLiteral("https://lists.example/tv.m3u8"), QStringLiteral("Provider & \"friends\" <tv>"), kOpened},
        {QStringLiteral("file:///home/viewer/Films/list.m3u"), QStringLiteral("Фильмы"), QDateTime()},
    };
    ASSERT_TRUE(SaveOpenedPlaylists(m_path, saved));
    std::vector<OpenedPlaylist> read;
    ASSERT_TRUE(LoadOpenedPlaylists(m_path, read));
    EXPECT_EQ(read, saved);
}

// What the file may hold, and what of a hand-edited or hostile one is kept.
TEST_F(OpenedPlaylistsStoreTest, KeepsOnlySourcesThatCanBeOpenedAndEachOnce)
{
    const QByteArray content =
        "<Playlists>"
        "<Playlist source=\"http://a.example/1.m3u\" title=\"First\" opened=\"2026-12-13T17:00:00Z\"/>"
        "<Playlist source=\"http://a.example/1.m3u\" title=\"Again\"/>"
        "<Playlist source=\"javascript:alert(1)\"/>"
        "<Playlist source=\"data:text/plain,x\"/>"
        "<Playlist source=\"relative/list.m3u\"/>"
        "<Playlist source=\"ftp://a.example/2.m3u\"/>"
        "<Playlist/>"
        "<Playlist source=\"file:///home/viewer/2.m3u\" title=\"" +
        QByteArray(1000, 'x') + "\" opened=\"yesterday\"/>"
        "</Playlists>";
    std::vector<OpenedPlaylist> read;
    ASSERT_TRUE(LoadOpenedPlaylists(PathWith(content), read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], (OpenedPlaylist{QStringLiteral("http://a.example/1.m3u"), QStringLiteral("First"), kOpened}));
    EXPECT_EQ(read[1].source, QStringLiteral("file:///home/viewer/2.m3u"));
    EXPECT_EQ(read[1].title.size(), kMaxOpenedPlaylistTitleUnits);
    EXPECT_FALSE(read[1].openedAt.isValid());
}

TEST_F(OpenedPlaylistsStoreTest, RefusesAFileItCannotTrust)
{
    QByteArray tooMany = "<Playlists>";
    for (int n = 0; n <= kMaxOpenedPlaylists; ++n)
        tooMany += "<Playlist source=\"http://a.example/" + QByteArray::number(n) + ".m3u\"/>";
    tooMany += "</Playlists>";
    const struct {
        const char* what;
        QByteArray content;
    } cases[] = {
        {"not XML", "http://a.example/1.m3u"},
        {"another root", "<Favorites><Playlist source=\"http://a.example/1.m3u\"/></Favorites>"},
        {"more playlists than allowed", tooMany},
        {"beyond the size bound", "<Playlists>" + QByteArray(kMaxOpenedPlaylistsFileBytes, ' ') + "</Playlists>"},
    };
    for (const auto& c : cases) {
        std::vector<OpenedPlaylist> read = {{QStringLiteral("http://left.example/x.m3u"), {}, {}}};
        EXPECT_FALSE(LoadOpenedPlaylists(PathWith(c.content), read)) << c.what;
        EXPECT_TRUE(read.empty()) << c.what;
    }
    std::vector<OpenedPlaylist> read;
    EXPECT_FALSE(LoadOpenedPlaylists(m_folder.filePath(QStringLiteral("missing.xml")), read));
}

// An unreadable file is set aside, not lost, when the list is saved over it.
TEST_F(OpenedPlaylistsStoreTest, AnUnreadableFileIsKeptAside)
{
    PathWith("<Playlists><Playlist source=\"http://a.example/1.m3u\"");
    ASSERT_TRUE(SaveOpenedPlaylists(m_path, {{QStringLiteral("http://b.example/2.m3u"), {}, kOpened}}));
    QFile kept(m_path + QStringLiteral(".unreadable"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("<Playlists><Playlist source=\"http://a.example/1.m3u\""));
}

}  // namespace
}  // namespace vantelo
