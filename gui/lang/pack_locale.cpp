// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/lang/pack_locale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include "core/lang/stream_check_section.h"

namespace vantelo {

void PackLocale::Apply(const LanguageTexts& texts)
{
    const QLocale locale(TextIn(texts.named(kStreamCheckSection), StreamCheckText::Locale));
    QLocale::setDefault(locale);
    if (m_qtTexts) {
        QCoreApplication::removeTranslator(m_qtTexts.get());
        m_qtTexts.reset();
    }
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator.get()))
        m_qtTexts = std::move(translator);
}

}  // namespace vantelo
