// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <memory>

#include <QWindow>

struct mpv_handle;
struct mpv_render_context;
class QOpenGLContext;

namespace vantelo {

// A native OpenGL window that mpv's render API draws into directly. Drawing
// straight to the window's own framebuffer spares the copy of every picture
// into the rest of the window that an OpenGL widget costs (with software
// OpenGL ~10 ms a frame, more than drawing the picture itself). It takes no
// input: clicks and keys fall through to the widget beneath.
class MpvVideoSurface final : public QWindow {
    Q_OBJECT
public:
    explicit MpvVideoSurface(mpv_handle* mpv);
    ~MpvVideoSurface() override;

    bool hasRenderContext() const { return m_renderContext != nullptr; }
    // Black instead of the last picture, of a channel that failed or was left,
    // until the player has a picture of the next one.
    void ShowNothing();
    void ShowPicture();
    // Must run before the mpv handle is destroyed.
    void ReleaseRenderContext();

signals:
    void renderContextReady();
    void renderContextFailed();
    // After each picture has been handed to the screen.
    void frameSwapped();

protected:
    void exposeEvent(QExposeEvent* event) override;

private:
    void CreateRenderContext();
    void Draw();
    // Current context: the window goes black.
    void ClearToBlack();
    static void OnRenderUpdate(void* context);
    void DrawQueued();

    struct RenderContextDeleter {
        void operator()(mpv_render_context* context) const;
    };

    mpv_handle* m_mpv;
    std::unique_ptr<QOpenGLContext> m_glContext;
    bool m_renderContextTried = false;
    std::unique_ptr<mpv_render_context, RenderContextDeleter> m_renderContext;
    std::atomic<bool> m_drawQueued{false};
    bool m_blank = false;
};

}  // namespace vantelo
