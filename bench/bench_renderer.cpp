// Frames per second of the 2-D path against plain OpenGL, measured in one
// run. The scene: N textured, alpha-blended, rotated 64 x 64 quads per frame
// at 800 x 600, presented to the window. Each iteration draws one frame
// through the renderer and then the same frame straight with OpenGL on the
// same context (one streamed vertex buffer, one draw call, the same texture
// pixels, blending, filtering and presentation), each timed to the end of
// its GL work. The figure that matters is "ratio", renderer frames per
// second over baseline frames per second (the median of the frames'
// ratios); interleaving the two keeps it fair when the machine's load
// changes during the run. "cpu_ratio" compares the CPU time of all the
// process's threads (the software rasteriser's included) per frame, the
// steadier figure on a busy machine.
//
// The quads' scenes are also drawn a second way straight with OpenGL: one
// small GLSL program in place of the fixed-function state (its values
// interpolated without the perspective divide, as every vertex has w = 1),
// the fastest way found to draw the same picture on the software
// rasteriser. "fast_ratio" is the renderer's frames per second over that
// baseline's.
//
// The same comparison for the engine's other drawing paths: the quads'
// scene as a tree of sprites (BM_Sprites, against the same baseline), and a
// screen of text through the text rasteriser (BM_TextScreen), whose baseline
// draws the text's spans as one-pixel lines in one call; "picture_mismatch"
// there is the share of the text's pixels that differ between the two
// pictures (0 when the baseline draws exactly what the renderer does). The
// text is drawn twice over: glyph by glyph straight through the rasteriser,
// and as a paragraph laid out by the toolkit's text engine (TTextLayout).
//
// Runs headless (SDL's offscreen driver unless another one is chosen). Both
// paths draw a few frames before timing starts, so that texture uploads and
// the GL driver's first compilations of its state are not measured.
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/media/TDrawSpec.h"
#include "engine/media/TNbMiniVecDraw.h"
#include "engine/media/TParticleRenderer.h"
#include "engine/media/TPlatformData.h"
#include "engine/media/TRenderer.h"
#include "engine/media/TSprite.h"
#include "engine/media/TTexture.h"
#include "engine/media/TTextureData.h"
#include "engine/media/TVecFont.h"
#include "engine/media/TVertexArray.h"
#include "engine/ui/TFontCache.h"
#include "engine/ui/TTextLayout.h"
#include "platform/directx/DxTest.h"
#include "platform/win32/Win32Window.h"

