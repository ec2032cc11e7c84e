// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>

#include <QMenu>

#include "core/app/menu_shape.h"
#include "core/app/settings_record.h"
#include "core/lang/language_texts.h"

class QAction;
class QMainWindow;
class QMenuBar;

namespace vantelo {

// The main window's menus: the menu bar with its four drop-down menus, and the
// context menu, built from the pack's texts as menu_shape.h lays them out,
// with the keys of key_table.h after their items and check marks from the
// settings. The drop-down menus live on while the bar is hidden.
class MainWindowMenus {
public:
    // Carries out the command of a chosen item.
    using CommandHandler = std::function<void(int command)>;

    // Makes the menus and puts the bar in the window, shown or hidden, then
    // adds the items. Texts are fetched one at a time, just before their item
    // is added: a short section raises InvalidArgumentError at the missing
    // text and leaves the items before it in place.
    void Build(QMainWindow& window, const LanguageTexts& texts, const SettingsRecord& settings, bool barShown,
               const CommandHandler& onCommand);
    // Takes the menus down, for a rebuild in another language. They go once
    // control is back in the event loop that delivered their last event, never
    // under a nested one such as a message box's.
    void Destroy(QMainWindow& window);

    void ShowBar(bool shown);
    // Sets the check mark of a command's items, in the bar's menus and in the
    // context menu alike.
    void SetChecked(int command, bool checked);

    QMenuBar* bar() const { return m_bar; }
    QMenu* popup(int index) const { return m_popups[static_cast<std::size_t>(index)].get(); }
    QMenu* contextMenu() const { return m_contextMenu.get(); }

private:
    void AppendItem(QMainWindow& window, QMenu& menu, const MenuItemShape& item, const LanguageTexts& texts,
                    const SettingsRecord& settings, const CommandHandler& onCommand);

    QMenuBar* m_bar = nullptr;  // owned by the window once set
    std::array<std::unique_ptr<QMenu>, 4> m_popups;
    std::unique_ptr<QMenu> m_contextMenu;
    // The items that carry check marks, in the menu bar and in the context menu.
    std::multimap<int, QAction*> m_checkItems;
};

}  // namespace vantelo
