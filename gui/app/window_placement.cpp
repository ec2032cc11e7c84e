// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/window_placement.h"

#include <algorithm>

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QTimer>

namespace vantelo {
namespace {

QMargins FrameMargins(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
            frame.bottom() - inside.bottom()};
}

// The outer size, within what the screens can show: a stored size larger than
// all of them together (a hand-edited file, say) would only cost memory and
// time to paint.
QSize OuterSize(const WindowRect& rect)
{
    QSize size(rect.width, rect.height);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->virtualGeometry().size());
    return size;
}

// resize() sizes the inside, so the frame's own thickness comes off.
void ResizeInside(QWidget& window, const WindowRect& rect, const QMargins& frame)
{
    const QSize outer = OuterSize(rect);
    window.resize(std::max(outer.width() - frame.left() - frame.right(), 0),
                  std::max(outer.height() - frame.top() - frame.bottom(), 0));
}

// A window manager frames a new window only after it has been shown, and until
// then the frame counts as nothing: the inside would be given the whole outer
// size, and each start would grow the stored rectangle by the frame. This
// watch sizes the window again once its frame has arrived. Without a window
// manager no frame ever comes; the watch then gives up after a while.
class FrameArrivalWatch final : public QObject {
public:
    FrameArrivalWatch(QWidget& window, const WindowRect& rect) : QObject(&window), m_window(window), m_rect(rect)
    {
        setObjectName(QStringLiteral("frameArrivalWatch"));
        window.installEventFilter(this);
        QTimer::singleShot(kGiveUpMs, this, [this] { delete this; });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool frameMayHaveChanged = event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                                         event->type() == QEvent::Show;
        if (watched == &m_window && frameMayHaveChanged) {
            const QMargins frame = FrameMargins(m_window);
            if (!frame.isNull()) {
                ResizeInside(m_window, m_rect, frame);
                deleteLater();
            }
        }
        return false;
    }

private:
    static constexpr int kGiveUpMs = 3000;
    QWidget& m_window;
    WindowRect m_rect;
};

bool OnWayland()
{
    return QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

}  // namespace

WindowRect OuterRect(const QWidget& window)
{
    const QRect frame = OnWayland() ? window.geometry() : window.frameGeometry();
    return {frame.x(), frame.y(), frame.width(), frame.height()};
}

WindowRect RectToStore(const WindowRect& current, const WindowRect& stored)
{
    if (!OnWayland())
        return current;
    return {stored.x, stored.y, current.width, current.height};
}

void PlaceOuterRect(QWidget& window, const WindowRect& rect)
{
    if (OnWayland()) {
        window.resize(OuterSize(rect));
        return;
    }
    delete window.findChild<QObject*>(QStringLiteral("frameArrivalWatch"), Qt::FindDirectChildrenOnly);
    const QMargins frame = FrameMargins(window);
    // move() places the frame's corner.
    window.move(rect.x, rect.y);
    ResizeInside(window, rect, frame);
    if (frame.isNull())
        new FrameArrivalWatch(window, rect);
}

}  // namespace vantelo