namespace {

constexpr int kWidth = 800, kHeight = 600, kSize = 64;
constexpr int kWarmUpFrames = 8;
constexpr float kAlpha = 0.75f;

// The texture's pixels, 0xAARRGGBB: alpha rises left to right, red top to
// bottom.
uint32_t TexturePixel(uint32_t x, uint32_t y) { return (x * 4) << 24 | (y * 4) << 16 | 0x8000u | (255 - x * 4); }

// Where quad i of a frame sits and how far it is turned.
float QuadX(int i) { return float((i * 37) % kWidth); }
float QuadY(int i) { return float((i * 53) % kHeight); }
float QuadTurn(float turn, int i) { return turn + float(i) * 0.01f; }

// One span of text as the rasteriser puts it out: pixels [x0, x1) of row y
// in one colour, 0xAARRGGBB.
struct TextSpan {
    int x0, x1, y;
    uint32_t argb;
};

template <typename T>
void LoadProc(T& fn, const char* name) {
    fn = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
}

// The scene drawn straight with OpenGL: one vertex buffer streamed per
// frame, one draw call, into an 800 x 600 frame that is then copied into
// the window and swapped.
class Baseline {
public:
    bool Init() {
        LoadProc(mGenBuffers, "glGenBuffers");
        LoadProc(mBindBuffer, "glBindBuffer");
        LoadProc(mBufferData, "glBufferData");
        LoadProc(mBufferSubData, "glBufferSubData");
        LoadProc(mBindFramebuffer, "glBindFramebuffer");
        LoadProc(mGenFramebuffers, "glGenFramebuffers");
        LoadProc(mFramebufferTexture2D, "glFramebufferTexture2D");
        LoadProc(mBlitFramebuffer, "glBlitFramebuffer");
        if (!mGenBuffers || !mBindBuffer || !mBufferData || !mBufferSubData || !mBindFramebuffer || !mGenFramebuffers ||
            !mFramebufferTexture2D || !mBlitFramebuffer)
            return false;
        mShaderReady = InitShader();
        mGenBuffers(1, &mBuffer);
        // The frame: an 800 x 600 colour texture, as the renderer's back
        // buffer is. (The window's own framebuffer need not have the
        // window's size under the offscreen driver.)
        glGenTextures(1, &mFrameTexture);
        glBindTexture(GL_TEXTURE_2D, mFrameTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        mGenFramebuffers(1, &mFrame);
        mBindFramebuffer(GL_FRAMEBUFFER, mFrame);
        mFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mFrameTexture, 0);
        mBindFramebuffer(GL_FRAMEBUFFER, 0);
        std::vector<uint32_t> pixels(size_t(kSize) * kSize);
        for (uint32_t y = 0; y < kSize; ++y)
            for (uint32_t x = 0; x < kSize; ++x) pixels[y * kSize + x] = TexturePixel(x, y);
        glGenTextures(1, &mTexture);
        glBindTexture(GL_TEXTURE_2D, mTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        return glGetError() == GL_NO_ERROR;
    }

    // Whether the shader baseline can be drawn.
    bool ShaderReady() const { return mShaderReady; }

    // The quads' frame through fixed-function state (today's baseline), or
    // through one small GLSL program when `shader` is set (the fastest way
    // found to draw the same picture).
    void Frame(int count, float turn, bool shader = false) {
        BeginFrame();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, mTexture);
        if (shader) {
            mUseProgram(mProgram);
        } else {
            glEnable(GL_TEXTURE_2D);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        }

        const uint8_t alpha = uint8_t(kAlpha * 255.0f);
        mVertices.resize(size_t(count) * 6);
        const float half = kSize / 2.0f;
        const float corners[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < count; ++i) {
            // The renderer's own rotation, so that both draw the same picture.
            const TMat3 turned = TMat3::MakeRotation(QuadTurn(turn, i));
            Vertex quad[4];
            for (int k = 0; k < 4; ++k) {
                const TVec2 p = TransformPoint(TVec2(corners[k][0], corners[k][1]), turned);
                quad[k] = Vertex{QuadX(i) + p.x, QuadY(i) + p.y, uvs[k][0], uvs[k][1], {255, 255, 255, alpha}};
            }
            Vertex* out = &mVertices[size_t(i) * 6];
            for (int k : {0, 1, 2, 0, 2, 3}) *out++ = quad[k];
        }
        if (shader) {
            DrawShaderVertices();
            mUseProgram(0);
        } else {
            DrawVertices(GL_TRIANGLES, true);
            glDisable(GL_TEXTURE_2D);
        }
        Present();
    }

    // The spans of a screen of text as untextured one-pixel lines, one draw
    // call; the frame is cleared first when asked (for the picture check).
    void SpanFrame(const std::vector<TextSpan>& spans, bool clear = false) {
        BeginFrame();
        if (clear) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        mVertices.resize(spans.size() * 2);
        Vertex* out = mVertices.data();
        // Line ends on the centres of the span's first pixel and of the one
        // after its last: GL's diamond rule lights exactly the span's pixels
        // (the picture check below counts any that differ).
        for (const TextSpan& span : spans) {
            const uint8_t rgba[4] = {uint8_t(span.argb >> 16), uint8_t(span.argb >> 8), uint8_t(span.argb),
                                     uint8_t(span.argb >> 24)};
            const float y = float(span.y) + 0.5f;
            *out++ = Vertex{float(span.x0) + 0.5f, y, 0, 0, {rgba[0], rgba[1], rgba[2], rgba[3]}};
            *out++ = Vertex{float(span.x1) + 0.5f, y, 0, 0, {rgba[0], rgba[1], rgba[2], rgba[3]}};
        }
        DrawVertices(GL_LINES, false);
        Present();
    }

