#include "platform/mpv_video_widget.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include "platform/mpv_video_surface.h"

namespace vantelo {

MpvVideoWidget::MpvVideoWidget(mpv_handle* mpv, QWidget* parent)
    : QWidget(parent), m_surface(new MpvVideoSurface(mpv))
{
    setMinimumSize(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The container owns the surface from here on.
    QWidget* container = QWidget::createWindowContainer(m_surface, this);
    container->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(container);
}

bool MpvVideoWidget::hasRenderContext() const
{
    return m_surface->hasRenderContext();
}

void MpvVideoWidget::ReleaseRenderContext()
{
    m_surface->ReleaseRenderContext();
}

void MpvVideoWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    QWidget::mouseDoubleClickEvent(event);
}

}  // namespace vantelo
