// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <memory>
#include <vector>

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
//
// Each engine instance draws through a render context of its own, all of them
// in the window's one OpenGL context; only the engine shown is drawn. The
// other one keeps the first picture it decoded until it is shown.
class MpvVideoSurface final : public QWindow {
    Q_OBJECT
public:
    explicit MpvVideoSurface(mpv_handle* mpv);
    ~MpvVideoSurface() override;

    // The first engine's, made when the window is first exposed.
    bool hasRenderContext() const { return !m_renderers.empty(); }
    // A render context for another engine, in the same OpenGL context; false
    // while there is none to add it to, or when it cannot be made.
    bool AddEngine(mpv_handle* mpv);
    bool HasEngine(mpv_handle* mpv) const;
    // Whose picture is drawn from now on.
    void ShowEngine(mpv_handle* mpv);
    // Renders an engine's picture once without showing it: the first render
    // of a stream builds the renderer's shaders (with software OpenGL and no
    // shader cache 150-200 ms), which would otherwise fall on the moment the
    // picture is shown.
    void RenderUnseen(mpv_handle* mpv);
    // Black instead of the last picture, of a channel that failed or was left,
    // until the player has a picture of the next one.
    void ShowNothing();
    void ShowPicture();
    // Must run before the mpv handles are destroyed.
    void ReleaseRenderContexts();

signals:
    void renderContextReady();
    void renderContextFailed();
    // After each picture has been handed to the screen.
    void frameSwapped();

protected:
    void exposeEvent(QExposeEvent* event) override;

private:
    void CreateRenderContext();
    bool MakeRenderer(mpv_handle* mpv);
    // The render context made for an engine, or none.
    mpv_render_context* RenderContextOf(mpv_handle* mpv) const;
    void Draw();
    // With the GL context current: the render context's picture into the
    // window's back buffer.
    void Render(mpv_render_context* context);
    // Current context: the window goes black.
    void ClearToBlack();
    static void OnRenderUpdate(void* context);
    void DrawQueued();

    struct RenderContextDeleter {
        void operator()(mpv_render_context* context) const;
    };

    struct Renderer {
        mpv_handle* mpv;
        std::unique_ptr<mpv_render_context, RenderContextDeleter> context;
    };

    mpv_handle* m_firstMpv;
    std::unique_ptr<QOpenGLContext> m_glContext;
    bool m_renderContextTried = false;
    std::vector<Renderer> m_renderers;
    mpv_render_context* m_shown = nullptr;
    std::atomic<bool> m_drawQueued{false};
    bool m_blank = false;
};

}  // namespace vantelo