    // The last frame's pixels as 0xAARRGGBB rows, top row first.
    std::vector<uint32_t> ReadFrame() {
        std::vector<uint32_t> rows(size_t(kWidth) * kHeight), pixels(rows.size());
        mBindFramebuffer(GL_FRAMEBUFFER, mFrame);
        glReadPixels(0, 0, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
        mBindFramebuffer(GL_FRAMEBUFFER, 0);
        // GL reads bottom row first; the projection puts y = 0 at the top.
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(&rows[size_t(kHeight - 1 - y) * kWidth], kWidth, &pixels[size_t(y) * kWidth]);
        return pixels;
    }

private:
    struct Vertex {
        float x, y, u, v;
        uint8_t rgba[4];
    };

    // Into the frame, pixel coordinates with y down, blending as the
    // renderer's normal blend mode does.
    void BeginFrame() {
        mBindFramebuffer(GL_FRAMEBUFFER, mFrame);
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kWidth, kHeight, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_LIGHTING);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    // mVertices streamed into the buffer and drawn with one call.
    void DrawVertices(GLenum mode, bool textured) {
        const GLsizeiptr bytes = GLsizeiptr(mVertices.size() * sizeof(Vertex));
        mBindBuffer(GL_ARRAY_BUFFER, mBuffer);
        mBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
        mBufferSubData(GL_ARRAY_BUFFER, 0, bytes, mVertices.data());
        glEnableClientState(GL_VERTEX_ARRAY);
        if (textured) glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(2, GL_FLOAT, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, x)));
        glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, u)));
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, rgba)));
        glDrawArrays(mode, 0, GLsizei(mVertices.size()));
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        mBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    // The program of the shader baseline: pixel coordinates (y down) to clip
    // space, the texture modulated by the vertex colour.
    bool InitShader() {
        LoadProc(mCreateShader, "glCreateShader");
        LoadProc(mShaderSource, "glShaderSource");
        LoadProc(mCompileShader, "glCompileShader");
        LoadProc(mGetShaderiv, "glGetShaderiv");
        LoadProc(mCreateProgram, "glCreateProgram");
        LoadProc(mAttachShader, "glAttachShader");
        LoadProc(mBindAttribLocation, "glBindAttribLocation");
        LoadProc(mLinkProgram, "glLinkProgram");
        LoadProc(mGetProgramiv, "glGetProgramiv");
        LoadProc(mUseProgram, "glUseProgram");
        LoadProc(mGetUniformLocation, "glGetUniformLocation");
        LoadProc(mUniform1i, "glUniform1i");
        LoadProc(mVertexAttribPointer, "glVertexAttribPointer");
        LoadProc(mEnableVertexAttribArray, "glEnableVertexAttribArray");
        LoadProc(mDisableVertexAttribArray, "glDisableVertexAttribArray");
        if (!mCreateShader || !mShaderSource || !mCompileShader || !mGetShaderiv || !mCreateProgram || !mAttachShader ||
            !mBindAttribLocation || !mLinkProgram || !mGetProgramiv || !mUseProgram || !mGetUniformLocation ||
            !mUniform1i || !mVertexAttribPointer || !mEnableVertexAttribArray || !mDisableVertexAttribArray)
            return false;
        static const char* const kVertex =
            "#version 130\n"
            "in vec2 position; in vec2 uv; in vec4 colour;\n"
            "noperspective out vec2 vUv; noperspective out vec4 vColour;\n"
            "void main() {\n"
            "  vUv = uv; vColour = colour;\n"
            "  gl_Position = vec4(position.x / 400.0 - 1.0, 1.0 - position.y / 300.0, 0.0, 1.0);\n"
            "}\n";
        static const char* const kFragment =
            "#version 130\n"
            "uniform sampler2D image; noperspective in vec2 vUv; noperspective in vec4 vColour;\n"
            "void main() { gl_FragColor = texture2D(image, vUv) * vColour; }\n";
        const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertex), fragment = Compile(GL_FRAGMENT_SHADER, kFragment);
        if (!vertex || !fragment) return false;
        mProgram = mCreateProgram();
        mAttachShader(mProgram, vertex);
        mAttachShader(mProgram, fragment);
        mBindAttribLocation(mProgram, 0, "position");
        mBindAttribLocation(mProgram, 1, "uv");
        mBindAttribLocation(mProgram, 2, "colour");
        mLinkProgram(mProgram);
        GLint linked = 0;
        mGetProgramiv(mProgram, GL_LINK_STATUS, &linked);
        if (!linked) return false;
        mUseProgram(mProgram);
        mUniform1i(mGetUniformLocation(mProgram, "image"), 0);
        mUseProgram(0);
        return glGetError() == GL_NO_ERROR;
    }

    GLuint Compile(GLenum kind, const char* source) {
        const GLuint shader = mCreateShader(kind);
        mShaderSource(shader, 1, &source, nullptr);
        mCompileShader(shader);
        GLint ok = 0;
        mGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        return ok ? shader : 0;
    }

    // mVertices streamed and drawn as triangles through the program.
    void DrawShaderVertices() {
        const GLsizeiptr bytes = GLsizeiptr(mVertices.size() * sizeof(Vertex));
        mBindBuffer(GL_ARRAY_BUFFER, mBuffer);
        mBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
        mBufferSubData(GL_ARRAY_BUFFER, 0, bytes, mVertices.data());
        for (GLuint a : {0u, 1u, 2u}) mEnableVertexAttribArray(a);
        mVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                             reinterpret_cast<const void*>(offsetof(Vertex, x)));
        mVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                             reinterpret_cast<const void*>(offsetof(Vertex, u)));
        mVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                             reinterpret_cast<const void*>(offsetof(Vertex, rgba)));
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(mVertices.size()));
        for (GLuint a : {0u, 1u, 2u}) mDisableVertexAttribArray(a);
        mBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    // Presentation: the frame copied into the window, then swapped.
    void Present() {
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        mBindFramebuffer(GL_READ_FRAMEBUFFER, mFrame);
        mBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        mBlitFramebuffer(0, 0, kWidth, kHeight, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        mBindFramebuffer(GL_FRAMEBUFFER, 0);
        SDL_GL_SwapWindow(window);
    }
    PFNGLGENBUFFERSPROC mGenBuffers = nullptr;
    PFNGLBINDBUFFERPROC mBindBuffer = nullptr;
    PFNGLBUFFERDATAPROC mBufferData = nullptr;
    PFNGLBUFFERSUBDATAPROC mBufferSubData = nullptr;
    PFNGLBINDFRAMEBUFFERPROC mBindFramebuffer = nullptr;
    PFNGLGENFRAMEBUFFERSPROC mGenFramebuffers = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC mFramebufferTexture2D = nullptr;
    PFNGLBLITFRAMEBUFFERPROC mBlitFramebuffer = nullptr;
    PFNGLCREATESHADERPROC mCreateShader = nullptr;
    PFNGLSHADERSOURCEPROC mShaderSource = nullptr;
    PFNGLCOMPILESHADERPROC mCompileShader = nullptr;
    PFNGLGETSHADERIVPROC mGetShaderiv = nullptr;
    PFNGLCREATEPROGRAMPROC mCreateProgram = nullptr;
    PFNGLATTACHSHADERPROC mAttachShader = nullptr;
    PFNGLBINDATTRIBLOCATIONPROC mBindAttribLocation = nullptr;
    PFNGLLINKPROGRAMPROC mLinkProgram = nullptr;
    PFNGLGETPROGRAMIVPROC mGetProgramiv = nullptr;
    PFNGLUSEPROGRAMPROC mUseProgram = nullptr;
    PFNGLGETUNIFORMLOCATIONPROC mGetUniformLocation = nullptr;
    PFNGLUNIFORM1IPROC mUniform1i = nullptr;
    PFNGLVERTEXATTRIBPOINTERPROC mVertexAttribPointer = nullptr;
    PFNGLENABLEVERTEXATTRIBARRAYPROC mEnableVertexAttribArray = nullptr;
    PFNGLDISABLEVERTEXATTRIBARRAYPROC mDisableVertexAttribArray = nullptr;
    GLuint mBuffer = 0, mTexture = 0, mFrame = 0, mFrameTexture = 0, mProgram = 0;
    bool mShaderReady = false;
    std::vector<Vertex> mVertices;
};

