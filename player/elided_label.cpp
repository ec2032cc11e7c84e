// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/elided_label.h"

#include <QEvent>

namespace vantelo {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void ElidedLabel::SetWholeText(const QString& text)
{
    m_wholeText = text;
    setToolTip(text);
    setAccessibleName(text);
    ShowWhatFits();
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    ShowWhatFits();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        ShowWhatFits();
}

void ElidedLabel::ShowWhatFits()
{
    setText(fontMetrics().elidedText(m_wholeText, Qt::ElideRight, contentsRect().width()));
}

}  // namespace vantelo
