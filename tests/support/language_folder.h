// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "support/file_bytes.h"

namespace vantelo::test {

// The packs the program ships, in the source tree.
inline const QString kShippedLanguages = QStringLiteral(VANTELO_SOURCE_DIR "/res/Languages");

// A throw-away Languages folder in which a test writes the packs it needs.
class LanguageFolder {
public:
    QString root() const { return m_dir.path() + QStringLiteral("/Languages"); }

    void write(const QString& language, const QString& fileName, const QByteArray& content) const
    {
        const QString folder = root() + QLatin1Char('/') + language;
        QDir().mkpath(folder);
        QFile file(folder + QLatin1Char('/') + fileName);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }

    // The shipped pack's Main.xml and Channels.xml, as they are; a test may
    // overwrite one of them afterwards.
    void copyShipped(const QString& language) const
    {
        for (const char* file : {"Main.xml", "Channels.xml"}) {
            const QString fileName = QString::fromLatin1(file);
            write(language, fileName, ReadBytes(kShippedLanguages + QLatin1Char('/') + language + QLatin1Char('/') + fileName));
        }
    }

private:
    QTemporaryDir m_dir;
};

}  // namespace vantelo::test