// The platform, its window, an 800 x 600 display, the texture and the
// baseline, made once.
struct Display {
    Display() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        const std::string dir = (std::filesystem::temp_directory_path() / "cindrel-bench-renderer").string();
        std::filesystem::create_directories(dir + "/user");
        std::filesystem::create_directories(dir + "/common");
        std::filesystem::create_directories(dir + "/desktop");
        InitLog(dir.c_str());
        dx::test::SetDesktop(1920, 1080, 32);
        impl = new TPlatformImpl(nullptr, "--multiple", 1, true);
        platform = new TPlatform(impl);
        impl->CreateMainWindow();
        SetDataFolders((dir + "/user").c_str(), (dir + "/common").c_str(), (dir + "/desktop").c_str());
        win::ShowWindow(impl->GetWindow(), win::SW_SHOW);
        win::SetForegroundWindow(impl->GetWindow());
        renderer = TRenderer::Get();
        // Frames are timed as fast as they draw: no wait for the vertical
        // blank, which the baseline does not make either.
        renderer->GetPlatformData()->SetVSync(false);
        renderer->GetPlatformData()->UpdateDesktopMode();
        renderer->GetPlatformData()->SetDisplay(kWidth, kHeight, false, false, false, false);
        renderer->PushClipRect(TRect(0, 0, kWidth, kHeight));

        TTextureData* data = renderer->GetPlatformData()->CreateTextureData();
        data->mFlags = kTexGenerated | kTexAlpha;
        texture = std::make_shared<TTexture>(data);
        uint32_t* p = nullptr;
        uint32_t pitch = 0;
        if (data->CreateSurface(kSize, kSize, true) && texture->Lock(&p, &pitch)) {
            for (uint32_t y = 0; y < kSize; ++y)
                for (uint32_t x = 0; x < kSize; ++x) p[y * pitch + x] = TexturePixel(x, y);
            texture->Unlock();
        }
        ready = renderer->GetPlatformData()->IsDisplayActive() && SDL_GL_GetCurrentContext() && baseline.Init();
    }

    TPlatformImpl* impl = nullptr;
    TPlatform* platform = nullptr;
    TRenderer* renderer = nullptr;
    std::shared_ptr<TTexture> texture;
    Baseline baseline;
    bool ready = false;
};

