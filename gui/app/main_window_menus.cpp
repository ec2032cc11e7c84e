// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/main_window_menus.h"

#include <QMainWindow>
#include <QMenuBar>

#include "core/app/key_table.h"

namespace vantelo {

// Makes the bar, the popups and the context menu anew. The bar goes to the window, which owns it
// from then on; the popups and the context menu stay owned here. Each entry of MenuBarShape fills
// the popup slot of the same index in the four-slot array, named from one: entry 0 becomes
// "popup1".
void MainWindowMenus::Build(QMainWindow& window, const LanguageTexts& texts, const SettingsRecord& settings,
                            bool barShown, const CommandHandler& onCommand)
{
    m_bar = new QMenuBar(&window);
    m_bar->setObjectName(QStringLiteral("menuBar"));
    m_contextMenu = std::make_unique<QMenu>();
    m_contextMenu->setObjectName(QStringLiteral("contextMenu"));
    const auto& bar = MenuBarShape();
    for (std::size_t i = 0; i < bar.size(); ++i) {
        m_popups[i] = std::make_unique<QMenu>();
        m_popups[i]->setObjectName(QStringLiteral("popup%1").arg(i + 1));
        m_popups[i]->setTitle(texts.text(Section::MainMenu, bar[i].titleEntry));
        m_bar->addMenu(m_popups[i].get());
    }
    // The bar is put in the window and shown or hidden before any item is added, so a text that
    // fails later leaves the bar and the items before it in place.
    window.setMenuBar(m_bar);
    ShowBar(barShown);
    for (std::size_t i = 0; i < bar.size(); ++i) {
        for (const MenuItemShape& item : bar[i].items)
            AppendItem(window, *m_popups[i], item, texts, settings, onCommand);
    }
    for (const MenuItemShape& item : ContextMenuShape())
        AppendItem(window, *m_contextMenu, item, texts, settings, onCommand);
}

void MainWindowMenus::AppendItem(QMainWindow& window, QMenu& menu, const MenuItemShape& item,
                                 const LanguageTexts& texts, const SettingsRecord& settings,
                                 const CommandHandler& onCommand)
{
    // A command of 0 in the shape stands for a separator.
    if (item.command == 0) {
        menu.addSeparator();
        return;
    }
    QString text = texts.text(item.section, item.entry);
    // Qt shows what follows the tab as the item's key column; this only shows the key and does not
    // bind it.
    if (const char* key = MenuKeyName(item.command))
        text += QLatin1Char('\t') + QString::fromLatin1(key);
    QAction* action = menu.addAction(text);
    // The same command gets the same name in the bar and in the context menu, for example
    // "command42".
    action->setObjectName(QStringLiteral("command%1").arg(item.command));
    if (item.checked != CheckedWhen::Never) {
        action->setCheckable(true);
        action->setChecked(IsChecked(item.checked, settings));
        // A multimap, because one command can be checkable in a drop-down menu and in the context
        // menu at once.
        m_checkItems.emplace(item.command, action);
    }
    const int command = item.command;
    // The language switch rebuilds the menus: it must not run inside the
    // delivery of one of their own actions, so it waits until that is over.
    const Qt::ConnectionType connection = command == ID_LANGUAGE ? Qt::QueuedConnection : Qt::AutoConnection;
    // With the window as context, the connection ends when the window goes. The lambda holds
    // copies of the handler and the command.
    QObject::connect(
        action, &QAction::triggered, &window, [onCommand, command] { onCommand(command); }, connection);
}

void MainWindowMenus::Destroy(QMainWindow& window)
{
    // Cleared first, so that SetChecked never reaches actions that are about to be deleted.
    m_checkItems.clear();
    for (auto& popup : m_popups) {
        if (popup)
            popup.release()->deleteLater();
    }
    if (m_contextMenu)
        m_contextMenu.release()->deleteLater();
    if (m_bar != nullptr) {
        window.setMenuBar(nullptr);  // takes it out of the window and deletes it later
        m_bar = nullptr;
    }
}

void MainWindowMenus::ShowBar(bool shown)
{
    if (m_bar != nullptr)
        m_bar->setVisible(shown);
}

void MainWindowMenus::SetChecked(int command, bool checked)
{
    // A command with no check mark has an empty range, and nothing happens.
    const auto [first, last] = m_checkItems.equal_range(command);
    for (auto it = first; it != last; ++it)
        it->second->setChecked(checked);
}

}  // namespace vantelo
