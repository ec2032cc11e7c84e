// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/playlists/own_channel_code.h"
#include "core/playlists/own_channels.h"
#include "core/playlists/playlist_file.h"
#include "support/process_memory.h"

namespace vantelo {
namespace {

const QByteArray kEntry = QByteArrayLiteral("#EXTINF:-1,A channel\nhttp://127.0.0.1:9/a.ts\n");

class PlaylistFileTest : public testing::Test {
protected:
    QString Path(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_folder;
};

// A 2 GB playlist (sparse: its channels first, then nothing) is read up to
// the bound, in whole lines, and never into memory beyond it.
TEST_F(PlaylistFileTest, AHugeFileIsReadUpToTheBoundInWholeLines)
{
    QFile file(Path("huge.m3u"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray start = "#EXTM3U\n";
    while (start.size() < kMaxPlaylistSourceBytes - 10)
        start += kEntry;
    ASSERT_EQ(file.write(start), start.size());
    ASSERT_TRUE(file.resize(qint64{2} * 1024 * 1024 * 1024));
    file.close();
    start = QByteArray();

    // Measured from outside the reader: the process's peak resident memory
    // grows by what the bound lets in, not by the file's size.
    const qint64 peakBefore = test::StatusKiB("VmHWM:");
    const PlaylistBytes read = ReadPlaylistFile(file.fileName());
    EXPECT_LT(test::StatusKiB("VmHWM:") - peakBefore, 256 * 1024);
    EXPECT_EQ(read.problem, PlaylistProblem::None);
    EXPECT_TRUE(read.cut);
    EXPECT_LE(read.bytes.size(), kMaxPlaylistSourceBytes);
    EXPECT_TRUE(read.bytes.endsWith('\n'));
    EXPECT_EQ(ParseM3uPlaylist(read.bytes, QUrl::fromLocalFile(file.fileName())).entries.size(),
              std::size_t{kMaxM3uEntries});
}

TEST_F(PlaylistFileTest, WhatIsNoFileIsRefusedUnread)
{
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("folder.m3u")));
    ASSERT_EQ(mkfifo(QFile::encodeName(Path("pipe.m3u")).constData(), 0600), 0);
    const struct {
        QString path;
        PlaylistProblem problem;
    } cases[] = {
        {Path("missing.m3u"), PlaylistProblem::Missing},
        {Path("missing/inside.m3u"), PlaylistProblem::Missing},
        {Path("folder.m3u"), PlaylistProblem::NotAFile},
        {Path("pipe.m3u"), PlaylistProblem::NotAFile},  // never waited on
        {QStringLiteral("/dev/zero"), PlaylistProblem::NotAFile},
    };
    for (const auto& each : cases) {
        const PlaylistBytes read = ReadPlaylistFile(each.path);
        EXPECT_EQ(read.problem, each.problem) << qPrintable(each.path);
        EXPECT_TRUE(read.bytes.isEmpty()) << qPrintable(each.path);
    }
}

TEST_F(PlaylistFileTest, AKeptCopyReadsBackAndEachSourceHasItsOwn)
{
    const QString a = QStringLiteral("https://example.org/a.m3u");
    const QString b = QStringLiteral("https://example.org/b.m3u?x=\"/..");
    ASSERT_TRUE(KeepPlaylistCopy(m_folder.path(), a, kEntry));
    ASSERT_TRUE(KeepPlaylistCopy(m_folder.path(), b, "#EXTM3U\n"));
    EXPECT_NE(PlaylistCopyPath(m_folder.path(), a), PlaylistCopyPath(m_folder.path(), b));
    EXPECT_TRUE(PlaylistCopyPath(m_folder.path(), b).startsWith(m_folder.path() + QStringLiteral("/playlists/")));
    EXPECT_EQ(ReadPlaylistFile(PlaylistCopyPath(m_folder.path(), a)).bytes, kEntry);
}

OwnPlaylist PlaylistOf(const char* source, M3uPlaylist content)
{
    OwnPlaylist playlist;
    playlist.opened.source = QString::fromLatin1(source);
    playlist.content = std::move(content);
    return playlist;
}

TEST(OwnChannelsTest, CodesNameTheirEntryAndNothingElse)
{
    OwnChannels channels;
    M3uPlaylist content = ParseM3uPlaylist(kEntry + kEntry, QUrl(QStringLiteral("https://example.org/list.m3u")));
    ASSERT_EQ(channels.Put(PlaylistOf("https://example.org/list.m3u", content)), 0);
    ASSERT_EQ(channels.Put(PlaylistOf("https://example.org/other.m3u", content)), 1);
    EXPECT_EQ(channels.Put(PlaylistOf("https://example.org/list.m3u", {})), 0)
        << "the same source is renewed in its place";
    EXPECT_EQ(channels.Find(MakeOwnChannelCode(0, 0)), nullptr) << "renewed without channels";
    ASSERT_NE(channels.Find(MakeOwnChannelCode(1, 1)), nullptr);
    EXPECT_EQ(channels.Find(MakeOwnChannelCode(1, 1))->address, QStringLiteral("http://127.0.0.1:9/a.ts"));
    EXPECT_EQ(channels.Find(MakeOwnChannelCode(1, 2)), nullptr);
    EXPECT_EQ(channels.Find(MakeOwnChannelCode(2, 0)), nullptr);
    EXPECT_EQ(channels.Find(MakeChannelCode(1, 1)), nullptr) << "a catalogue code is none of these";
    channels.Remove(0);
    EXPECT_EQ(channels.IndexOf(QStringLiteral("https://example.org/other.m3u")), 0);
}

}  // namespace
}  // namespace vantelo