Display& TheDisplay() {
    static Display display;
    return display;
}

// One frame of the scene through the renderer, presented.
bool RendererFrame(Display& d, int count, float turn) {
    TRenderer* r = d.renderer;
    if (!r->BeginDraw(false)) return false;
    r->Begin2d();
    r->SetTexture(d.texture);
    r->SetBlendMode(0);
    const TTextureData* data = d.texture->GetData();
    const TVec2 uv(float(kSize) / float(data->mSurfaceWidth), float(kSize) / float(data->mSurfaceHeight));
    const float half = kSize / 2.0f;
    for (int i = 0; i < count; ++i) {
        TMat3 transform = TMat3::MakeRotation(QuadTurn(turn, i));
        transform.At(2, 0) = QuadX(i);
        transform.At(2, 1) = QuadY(i);
        TVec2 corners[4] = {TVec2(-half, -half), TVec2(half, -half), TVec2(half, half), TVec2(-half, half)};
        TVertex quad[4];
        BuildQuadVertices(TVec2(0, 0), quad, corners, TVec2(0, 0), uv, transform, kAlpha, 1.0f, 1.0f, 1.0f);
        r->DrawVertices(6, TVertexArray::Create(quad, 4));
    }
    r->End2d();
    r->EndDraw(true);
    return true;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// CPU seconds used so far by every thread of the process, the GL driver's
// rasteriser threads included.
double ProcessSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + middle, values.end());
    return values[middle];
}

// Times `frame` (one frame drawn by the engine) against `baselineFrame` (the
// same picture drawn straight with OpenGL), frame by frame, and reports the
// figures. Both take the frame's turn and return whether they drew.
// When `fastFrame` is given (the same picture drawn the fastest way found),
// it is timed in the same loop and reported as "fast_baseline_fps" and
// "fast_ratio" (renderer frames per second over its frames per second).
template <class Frame, class BaselineFrame>
void CompareFrames(benchmark::State& state, int count, Frame frame, BaselineFrame baselineFrame,
                   const std::function<void(float)>& fastFrame = {}) {
    float turn = 0.0f;
    for (int i = 0; i < kWarmUpFrames; ++i) {
        if (!frame(turn)) {
            state.SkipWithError("frame refused");
            return;
        }
        baselineFrame(turn);
        if (fastFrame) fastFrame(turn);
        glFinish();
    }
    std::vector<double> fastTimes, fastRatios;
    // Per frame: the renderer's time, the baseline's, and their ratio. The
    // figures are medians, so that a frame caught by a burst of load on the
    // machine does not move them.
    std::vector<double> rendererTimes, baselineTimes, ratios;
    rendererTimes.reserve(1024);
    baselineTimes.reserve(1024);
    ratios.reserve(1024);
    double rendererCpu = 0.0, baselineCpu = 0.0;
    for (auto _ : state) {
        const double c0 = ProcessSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        if (!frame(turn)) {
            state.SkipWithError("frame refused");
            break;
        }
        glFinish();
        const auto t1 = std::chrono::steady_clock::now();
        const double c1 = ProcessSeconds();
        baselineFrame(turn);
        glFinish();
        const auto t2 = std::chrono::steady_clock::now();
        const double c2 = ProcessSeconds();
        rendererCpu += c1 - c0;
        baselineCpu += c2 - c1;
        const double renderer = Seconds(t1 - t0), baseline = Seconds(t2 - t1);
        rendererTimes.push_back(renderer);
        baselineTimes.push_back(baseline);
        if (renderer > 0.0) ratios.push_back(baseline / renderer);
        if (fastFrame) {
            fastFrame(turn);
            glFinish();
            const double fast = Seconds(std::chrono::steady_clock::now() - t2);
            fastTimes.push_back(fast);
            if (renderer > 0.0) fastRatios.push_back(fast / renderer);
        }
        turn += 0.02f;
    }
    if (!fastTimes.empty() && Median(fastTimes) > 0.0) {
        state.counters["fast_baseline_fps"] = 1.0 / Median(fastTimes);
        state.counters["fast_ratio"] = Median(fastRatios);
    }
    const double renderer = Median(rendererTimes), baseline = Median(baselineTimes);
    if (renderer > 0.0 && baseline > 0.0) {
        state.counters["fps"] = 1.0 / renderer;
        state.counters["baseline_fps"] = 1.0 / baseline;
        state.counters["ratio"] = Median(ratios);
    }
    // The same comparison in CPU time: what each frame costs the machine,
    // which a loaded machine disturbs far less than the time on the clock.
    if (rendererCpu > 0.0 && baselineCpu > 0.0) state.counters["cpu_ratio"] = baselineCpu / rendererCpu;
    state.SetItemsProcessed(state.iterations() * count);
}

