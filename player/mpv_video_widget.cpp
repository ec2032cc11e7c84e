// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/mpv_video_widget.h"

#include <QMouseEvent>
#include <QPalette>
#include <QVBoxLayout>

#include "player/mpv_video_surface.h"

namespace vantelo {

MpvVideoWidget::MpvVideoWidget(mpv_handle* mpv, QWidget* parent)
    : QWidget(parent), m_surface(new MpvVideoSurface(mpv))
{
    setMinimumSize(1, 1);
    // Black, as the picture is, until the surface is in place.
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

MpvVideoWidget::~MpvVideoWidget()
{
    // Once embedded, the surface belongs to its container.
    if (!m_surfaceEmbedded)
        delete m_surface;
}

bool MpvVideoWidget::hasRenderContext() const
{
    return m_surface->hasRenderContext();
}

void MpvVideoWidget::ReleaseRenderContexts()
{
    m_surface->ReleaseRenderContexts();
}

void MpvVideoWidget::EmbedSurface()
{
    if (m_surfaceEmbedded)
        return;
    m_surfaceEmbedded = true;
    QWidget* container = QWidget::createWindowContainer(m_surface, this);
    container->setFocusPolicy(Qt::NoFocus);
    layout()->addWidget(container);
}

void MpvVideoWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    QWidget::mouseDoubleClickEvent(event);
}

}  // namespace vantelo
