// SPDX-License-Identifier: GPL-3.0-or-later
// What a person is told about a channel the check found not answering, and
// the shipped packs' words for it.

#include <gtest/gtest.h>

#include <vector>

#include <QDir>
#include <QLocale>

#include "core/lang/load_language.h"
#include "core/probe/stream_check_texts.h"
#include "support/pack_test_name.h"
#include "support/recording_prompter.h"
#include "support/scoped_environment.h"

namespace vantelo {
namespace {

const QString kShippedPacks = QStringLiteral(VANTELO_SOURCE_DIR "/res/Languages");
const QDateTime kChecked = QDateTime::fromString(QStringLiteral("2026-12-12T18:04:00Z"), Qt::ISODate);

// Times are written in local time; the test fixes the zone to read them.
class StreamCheckTextsTest : public testing::Test {
protected:
    test::ScopedEnvironment m_zone{"TZ", QByteArray("UTC")};
};

TEST_F(StreamCheckTextsTest, EachVerdictIsToldInWords)
{
    const struct {
        Verdict verdict;
        const char* detail;
        const char* note;
    } cases[] = {
        {Verdict::Ok, "MPEG-TS stream", ""},
        {Verdict::HttpError, "HTTP 404", "Did not answer: HTTP 404, checked 12 December 18:04"},
        {Verdict::HttpError, "HTTP 500 (segment)", "Did not answer: HTTP 500, checked 12 December 18:04"},
        {Verdict::HttpError, "more than 5 redirects", "Did not answer: no usable answer, checked 12 December 18:04"},
        {Verdict::Timeout, "first byte", "Did not answer: no answer in time, checked 12 December 18:04"},
        {Verdict::ConnectionFailed, "Couldn't connect to server", "Did not answer: no connection, checked 12 December 18:04"},
        {Verdict::NotMedia, "text/html 3c68746d", "Did not answer: the answer was no stream, checked 12 December 18:04"},
        {Verdict::GeoBlocked, "HTTP 403", "Not available in your country, checked 12 December 18:04"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.detail);
        EXPECT_EQ(StreamCheckNote({row.verdict, QString::fromUtf8(row.detail)}, kChecked, {}).toStdString(), row.note);
    }
    EXPECT_EQ(FolderCheckNote(21, 26, kChecked, {}).toStdString(), "21 of 26 channels answered, checked 12 December 18:04");
}

struct ShippedPack {
    QString name;
};

void PrintTo(const ShippedPack& pack, std::ostream* out) { *out << pack.name.toStdString(); }

std::vector<ShippedPack> ShippedPacks()
{
    std::vector<ShippedPack> packs;
    for (const QString& name : QDir(kShippedPacks).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        packs.push_back({name});
    return packs;
}

class ShippedStreamCheckSectionTest : public testing::TestWithParam<ShippedPack> {};

// The time is written with the pack's own month names. (That each pack holds
// every text of the section, named and with its facts kept, is the pack
// checker's business.)
TEST_P(ShippedStreamCheckSectionTest, WritesTheTimeInThePacksLanguage)
{
    QString language = GetParam().name;
    LanguageTexts texts;
    test::RecordingPrompter prompter;
    ASSERT_TRUE(LoadLanguage(language, texts, prompter, kShippedPacks));
    ASSERT_TRUE(prompter.messages.isEmpty());
    const NamedTexts& words = texts.named(kStreamCheckSection);

    const QLocale locale(TextIn(words, StreamCheckText::Locale));
    EXPECT_NE(locale.language(), QLocale::C) << "the locale names a language";
    const QString time = CheckTimeText(kChecked, words);
    EXPECT_TRUE(time.contains(QStringLiteral("12")) && time.contains(QStringLiteral("18:04"))) << time.toStdString();
    EXPECT_TRUE(time.contains(locale.monthName(12, QLocale::LongFormat))) << time.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Packs, ShippedStreamCheckSectionTest, testing::ValuesIn(ShippedPacks()),
                         [](const testing::TestParamInfo<ShippedPack>& row) { return test::PackTestName(row.param.name); });

}  // namespace
}  // namespace vantelo