// Every case: milliseconds per iteration on the clock, a warm-up, and at
// least 3 s of frames.
void FrameTiming(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5)->MinTime(3.0);
}

// The display, or null (the case skipped) when there is none.
Display* ReadyDisplay(benchmark::State& state) {
    Display& d = TheDisplay();
    if (d.ready) return &d;
    state.SkipWithError("no display");
    return nullptr;
}

// The same, against the baseline's scene of `count` rotated quads.
template <class Frame>
void CompareWithBaseline(benchmark::State& state, Display& d, int count, Frame frame) {
    std::function<void(float)> fast;
    if (d.baseline.ShaderReady()) fast = [&](float turn) { d.baseline.Frame(count, turn, true); };
    CompareFrames(
        state, count, frame, [&](float turn) { d.baseline.Frame(count, turn); }, fast);
}

void BM_RotatedQuads(benchmark::State& state) {
    Display* display = ReadyDisplay(state);
    if (!display) return;
    Display& d = *display;
    const int count = int(state.range(0));
    CompareWithBaseline(state, d, count, [&](float turn) { return RendererFrame(d, count, turn); });
}
BENCHMARK(BM_RotatedQuads)->Arg(200)->Arg(1000)->Arg(5000)->Apply(FrameTiming);

// The same scene as particles: 5000 records (position, up vector turned like
// the quads, scale 1, white at the quads' alpha) drawn by the 2-D particle
// renderer in one batch. The records are refreshed inside the timed frame,
// as the baseline computes its vertices inside its own.
void BM_Particles(benchmark::State& state) {
    Display* display = ReadyDisplay(state);
    if (!display) return;
    Display& d = *display;
    const int count = int(state.range(0));
    T2dParticleRenderer particles;
    particles.SetTexture(d.texture);
    std::vector<float> records(size_t(count) * T2dParticleRenderer::kDefaultCount);
    std::list<float*> live;
    for (int i = count - 1; i >= 0; --i) live.push_back(&records[size_t(i) * T2dParticleRenderer::kDefaultCount]);
    CompareWithBaseline(state, d, count, [&](float turn) {
        for (int i = 0; i < count; ++i) {
            float* r = &records[size_t(i) * T2dParticleRenderer::kDefaultCount];
            const float a = QuadTurn(turn, i);
            const float fill[T2dParticleRenderer::kDefaultCount] = {
                QuadX(i), QuadY(i), -std::sin(a), -std::cos(a), 1, 1, 1, 1, kAlpha, 0};
            std::copy(fill, fill + T2dParticleRenderer::kDefaultCount, r);
        }
        TRenderer* r = d.renderer;
        if (!r->BeginDraw(false)) return false;
        r->Begin2d();
        particles.Draw(TVec3(0.5f, 0.5f, 0.1f), 1.0f, live, count);
        r->End2d();
        r->EndDraw(true);
        return true;
    });
}
BENCHMARK(BM_Particles)->Arg(5000)->Apply(FrameTiming);

// The quads' scene as a sprite tree: a root and `count` child sprites, each
// showing the texture at the quads' alpha, placed and turned like quad i.
// Their transforms are set inside the timed frame, as the baseline computes
// its vertices inside its own.
void BM_Sprites(benchmark::State& state) {
    Display* display = ReadyDisplay(state);
    if (!display) return;
    Display& d = *display;
    const int count = int(state.range(0));
    const std::shared_ptr<TSprite> root = TSprite::Create(0);
    std::vector<std::shared_ptr<TSprite>> sprites;
    sprites.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        sprites.push_back(TSprite::Create(0, d.texture));
        sprites.back()->SetAlpha(kAlpha);
        root->AddChild(sprites.back());
    }
    CompareWithBaseline(state, d, count, [&](float turn) {
        for (int i = 0; i < count; ++i) {
            TMat3& transform = sprites[size_t(i)]->GetSpec().transform;
            transform = TMat3::MakeRotation(QuadTurn(turn, i));
            transform.At(2, 0) = QuadX(i);
            transform.At(2, 1) = QuadY(i);
        }
        TRenderer* r = d.renderer;
        if (!r->BeginDraw(false)) return false;
        r->Begin2d();
        r->SetBlendMode(0);
        root->Draw(TDrawSpec(), -1);
        r->End2d();
        r->EndDraw(true);
        return true;
    });
}
BENCHMARK(BM_Sprites)->Arg(1000)->Arg(5000)->Apply(FrameTiming);

