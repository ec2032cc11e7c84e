// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/stream_info_panel.h"

#include <cmath>

#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include "core/lang/stream_info_section.h"

namespace vantelo {
namespace {

// The gap in pixels between the panel and the top and right edges of the picture.
constexpr int kMargin = 24;
// Shown in place of any value the stream does not report.
const QString kUnknown = QStringLiteral("—");

QString Said(const NamedTexts& texts, StreamInfoText which) { return TextIn(texts, which); }

}  // namespace

// Gives eight name/value rows in a fixed order. Each value is filled into the pack's template for
// it only when the details hold it; otherwise it stays empty and orUnknown turns it into the dash.
std::vector<StreamInfoRow> StreamInfoRows(const StreamDetails& details, const NamedTexts& texts)
{
    const QLocale locale;
    const auto orUnknown = [](const QString& value) { return value.isEmpty() ? kUnknown : value; };

    QString size;
    // QSize::isEmpty is true when the width or the height is zero or less, so a size without a
    // picture counts as unknown.
    if (!details.pictureSize.isEmpty())
        size = Said(texts, StreamInfoText::PictureSizeValue)
                   .replace(QStringLiteral("{width}"), locale.toString(details.pictureSize.width()))
                   .replace(QStringLiteral("{height}"), locale.toString(details.pictureSize.height()));
    QString rate;
    // At most four significant digits: 25 gives "25", 59.94006 gives "59.94".
    if (details.framesPerSecond > 0)
        rate = Said(texts, StreamInfoText::FrameRateValue)
                   .replace(QStringLiteral("{rate}"), locale.toString(details.framesPerSecond, 'g', 4));
    QString bitrate;
    // A negative rate means unknown; 2,500,000 bits per second becomes 2500 kbit/s, rounded to the
    // nearest whole number.
    if (details.bitsPerSecond >= 0)
        bitrate = Said(texts, StreamInfoText::BitrateValue)
                      .replace(QStringLiteral("{kbits}"), locale.toString(std::llround(static_cast<double>(details.bitsPerSecond) / 1000.0)));
    QString variant;
    // Both numbers are needed, as in "2 of 3"; a missing count leaves the row unknown.
    if (details.variant > 0 && details.variants > 0)
        variant = Said(texts, StreamInfoText::VariantValue)
                      .replace(QStringLiteral("{number}"), locale.toString(details.variant))
                      .replace(QStringLiteral("{count}"), locale.toString(details.variants));
    QString buffered;
    // One decimal place: 4.56 seconds shows as "4.6".
    if (details.secondsBuffered >= 0)
        buffered = Said(texts, StreamInfoText::BufferedValue)
                       .replace(QStringLiteral("{seconds}"), locale.toString(details.secondsBuffered, 'f', 1));
    // No template here: the count alone, with a negative count meaning unknown.
    const QString dropped = details.framesDropped >= 0 ? locale.toString(details.framesDropped) : QString();

    return {
        {Said(texts, StreamInfoText::PictureSize), orUnknown(size)},
        {Said(texts, StreamInfoText::FrameRate), orUnknown(rate)},
        {Said(texts, StreamInfoText::VideoCodec), orUnknown(details.videoCodec)},
        {Said(texts, StreamInfoText::AudioCodec), orUnknown(details.audioCodec)},
        {Said(texts, StreamInfoText::Bitrate), orUnknown(bitrate)},
        {Said(texts, StreamInfoText::Variant), orUnknown(variant)},
        {Said(texts, StreamInfoText::Buffered), orUnknown(buffered)},
        {Said(texts, StreamInfoText::FramesDropped), orUnknown(dropped)},
    };
}

// The panel's parent is the picture's top-level window, not the picture itself, and the panel is a
// frameless tool-tip window above it. It takes no input and no focus, so the keys stay with the
// main window.
StreamInfoPanel::StreamInfoPanel(QWidget* picture)
    : QWidget(picture->window(), Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                                     Qt::WindowDoesNotAcceptFocus),
      m_picture(picture),
      m_title(new QLabel(this)),
      m_rows(new QGridLayout())
{
    setObjectName(QStringLiteral("streamInfoPanel"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // As the channel overlay: light text on a dark box reads over any picture.
    setStyleSheet(QStringLiteral("#streamInfoPanel { background: rgb(16, 16, 16); border: 1px solid rgb(90, 90, 90); }"
                                 "QLabel { color: white; }"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_rows->setHorizontalSpacing(16);
    m_rows->setVerticalSpacing(2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->addWidget(m_title);
    layout->addLayout(m_rows);
}

void StreamInfoPanel::Show(const QString& title, const std::vector<StreamInfoRow>& rows)
{
    m_title->setText(title);
    // Named like its heading, so that the window system and its tools see what it is.
    setWindowTitle(title);
    // The labels of earlier calls are reused, cell by cell, and a label is made only where a cell
    // is still empty.
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        for (int column = 0; column < 2; ++column) {
            QLayoutItem* item = m_rows->itemAtPosition(row, column);
            auto* label = item != nullptr ? static_cast<QLabel*>(item->widget()) : nullptr;
            if (label == nullptr) {
                label = new QLabel(this);
                m_rows->addWidget(label, row, column);
            }
            const StreamInfoRow& shown = rows[static_cast<std::size_t>(row)];
            label->setText(column == 0 ? shown.name : shown.value);
        }
    }
    // Placed after the texts are set, so that adjustSize measures the new contents.
    Place();
    show();
    raise();
}

void StreamInfoPanel::Withdraw() { hide(); }

// Reads the shown labels back as one "name: value" line per row, for example "Frame rate: 25",
// with the lines joined by newlines.
QString StreamInfoPanel::text() const
{
    QStringList lines;
    for (int row = 0; row < m_rows->rowCount(); ++row) {
        const QLayoutItem* name = m_rows->itemAtPosition(row, 0);
        const QLayoutItem* value = m_rows->itemAtPosition(row, 1);
        // Rows with a missing cell are passed over.
        if (name != nullptr && value != nullptr)
            lines << static_cast<QLabel*>(name->widget())->text() + QStringLiteral(": ") +
                         static_cast<QLabel*>(value->widget())->text();
    }
    return lines.join(QLatin1Char('\n'));
}

void StreamInfoPanel::Place()
{
    adjustSize();
    // The right edge sits kMargin from the picture's right edge. The position is mapped to global,
    // because the panel is a window of its own: with a picture 1280 pixels wide and a panel 300
    // wide, the local point is (956, 24).
    move(m_picture->mapToGlobal(QPoint(m_picture->width() - width() - kMargin, kMargin)));
}

}  // namespace vantelo
