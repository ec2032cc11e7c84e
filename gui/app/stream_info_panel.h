// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include <QString>
#include <QWidget>

#include "core/lang/named_texts.h"
#include "player/stream_details.h"

class QGridLayout;
class QLabel;

namespace vantelo {

struct StreamInfoRow {
    QString name;
    QString value;

    bool operator==(const StreamInfoRow&) const = default;
};

// The stream's details as the panel lists them, in the pack's words and the
// pack's number format; a value the engine does not know shows as a dash.
std::vector<StreamInfoRow> StreamInfoRows(const StreamDetails& details, const NamedTexts& texts);

// What the stream is, over the picture's top right corner until it is put
// away: its rows are set anew every second while it is on. Like the channel
// overlay, a window of its own that takes no input, since the picture is a
// native window no widget can be drawn over.
class StreamInfoPanel final : public QWidget {
    Q_OBJECT
public:
    explicit StreamInfoPanel(QWidget* picture);

    // Shows the rows (again), placed over the picture as it stands now.
    void Show(const QString& title, const std::vector<StreamInfoRow>& rows);
    void Withdraw();

    // Every row as "name: value", one a line, for the tests.
    QString text() const;

private:
    void Place();

    QWidget* m_picture;
    QLabel* m_title;
    QGridLayout* m_rows;
};

}  // namespace vantelo
