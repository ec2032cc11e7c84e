// SPDX-License-Identifier: GPL-3.0-or-later
// The run-time language switch: an operation of the main window that belongs
// with the language packs.

#include "gui/app/main_window.h"

#include "core/catalogue/load_channels.h"
#include "core/lang/load_language.h"
#include "core/lang/player_section.h"

namespace vantelo {

bool CLuvaneDlg::ReloadLanguage()
{
    // Load into fresh lists first, so that the windows keep showing complete
    // texts while the fallback warning is open, and keep them when no pack can
    // be read at all.
    LanguageTexts texts;
    ChannelLists names;
    ChannelLists descriptions;
    QString language = m_settings.language;
    if (!vantelo::LoadLanguage(language, texts, *m_services.prompter, m_services.languagesRoot) ||
        !vantelo::LoadChannels(language, names, descriptions, m_services.languagesRoot)) {
        m_services.prompter->ShowMessage(QStringLiteral("Error"),
                                         QStringLiteral("Cannot open language file. Please reinstall the program."),
                                         PromptIcon::Error);
        return false;
    }
    m_settings.language = language;
    m_langTexts = std::move(texts);
    m_channelNames = std::move(names);
    m_channelDescriptions = std::move(descriptions);
    m_packLocale.Apply(m_langTexts);

    if (m_player)
        m_player->SetTexts(m_langTexts.named(kPlayerSection));
    DestroyMenus();
    BuildMenus();
    if (m_channelDlg != nullptr)
        m_channelDlg->RefreshTexts();
    if (m_television)
        m_television->RefreshTexts();
    // The desktop's media widget shows the channel's name and description in
    // the pack's words too.
    UpdateSessionBus();
    return true;
}

}  // namespace vantelo