// What a see-through spot costs a picture it meets: 200 of the quads, each
// drawn as the garden draws a tree in a spot, plainly through a soft mask
// and then faintly (additive, alpha 0.1) through its inverse, the mask's
// spots on the quad: the pointer's (reach 36, core 35 %) and, with the
// argument 2, the gardener's beside it (reach 60, core 60 %). The baseline
// is the same two passes of the same quads without a mask, in the same run:
// "ratio" is the masked frames per second over the plain ones.
void BM_SoftMask(benchmark::State& state) {
    Display* display = ReadyDisplay(state);
    if (!display) return;
    Display& d = *display;
    constexpr int kQuads = 200;
    const int spots = int(state.range(0));
    auto frame = [&](float turn, bool masked) {
        TRenderer* r = d.renderer;
        if (!r->BeginDraw(false)) return false;
        r->Begin2d();
        for (int pass = 0; pass < 2; ++pass) {
            r->SetBlendMode(pass == 0 ? 0 : 2);
            for (int i = 0; i < kQuads; ++i) {
                const TVec2 at(QuadX(i), QuadY(i));
                TDrawSpec spec(at, pass == 0 ? kAlpha : 0.1f);
                spec.transform.Rotate(QuadTurn(turn, i));
                if (masked) {
                    TSoftMask mask;
                    mask.inside = pass == 0 ? 0.0f : 1.0f;
                    mask.outside = 1.0f - mask.inside;
                    mask.AddSpot(at, 36.0f * 0.35f, 36.0f);
                    if (spots > 1) mask.AddSpot(at + TVec2(30, 20), 60.0f * 0.6f, 60.0f);
                    r->SetSoftMask(mask);
                }
                d.texture->Draw(spec);
            }
        }
        r->ClearSoftMask();
        r->End2d();
        r->EndDraw(true);
        return true;
    };
    CompareFrames(
        state, kQuads, [&](float turn) { return frame(turn, true); }, [&](float turn) { frame(turn, false); });
}
BENCHMARK(BM_SoftMask)->Arg(1)->Arg(2)->Apply(FrameTiming);

// A screen of text: 32 lines of about 100 characters in the built-in font at
// 14 pixels, dark green, drawn glyph by glyph through the text rasteriser
// (its spans replayed from its cache, as the window toolkit's text is).
constexpr int kTextLines = 32, kLineChars = 100, kLineHeight = 18;
constexpr float kTextPixels = 14.0f;
const TVec4 kTextColour(0.15f, 0.35f, 0.1f, 1.0f);
constexpr char kGardenText[] =
    "The gardener waters the roses by the fountain while 42 visitors stroll along the gravel paths. "
    "Tulips, daisies and lavender open in the morning sun; bees hum over the clover (and the pond). "
    "Sell ripe pumpkins at the market stall for 15 coins, then buy seeds, a new bench & three lanterns! "
    "Quick brown hedgehogs jump over lazy snails: WXYZ 0123456789 ?!;:'\"-+/=%. ";

void DrawTextScreen(TNbMiniVecDraw& draw, TVecFont* font, const std::shared_ptr<TTexture>& target) {
    const float scale = kTextPixels * 4.0f / 160.0f;  // font units to quarter pixels
    draw.mScaleX = draw.mScaleY = scale;
    for (int line = 0; line < kTextLines; ++line) {
        draw.SetOrigin(6.0f, float(14 + line * kLineHeight), target);
        float x = 0.0f;
        for (int c = 0; c < kLineChars; ++c) {
            const char ch = kGardenText[size_t(line * 53 + c) % (sizeof kGardenText - 1)];
            const int glyph = font->FindGlyph(uint8_t(ch));
            draw.DrawPath(font->GetGlyphData(glyph), int(x), 0);
            x += font->GetAdvance(glyph) * scale;
        }
    }
    draw.Flush();
}

// Draws a screen of text into the target, or through the renderer when the
// target is empty.
using TextDrawer = std::function<void(const std::shared_ptr<TTexture>& target)>;

// The spans of the screen of text: rasterised once into a texture in memory,
// each span replacing the pixels it covers, then read back as runs of one
// colour per row. Empty when the texture cannot be made.
std::vector<TextSpan> CaptureTextSpans(Display& d, const TextDrawer& drawText) {
    std::vector<TextSpan> spans;
    TTextureData* data = d.renderer->GetPlatformData()->CreateTextureData();
    data->mFlags = kTexGenerated | kTexAlpha;
    const auto target = std::make_shared<TTexture>(data);
    uint32_t* p = nullptr;
    uint32_t pitch = 0;
    if (!data->CreateSurface(kWidth, kHeight, true) || !target->Lock(&p, &pitch)) return spans;
    for (int y = 0; y < kHeight; ++y) std::fill_n(p + size_t(y) * pitch, kWidth, 0u);
    target->Unlock();
    TNbMiniVecDraw* draw = TNbMiniVecDraw::Create();
    draw->mReplace = true;
    drawText(target);
    draw->Flush();
    draw->mReplace = false;
    if (!target->Lock(&p, &pitch)) return spans;
    for (int y = 0; y < kHeight; ++y) {
        const uint32_t* row = p + size_t(y) * pitch;
        for (int x = 0; x < kWidth;) {
            int end = x + 1;
            while (end < kWidth && row[end] == row[x]) ++end;
            if (row[x] >> 24) spans.push_back(TextSpan{x, end, y, row[x]});
            x = end;
        }
    }
    target->Unlock();
    return spans;
}

