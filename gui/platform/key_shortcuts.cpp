// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/key_shortcuts.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace vantelo {

void InstallKeyShortcuts(QWidget& window, KeyWindow which, const std::function<void(const KeyBinding&)>& act)
{
    for (const KeyBinding& binding : KeyTable()) {
        if (binding.window != which)
            continue;
        const QKeySequence keys(binding.keys);
        auto* shortcut = new QShortcut(keys, &window);
        shortcut->setObjectName(keys.toString(QKeySequence::PortableText));
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, &window, [act, &binding] { act(binding); });
    }
}

}  // namespace vantelo
