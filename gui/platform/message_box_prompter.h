// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "core/platform/prompter.h"

namespace vantelo {

// Shows messages in a modal message box owned by the given window.
class MessageBoxPrompter final : public Prompter {
public:
    void SetOwner(QWidget* owner) { m_owner = owner; }
    void ShowMessage(const QString& caption, const QString& text, PromptIcon icon) override;
    bool Ask(const QString& caption, const QString& question) override;
    // The program is to end: the box shown is closed as OK would close it,
    // and any later message goes to standard error instead of waiting for
    // an answer that will not come.
    void DismissAll();

private:
    QPointer<QWidget> m_owner;
    QPointer<QMessageBox> m_shown;
    bool m_dismissed = false;
};

}  // namespace vantelo
