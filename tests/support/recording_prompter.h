// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEventLoop>
#include <QList>
#include <QString>
#include <QTimer>

#include "core/platform/prompter.h"

namespace vantelo::test {

// Keeps every message instead of showing it.
class RecordingPrompter final : public Prompter {
public:
    struct Message {
        QString caption;
        QString text;
        PromptIcon icon;
    };

    void ShowMessage(const QString& caption, const QString& text, PromptIcon icon) override
    {
        messages.append({caption, text, icon});
        if (runsEventLoop) {
            // As a modal message box does: events go on being delivered meanwhile.
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }

    bool Ask(const QString& caption, const QString& question) override
    {
        messages.append({caption, question, PromptIcon::Information});
        return answer;
    }

    QList<Message> messages;
    bool runsEventLoop = false;
    bool answer = false;  // to every question
};

}  // namespace vantelo::test
