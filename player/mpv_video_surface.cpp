// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/mpv_video_surface.h"

#include <mpv/render_gl.h>

#include <algorithm>

#include <QMetaObject>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace vantelo {
namespace {

void* GetProcAddress(void*, const char* name)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

}  // namespace

void MpvVideoSurface::RenderContextDeleter::operator()(mpv_render_context* context) const
{
    mpv_render_context_free(context);
}

MpvVideoSurface::MpvVideoSurface(mpv_handle* mpv) : m_firstMpv(mpv)
{
    setSurfaceType(QSurface::OpenGLSurface);
    setFlag(Qt::WindowTransparentForInput);
}

MpvVideoSurface::~MpvVideoSurface()
{
    ReleaseRenderContexts();
}

void MpvVideoSurface::ReleaseRenderContexts()
{
    if (m_renderers.empty())
        return;
    // Clear the callbacks first: mpv must not call into a window that is going.
    for (Renderer& renderer : m_renderers)
        mpv_render_context_set_update_callback(renderer.context.get(), nullptr, nullptr);
    // mpv frees its textures in the render context's GL context.
    const bool current = m_glContext->makeCurrent(this);
    m_shown = nullptr;
    m_renderers.clear();
    if (current)
        m_glContext->doneCurrent();
}

// The GL context needs the native window, which exists once it is first shown.
void MpvVideoSurface::CreateRenderContext()
{
    m_renderContextTried = true;
    m_glContext = std::make_unique<QOpenGLContext>();
    m_glContext->setFormat(requestedFormat());
    if (!m_glContext->create() || !m_glContext->makeCurrent(this)) {
        emit renderContextFailed();
        return;
    }
    const bool made = MakeRenderer(m_firstMpv);
    m_glContext->doneCurrent();
    if (!made) {
        emit renderContextFailed();
        return;
    }
    m_shown = m_renderers.front().context.get();
    emit renderContextReady();
}

// With the window's GL context current.
bool MpvVideoSurface::MakeRenderer(mpv_handle* mpv)
{
    mpv_opengl_init_params glInit{GetProcAddress, nullptr};
    int advancedControl = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
        {MPV_RENDER_PARAM_ADVANCED_CONTROL, &advancedControl},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context* created = nullptr;
    if (mpv_render_context_create(&created, mpv, params) < 0)
        return false;
    m_renderers.push_back({mpv, std::unique_ptr<mpv_render_context, RenderContextDeleter>(created)});
    mpv_render_context_set_update_callback(created, &MpvVideoSurface::OnRenderUpdate, this);
    return true;
}

bool MpvVideoSurface::AddEngine(mpv_handle* mpv)
{
    if (HasEngine(mpv))
        return true;
    if (m_renderers.empty() || !m_glContext->makeCurrent(this))
        return false;
    const bool made = MakeRenderer(mpv);
    m_glContext->doneCurrent();
    return made;
}

mpv_render_context* MpvVideoSurface::RenderContextOf(mpv_handle* mpv) const
{
    const auto renderer = std::find_if(m_renderers.begin(), m_renderers.end(),
                                       [mpv](const Renderer& candidate) { return candidate.mpv == mpv; });
    return renderer == m_renderers.end() ? nullptr : renderer->context.get();
}

bool MpvVideoSurface::HasEngine(mpv_handle* mpv) const
{
    return RenderContextOf(mpv) != nullptr;
}

void MpvVideoSurface::ShowEngine(mpv_handle* mpv)
{
    if (mpv_render_context* context = RenderContextOf(mpv))
        m_shown = context;
}

void MpvVideoSurface::exposeEvent(QExposeEvent*)
{
    if (!isExposed())
        return;
    if (!m_renderContextTried)
        CreateRenderContext();
    Draw();
}

void MpvVideoSurface::ShowNothing()
{
    m_blank = true;
    // Black at once, without rendering: a picture the engine holds asks for
    // its own draw, which renders it.
    if (m_shown == nullptr || !isExposed() || !m_glContext->makeCurrent(this))
        return;
    ClearToBlack();
}

void MpvVideoSurface::ShowPicture()
{
    m_blank = false;
    Draw();
}

void MpvVideoSurface::Draw()
{
    // A window that is not on the screen is not drawn; mpv waits a little for
    // each picture and then goes on without.
    if (m_shown == nullptr || !isExposed() || !m_glContext->makeCurrent(this))
        return;
    // Rendered even while blank: the engine holds every new picture until it
    // has been rendered, and would start the next channel that much later.
    Render(m_shown);
    if (m_blank) {
        ClearToBlack();
        return;
    }
    m_glContext->swapBuffers(this);
    emit frameSwapped();
}

void MpvVideoSurface::Render(mpv_render_context* context)
{
    const qreal ratio = devicePixelRatio();
    mpv_opengl_fbo fbo{static_cast<int>(m_glContext->defaultFramebufferObject()),
                       static_cast<int>(width() * ratio), static_cast<int>(height() * ratio), 0};
    int flipY = 1;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(context, params);
}

void MpvVideoSurface::RenderUnseen(mpv_handle* mpv)
{
    mpv_render_context* context = RenderContextOf(mpv);
    if (context == nullptr || context == m_shown || !isExposed() || !m_glContext->makeCurrent(this))
        return;
    // Into the back buffer, never swapped in: the next draw of the picture
    // shown covers it whole.
    Render(context);
}

void MpvVideoSurface::ClearToBlack()
{
    QOpenGLFunctions* gl = m_glContext->functions();
    gl->glClearColor(0.0F, 0.0F, 0.0F, 1.0F);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    m_glContext->swapBuffers(this);
}

// Runs on one of mpv's threads: only queue the drawing on the GUI thread,
// once until it has run.
void MpvVideoSurface::OnRenderUpdate(void* context)
{
    auto* surface = static_cast<MpvVideoSurface*>(context);
    if (!surface->m_drawQueued.exchange(true))
        QMetaObject::invokeMethod(surface, &MpvVideoSurface::DrawQueued, Qt::QueuedConnection);
}

// mpv holds each new picture until it has been drawn, so draw at once rather
// than at the window's next scheduled update.
void MpvVideoSurface::DrawQueued()
{
    m_drawQueued = false;
    Draw();
}

}  // namespace vantelo
