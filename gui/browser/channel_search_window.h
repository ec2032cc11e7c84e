// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include <QWidget>

#include "core/browser/channel_search.h"
#include "core/catalogue/channel_code.h"
#include "core/lang/named_texts.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace vantelo {

// A small window of its own for finding a channel by typing: results follow
// every key, the arrow keys choose, Enter plays, Esc closes. It searches every
// catalogue channel, by name and by the genre and country names of the pack.
class ChannelSearchWindow final : public QWidget {
    Q_OBJECT
public:
    explicit ChannelSearchWindow(QWidget* owner);

    // The channels and words of the current pack; again after a language switch.
    // What is searched: the catalogue, and the user's own playlists (own may be nullptr).
    void SetCatalogue(const ChannelLists& names, const LanguageTexts& texts, const OwnChannels* own = nullptr);
    // Channels found that this names (those the last check of the streams
    // found not answering) are listed after the others.
    void SetRankDown(std::function<bool(ChannelCode)> rankDown) { m_rankDown = std::move(rankDown); }
    // Shows the window in front with the query given (a first letter typed
    // in the main window, or nothing) and the keyboard in its query field.
    void Open(const QString& query);

    QLineEdit* queryField() const { return m_query; }
    QListWidget* results() const { return m_results; }

signals:
    void channelChosen(vantelo::ChannelCode code);
    // The result now chosen with the arrow keys or the mouse; 0: none.
    void channelSelected(vantelo::ChannelCode code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowResults();
    void PlayCurrent();
    void MoveChoice(int rows);

    std::optional<ChannelSearch> m_search;
    std::function<bool(ChannelCode)> m_rankDown;
    NamedTexts m_texts;
    QLineEdit* m_query;
    QListWidget* m_results;
    QLabel* m_hint;
};

}  // namespace vantelo
