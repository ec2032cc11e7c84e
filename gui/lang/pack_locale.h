// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include <QTranslator>

#include "core/lang/language_texts.h"

namespace vantelo {

// The pack's locale for what Qt says itself: the context menus of text
// fields (Undo … Select All), standard buttons and dialogs, from Qt's own
// translations, and the default locale for numbers and dates. Where Qt has no
// translation for the locale, its texts stay English.
class PackLocale {
public:
    // Follows the pack: at the start and after every language switch.
    void Apply(const LanguageTexts& texts);

private:
    std::unique_ptr<QTranslator> m_qtTexts;
};

}  // namespace vantelo
