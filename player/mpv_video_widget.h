// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

struct mpv_handle;

namespace vantelo {

class MpvVideoSurface;

// The picture's place among the player's widgets: holds the native window mpv
// draws into, and takes the clicks that fall through it.
class MpvVideoWidget final : public QWidget {
    Q_OBJECT
public:
    MpvVideoWidget(mpv_handle* mpv, QWidget* parent);
    ~MpvVideoWidget() override;

    MpvVideoSurface* surface() const { return m_surface; }
    bool hasRenderContext() const;
    // Must run before the mpv handle is destroyed.
    void ReleaseRenderContexts();
    // Puts the picture's native window in place; its OpenGL context follows
    // once it is on the screen. Not before the first channel: the context
    // loads the OpenGL driver (with software rendering some 50 MB, most of it
    // the driver's compiler) that an idle program does not need. Black until then.
    void EmbedSurface();

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    MpvVideoSurface* m_surface;
    bool m_surfaceEmbedded = false;
};

}  // namespace vantelo