// One frame of the screen of text through the renderer, presented; cleared
// to black first when asked.
bool TextFrame(Display& d, const TextDrawer& drawText, bool clear) {
    TRenderer* r = d.renderer;
    if (!r->BeginDraw(false)) return false;
    r->Begin2d();
    r->SetBlendMode(0);
    if (clear) {
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        r->FillRect(TRect(0, 0, kWidth, kHeight), black, nullptr);
    }
    drawText(nullptr);
    r->End2d();
    r->EndDraw(true);
    return true;
}

// Share of the text's pixels (lit in either picture) whose colour differs by
// more than 8 levels between the renderer's frame and the baseline's, both
// drawn on black: how closely the baseline draws the same picture.
double TextPictureMismatch(Display& d, const TextDrawer& drawText, const std::vector<TextSpan>& spans) {
    std::vector<uint32_t> shown;
    int w = 0, h = 0;
    if (!TextFrame(d, drawText, true) || !dx::test::ReadPresentedFrame(shown, w, h) || w != kWidth || h != kHeight)
        return -1.0;
    d.baseline.SpanFrame(spans, true);
    const std::vector<uint32_t> drawn = d.baseline.ReadFrame();
    int lit = 0, differing = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const uint32_t a = shown[i] & 0xFFFFFFu, b = drawn[i] & 0xFFFFFFu;
        if (a == 0 && b == 0) continue;
        ++lit;
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 8) {
                ++differing;
                break;
            }
    }
    return lit ? double(differing) / lit : -1.0;
}

// The renderer's text frames against the baseline drawing the same spans.
void CompareText(benchmark::State& state, Display& d, int glyphs, const TextDrawer& drawText) {
    const std::vector<TextSpan> spans = CaptureTextSpans(d, drawText);
    if (spans.empty()) {
        state.SkipWithError("no text drawn");
        return;
    }
    const double mismatch = TextPictureMismatch(d, drawText, spans);
    CompareFrames(
        state, glyphs, [&](float) { return TextFrame(d, drawText, false); },
        [&](float) { d.baseline.SpanFrame(spans); });
    state.counters["spans"] = double(spans.size());
    state.counters["picture_mismatch"] = mismatch;
}

// The screen of text drawn glyph by glyph straight through the rasteriser.
void BM_TextScreen(benchmark::State& state) {
    Display* display = ReadyDisplay(state);
    if (!display) return;
    TVecFont* font = GetFont("__DEFAULT");
    if (!font) {
        state.SkipWithError("no font");
        return;
    }
    CompareText(state, *display, kTextLines * kLineChars, [&](const std::shared_ptr<TTexture>& target) {
        TNbMiniVecDraw* draw = TNbMiniVecDraw::Create();
        draw->SetColor(1, kTextColour, 1.0f);
        DrawTextScreen(*draw, font, target);
    });
}
BENCHMARK(BM_TextScreen)->Apply(FrameTiming);

// The same amount of text as one paragraph laid out by the toolkit's text
// engine (TTextLayout: wrapped in an 788 x 588 box, drawn from its lines).
void BM_TextLayoutScreen(benchmark::State& state) {
    Display* display = ReadyDisplay(state);
    if (!display) return;
    std::string text;
    for (int c = 0; c < kTextLines * kLineChars; ++c) text += kGardenText[size_t(c) % (sizeof kGardenText - 1)];
    TTextLayout* layout = TTextLayout::Create(TString(text.c_str()), kWidth - 12, kHeight - 12, 0, "__DEFAULT",
                                              int32_t(kTextPixels), kTextColour);
    if (!layout) {
        state.SkipWithError("no layout");
        return;
    }
    CompareText(state, *display, int(text.size()), [&](const std::shared_ptr<TTexture>& target) {
        layout->mReplace = target != nullptr;  // the layout hands its own mode to the rasteriser
        layout->Draw(TVec2(6.0f, 6.0f), kHeight - 12, 1.0f, 0, 1.0f, target);
    });
    TTextLayout::Destroy(layout);
}
BENCHMARK(BM_TextLayoutScreen)->Apply(FrameTiming);

}  // namespace

BENCHMARK_MAIN();
