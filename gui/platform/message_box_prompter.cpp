// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/message_box_prompter.h"

#include <cstdio>

namespace vantelo {

void MessageBoxPrompter::ShowMessage(const QString& caption, const QString& text, PromptIcon icon)
{
    if (m_dismissed) {
        std::fprintf(stderr, "vantelo: %s: %s\n", qPrintable(caption), qPrintable(text));
        return;
    }
    QMessageBox::Icon boxIcon = QMessageBox::Information;
    switch (icon) {
    case PromptIcon::Error:
        boxIcon = QMessageBox::Critical;
        break;
    case PromptIcon::Warning:
        boxIcon = QMessageBox::Warning;
        break;
    case PromptIcon::Information:
        boxIcon = QMessageBox::Information;
        break;
    }
    QMessageBox box(boxIcon, caption, text, QMessageBox::Ok, m_owner);
    m_shown = &box;
    box.exec();
}

bool MessageBoxPrompter::Ask(const QString& caption, const QString& question)
{
    if (m_dismissed)
        return false;
    QMessageBox box(QMessageBox::Question, caption, question, QMessageBox::Yes | QMessageBox::No, m_owner);
    box.setDefaultButton(QMessageBox::No);
    m_shown = &box;
    return box.exec() == QMessageBox::Yes;
}

void MessageBoxPrompter::DismissAll()
{
    m_dismissed = true;
    if (m_shown != nullptr)
        m_shown->done(QMessageBox::Ok);
}

}  // namespace vantelo
