#include "platform/directx/GLBackend.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL2/SDL.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/directx/PixelFormat.h"

namespace dx {

void PixelBytes::Zero(size_t offset, size_t count) {
    Touch();
    if (!mBytes || count == 0) return;
    uint8_t* begin = mBytes.get() + offset;
    uint8_t* end = begin + count;
    constexpr size_t kLarge = 64 * 1024;
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    // The block's memory is the process's own anonymous memory (from
    // malloc), whose pages read as zero once dropped.
    auto* first = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(begin) + page - 1) & ~(page - 1));
    auto* last = reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(end) & ~(page - 1));
    if (count >= kLarge && first < last && madvise(first, size_t(last - first), MADV_DONTNEED) == 0) {
        std::fill(begin, first, uint8_t(0));
        std::fill(last, end, uint8_t(0));
        return;
    }
    std::fill(begin, end, uint8_t(0));
}

bool PixelBytes::Pack() {
    if (!mBytes || !mPacked.empty() || mSize % 4 != 0 || mSize == 0) return false;
    const size_t words = mSize / 4;
    // Pairs of words: packed, at most half of the bytes.
    const size_t most = words / 2;
    std::vector<uint32_t> packed;
    const uint8_t* bytes = mBytes.get();
    auto word = [&](size_t i) {
        uint32_t w;
        std::memcpy(&w, bytes + i * 4, 4);
        return w;
    };
    for (size_t i = 0; i < words;) {
        const uint32_t value = word(i);
        size_t run = 1;
        while (i + run < words && run < 0xFFFFFFFFu && word(i + run) == value) ++run;
        if (packed.size() + 2 > most) {
            mUnpackable = true;
            return false;
        }
        packed.push_back(uint32_t(run));
        packed.push_back(value);
        i += run;
    }
    packed.shrink_to_fit();
    mPacked = std::move(packed);
    mBytes.reset();
    return true;
}

void PixelBytes::Unpack() const {
    auto* bytes = static_cast<uint8_t*>(std::malloc(mSize));
    // Out of memory: the copy stays packed, and its user finds no bytes, as
    // after a failed allocation.
    if (!bytes) return;
    uint8_t* out = bytes;
    for (size_t i = 0; i + 1 < mPacked.size(); i += 2) {
        const uint32_t value = mPacked[i + 1];
        for (uint32_t n = 0; n < mPacked[i]; ++n, out += 4) std::memcpy(out, &value, 4);
    }
    mBytes.reset(bytes);
    mPacked.clear();
    mPacked.shrink_to_fit();
}

}  // namespace dx

namespace dx::gl {
namespace {

struct Procs {
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
    PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;
    // Buffer objects (optional: without them vertices stay in client memory).
    PFNGLGENBUFFERSPROC GenBuffers = nullptr;
    PFNGLDELETEBUFFERSPROC DeleteBuffers = nullptr;
    PFNGLBINDBUFFERPROC BindBuffer = nullptr;
    PFNGLBUFFERDATAPROC BufferData = nullptr;
    PFNGLBUFFERSUBDATAPROC BufferSubData = nullptr;
    // Shaders (optional: without them everything is fixed-function).
    PFNGLCREATESHADERPROC CreateShader = nullptr;
    PFNGLSHADERSOURCEPROC ShaderSource = nullptr;
    PFNGLCOMPILESHADERPROC CompileShader = nullptr;
    PFNGLGETSHADERIVPROC GetShaderiv = nullptr;
    PFNGLDELETESHADERPROC DeleteShader = nullptr;
    PFNGLCREATEPROGRAMPROC CreateProgram = nullptr;
    PFNGLATTACHSHADERPROC AttachShader = nullptr;
    PFNGLLINKPROGRAMPROC LinkProgram = nullptr;
    PFNGLGETPROGRAMIVPROC GetProgramiv = nullptr;
    PFNGLDELETEPROGRAMPROC DeleteProgram = nullptr;
    PFNGLUSEPROGRAMPROC UseProgram = nullptr;
    PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation = nullptr;
    PFNGLUNIFORM1IPROC Uniform1i = nullptr;
    // Optional: frees the compiler's state between compiles.
    PFNGLRELEASESHADERCOMPILERPROC ReleaseShaderCompiler = nullptr;
};

struct Context {
    SDL_GLContext context = nullptr;
    WindowHandle window = nullptr;  // the window the context is current with
    int uses = 0;
    unsigned generation = 1;
    // The window size of the last present in this context (0: none yet).
    int presentedWidth = 0, presentedHeight = 0;
    Procs p;
    int maxTexture = 0;
    bool buffers = false;     // buffer objects are available
    bool depthClamp = false;  // GL_DEPTH_CLAMP is available
    unsigned stream = 0;      // the stream vertex buffer
    unsigned reader = 0;      // framebuffer through which CopyTexels reads a texture
    FlushFn flush = nullptr;  // the owner of gathered draws not yet sent
    void* flushOwner = nullptr;
    // Conversion buffer of uploads and read-backs: every use writes the
    // pixels it reads, so it is never cleared (its pages are touched only
    // when written).
    PixelBytes pixels;
    // The small programs (modulate, texture alone): 0 until made, or when
    // making them failed; `tried` once making them was tried in this
    // context. `bound` is the one in use, or -1 for the fixed function.
    unsigned programs[4] = {0, 0, 0, 0};
    bool tried[4] = {false, false, false, false};
    int bound = -1;
    // Surfaces whose CPU copy was given up: read back before the context
    // that holds their only copy goes.
    std::vector<IDirectDrawSurface7*> dropped;
};
Context g;

// Gives up the CPU copy of a picture drawn from its GL copy (see
// SurfaceStore::cpuDropped).
void GiveUpCpu(IDirectDrawSurface7* s);

template <typename T>
bool Load(T& fn, const char* name) {
    fn = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
    return fn != nullptr;
}

bool LoadProcs() {
    Procs& p = g.p;
    return Load(p.GenFramebuffers, "glGenFramebuffers") && Load(p.DeleteFramebuffers, "glDeleteFramebuffers") &&
           Load(p.BindFramebuffer, "glBindFramebuffer") && Load(p.FramebufferTexture2D, "glFramebufferTexture2D") &&
           Load(p.FramebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           Load(p.CheckFramebufferStatus, "glCheckFramebufferStatus") &&
           Load(p.GenRenderbuffers, "glGenRenderbuffers") && Load(p.DeleteRenderbuffers, "glDeleteRenderbuffers") &&
           Load(p.BindRenderbuffer, "glBindRenderbuffer") && Load(p.RenderbufferStorage, "glRenderbufferStorage") &&
           Load(p.BlitFramebuffer, "glBlitFramebuffer");
}

bool LoadBufferProcs() {
    Procs& p = g.p;
    return Load(p.GenBuffers, "glGenBuffers") && Load(p.DeleteBuffers, "glDeleteBuffers") &&
           Load(p.BindBuffer, "glBindBuffer") && Load(p.BufferData, "glBufferData") &&
           Load(p.BufferSubData, "glBufferSubData");
}

bool LoadShaderProcs() {
    Procs& p = g.p;
    return Load(p.CreateShader, "glCreateShader") && Load(p.ShaderSource, "glShaderSource") &&
           Load(p.CompileShader, "glCompileShader") && Load(p.GetShaderiv, "glGetShaderiv") &&
           Load(p.DeleteShader, "glDeleteShader") && Load(p.CreateProgram, "glCreateProgram") &&
           Load(p.AttachShader, "glAttachShader") && Load(p.LinkProgram, "glLinkProgram") &&
           Load(p.GetProgramiv, "glGetProgramiv") && Load(p.DeleteProgram, "glDeleteProgram") &&
           Load(p.UseProgram, "glUseProgram") && Load(p.GetUniformLocation, "glGetUniformLocation") &&
           Load(p.Uniform1i, "glUniform1i");
}

unsigned CompileShader(GLenum kind, const char* source) {
    const unsigned shader = g.p.CreateShader(kind);
    g.p.ShaderSource(shader, 1, &source, nullptr);
    g.p.CompileShader(shader);
    GLint ok = 0;
    g.p.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    g.p.DeleteShader(shader);
    return 0;
}

// The small programs. They read the fixed-function matrices and vertex
// arrays, and the colour through the built-in varyings so that flat shading
// still holds; the texture coordinates pass as two components, so that the
// rasteriser samples without a projective divide. Program 0 modulates the
// texture by the vertex colour; program 1 gives the texture alone, what
// program 0 gives when every vertex colour is opaque white, with no colour
// to interpolate. Programs 2 and 3 are the same two for draws whose
// vertices all have one clip-space w (every 2-D draw): they interpolate
// without the per-pixel perspective divide, which gives the same values
// when w is the same at every vertex, and colour them smoothly.
constexpr int kModulate = 0, kTextureAlone = 1, kModulateAffine = 2, kTextureAffine = 3;
constexpr int kPrograms = 4;

unsigned MakeProgram(int which) {
    static const char* const kVertex =
        "#version 120\n"
        "varying vec2 uv;\n"
        "void main() {\n"
        "    gl_Position = ftransform();\n"
        "    gl_FrontColor = gl_Color;\n"
        "    gl_BackColor = gl_Color;\n"
        "    uv = gl_MultiTexCoord0.xy;\n"
        "}\n";
    static const char* const kVertexAlone =
        "#version 120\n"
        "varying vec2 uv;\n"
        "void main() {\n"
        "    gl_Position = ftransform();\n"
        "    uv = gl_MultiTexCoord0.xy;\n"
        "}\n";
    static const char* const kFragment =
        "#version 120\n"
        "uniform sampler2D image;\n"
        "varying vec2 uv;\n"
        "void main() { gl_FragColor = texture2D(image, uv) * gl_Color; }\n";
    static const char* const kFragmentAlone =
        "#version 120\n"
        "uniform sampler2D image;\n"
        "varying vec2 uv;\n"
        "void main() { gl_FragColor = texture2D(image, uv); }\n";
    static const char* const kVertexAffine =
        "#version 130\n"
        "noperspective out vec2 uv;\n"
        "noperspective out vec4 colour;\n"
        "void main() {\n"
        "    gl_Position = ftransform();\n"
        "    colour = gl_Color;\n"
        "    uv = gl_MultiTexCoord0.xy;\n"
        "}\n";
    static const char* const kVertexAffineAlone =
        "#version 130\n"
        "noperspective out vec2 uv;\n"
        "void main() {\n"
        "    gl_Position = ftransform();\n"
        "    uv = gl_MultiTexCoord0.xy;\n"
        "}\n";
    static const char* const kFragmentAffine =
        "#version 130\n"
        "uniform sampler2D image;\n"
        "noperspective in vec2 uv;\n"
        "noperspective in vec4 colour;\n"
        "void main() { gl_FragColor = texture2D(image, uv) * colour; }\n";
    static const char* const kFragmentAffineAlone =
        "#version 130\n"
        "uniform sampler2D image;\n"
        "noperspective in vec2 uv;\n"
        "void main() { gl_FragColor = texture2D(image, uv); }\n";
    static const char* const kSources[kPrograms][2] = {{kVertex, kFragment},
                                                       {kVertexAlone, kFragmentAlone},
                                                       {kVertexAffine, kFragmentAffine},
                                                       {kVertexAffineAlone, kFragmentAffineAlone}};
    if (!LoadShaderProcs()) return 0;
    const unsigned vertex = CompileShader(GL_VERTEX_SHADER, kSources[which][0]);
    const unsigned fragment = CompileShader(GL_FRAGMENT_SHADER, kSources[which][1]);
    unsigned program = 0;
    if (vertex && fragment) {
        program = g.p.CreateProgram();
        g.p.AttachShader(program, vertex);
        g.p.AttachShader(program, fragment);
        g.p.LinkProgram(program);
        GLint linked = 0;
        g.p.GetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked) {
            g.p.UseProgram(program);
            g.p.Uniform1i(g.p.GetUniformLocation(program, "image"), 0);
            g.p.UseProgram(0);
            g.bound = -1;
        } else {
            g.p.DeleteProgram(program);
            program = 0;
        }
    }
    if (vertex) g.p.DeleteShader(vertex);
    if (fragment) g.p.DeleteShader(fragment);
    // The compiler keeps its built-in functions after a compile (several
    // megabytes in a software driver); programs are made once per context,
    // so the next one builds them again at little cost.
    if (g.p.ReleaseShaderCompiler || (SDL_GL_ExtensionSupported("GL_ARB_ES2_compatibility") &&
                                      Load(g.p.ReleaseShaderCompiler, "glReleaseShaderCompiler")))
        g.p.ReleaseShaderCompiler();
    if (!program) {
        static const char* const kNames[kPrograms] = {"modulate", "texture", "affine modulate", "affine texture"};
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "DirectX stand-in: no %s program, %s", kNames[which],
                    which >= kModulateAffine ? "the perspective one serves" : "fixed function only");
    }
    return program;
}

// Makes program `which` the one in use; false (nothing changed) when it
// cannot be made.
bool UseProgram(int which) {
    if (!g.context) return false;
    if (!g.tried[which]) {
        g.tried[which] = true;
        g.programs[which] = MakeProgram(which);
    }
    if (!g.programs[which]) return false;
    if (g.bound != which) g.p.UseProgram(g.programs[which]);
    g.bound = which;
    return true;
}

// Forgets the programs (the context that held them is gone).
void ForgetPrograms() {
    for (int i = 0; i < kPrograms; ++i) {
        g.programs[i] = 0;
        g.tried[i] = false;
    }
    g.bound = -1;
}

bool Live(const SurfaceStore& st) { return st.generation == g.generation && g.context; }

// The shared conversion buffer, sized for `count` pixels (it only grows);
// null when out of memory. Its contents are left from the last use.
uint32_t* PixelBuffer(size_t count) {
    const size_t bytes = count * sizeof(uint32_t);
    if (!g.pixels.Allocated() || g.pixels.size() < bytes) {
        g.pixels.SetSize(bytes);
        if (!g.pixels.AllocateForOverwrite()) return nullptr;
    }
    return reinterpret_cast<uint32_t*>(g.pixels.data());
}

bool Empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

bool Whole(IDirectDrawSurface7* s, const RECT& r) {
    return r.left == 0 && r.top == 0 && DWORD(r.right) == s->Width() && DWORD(r.bottom) == s->Height();
}

// Pixels of one band of a converted upload: the conversion buffer stays
// this small whatever the surface's size, so its pages are touched once and
// then reused.
constexpr size_t kBandPixels = 64 * 1024;

// Uploads a box of the CPU pixels into the surface's texture, as BGRA bytes
// (GL_BGRA order): straight from the CPU copy when it holds them so
// (A8R8G8B8, whose rows have no padding), else converted band by band (a
// copy never allocated gives zero bytes).
bool UploadBox(IDirectDrawSurface7* s, const RECT& box) {
    SurfaceStore& st = s->Store();
    const DDPIXELFORMAT& pf = s->Format();
    const int w = box.right - box.left, h = box.bottom - box.top;
    glBindTexture(GL_TEXTURE_2D, st.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const uint8_t* first = st.cpu.Allocated()
                               ? st.cpu.data() + size_t(box.top) * s->Pitch() + size_t(box.left) * BytesPerPixel(pf)
                               : nullptr;
    if (first && IsRgb32Alpha(pf)) {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(s->Width()));
        glTexSubImage2D(GL_TEXTURE_2D, 0, box.left, box.top, w, h, GL_BGRA, GL_UNSIGNED_BYTE, first);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        return true;
    }
    const int rows = std::min(h, std::max(1, int(kBandPixels / size_t(w))));
    uint32_t* band = PixelBuffer(size_t(w) * size_t(rows));
    if (!band) return false;
    if (!first) std::fill_n(band, size_t(w) * size_t(rows), 0u);
    for (int y = 0; y < h; y += rows) {
        const int n = std::min(rows, h - y);
        for (int i = 0; first && i < n; ++i)
            DecodeRow(pf, first + size_t(y + i) * s->Pitch(), band + size_t(i) * size_t(w), size_t(w));
        glTexSubImage2D(GL_TEXTURE_2D, 0, box.left, box.top + y, w, n, GL_BGRA, GL_UNSIGNED_BYTE, band);
    }
    return true;
}

bool MakeTexture(IDirectDrawSurface7* s) {
    SurfaceStore& st = s->Store();
    if (Live(st) && (st.texture || st.depth)) return true;
    st.texture = st.framebuffer = st.depth = 0;
    st.generation = g.generation;
    st.glStale = RECT{};
    if (s->IsZBuffer()) {
        g.p.GenRenderbuffers(1, &st.depth);
        g.p.BindRenderbuffer(GL_RENDERBUFFER, st.depth);
        g.p.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, s->Width(), s->Height());
        return glGetError() == GL_NO_ERROR;
    }
    glGenTextures(1, &st.texture);
    glBindTexture(GL_TEXTURE_2D, st.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (st.mipmaps) glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s->Width(), s->Height(), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    st.glValid = false;
    return glGetError() == GL_NO_ERROR;
}

bool MakeFramebuffer(IDirectDrawSurface7* s) {
    SurfaceStore& st = s->Store();
    if (!MakeTexture(s)) return false;
    if (!st.framebuffer) {
        g.p.GenFramebuffers(1, &st.framebuffer);
        g.p.BindFramebuffer(GL_FRAMEBUFFER, st.framebuffer);
        g.p.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, st.texture, 0);
    } else {
        g.p.BindFramebuffer(GL_FRAMEBUFFER, st.framebuffer);
    }
    return true;
}

}  // namespace

bool Acquire(WindowHandle window) {
    if (!window) return false;
    if (!g.context) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        g.context = SDL_GL_CreateContext(window);
        if (!g.context) {
            SDL_LogError(SDL_LOG_CATEGORY_RENDER, "DirectX stand-in: no OpenGL context: %s", SDL_GetError());
            return false;
        }
        g.window = window;
        g.presentedWidth = g.presentedHeight = 0;
        ++g.generation;
        // Presenting does not wait on its own: the display's wait for the
        // vertical blank (the setting "vsync") paces the frames, the same on
        // every driver.
        SDL_GL_SetSwapInterval(0);
        if (!LoadProcs()) {
            SDL_LogError(SDL_LOG_CATEGORY_RENDER, "DirectX stand-in: framebuffer objects are not available");
            SDL_GL_DeleteContext(g.context);
            g.context = nullptr;
            return false;
        }
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &g.maxTexture);
        g.buffers = LoadBufferProcs();
        g.depthClamp =
            SDL_GL_ExtensionSupported("GL_ARB_depth_clamp") || SDL_GL_ExtensionSupported("GL_NV_depth_clamp");
        if (!g.depthClamp)
            SDL_LogWarn(SDL_LOG_CATEGORY_RENDER,
                        "DirectX stand-in: no depth clamping: draws with clipping off are still cut at the near "
                        "and far planes");
        g.stream = 0;
        g.reader = 0;
        ForgetPrograms();
    }
    ++g.uses;
    return UseWindow(window);
}

void Release() {
    if (g.uses > 0 && --g.uses == 0 && g.context) {
        FlushPending();
        // Pictures held only in GL come back to the CPU before the context
        // and their textures go.
        for (const std::vector<IDirectDrawSurface7*> dropped = g.dropped; IDirectDrawSurface7 * s : dropped)
            EnsureCPU(s);
        if (g.stream) g.p.DeleteBuffers(1, &g.stream);
        if (g.reader) g.p.DeleteFramebuffers(1, &g.reader);
        g.reader = 0;
        for (unsigned program : g.programs)
            if (program) g.p.DeleteProgram(program);
        ForgetPrograms();
        g.stream = 0;
        SDL_GL_DeleteContext(g.context);
        g.context = nullptr;
        g.window = nullptr;
        ++g.generation;
    }
}

bool Current() { return g.context != nullptr; }

bool UseWindow(WindowHandle window) {
    if (!g.context || !window) return false;
    if (window == g.window && SDL_GL_GetCurrentContext() == g.context) return true;
    FlushPending();
    if (SDL_GL_MakeCurrent(window, g.context) != 0) {
        SDL_LogError(SDL_LOG_CATEGORY_RENDER, "DirectX stand-in: cannot use the window: %s", SDL_GetError());
        return false;
    }
    g.window = window;
    return true;
}

int MaxTextureSize() { return g.maxTexture; }

bool DepthClamp() { return g.depthClamp; }

const char* Vendor() { return g.context ? reinterpret_cast<const char*>(glGetString(GL_VENDOR)) : ""; }
const char* Renderer() { return g.context ? reinterpret_cast<const char*>(glGetString(GL_RENDERER)) : ""; }
const char* Version() { return g.context ? reinterpret_cast<const char*>(glGetString(GL_VERSION)) : ""; }

namespace {

// Makes the surface's GL copy current: with `overwrite` its pixels are about
// to be replaced whole, so the CPU copy is not uploaded.
bool MakeGLCurrent(IDirectDrawSurface7* s, bool overwrite) {
    if (!g.context) return false;
    FlushPending();
    SurfaceStore& st = s->Store();
    if (!Live(st)) {
        // The context changed since the GL copy was made: only the CPU copy
        // can still be current.
        st.texture = st.framebuffer = st.depth = 0;
        st.glValid = false;
        st.glStale = RECT{};
    }
    if (!MakeTexture(s)) return false;
    if (s->IsZBuffer() || st.glValid) return true;
    if (st.cpuValid && !overwrite) {
        if (Empty(st.glStale) && !st.cpu.Allocated() && !st.mipmaps) {
            // Never written: all zero bytes, which a clear of the texture
            // gives without reading any (a mipmapped one is uploaded: only
            // an upload makes its smaller levels again).
            if (!MakeFramebuffer(s)) return false;
            ClearBound(RECT{0, 0, LONG(s->Width()), LONG(s->Height())}, true, 0, false, 1.0f);
            g.p.BindFramebuffer(GL_FRAMEBUFFER, 0);
        } else if (!UploadBox(s, Empty(st.glStale) ? RECT{0, 0, LONG(s->Width()), LONG(s->Height())} : st.glStale)) {
            // Only the box written on the CPU when the rest of the GL copy
            // is still current.
            return false;
        }
    }
    st.glValid = true;
    st.glStale = RECT{};
    return true;
}

}  // namespace

bool EnsureGL(IDirectDrawSurface7* s) { return MakeGLCurrent(s, false); }

namespace {

// Reads box `r` of the source's GL copy into the CPU copy of `dst` (allocated)
// at (x, y), in its format: 32-bit rows straight into place (X8R8G8B8 then
// keeps 0 in its unused byte), other formats a band of rows at a time.
bool ReadBox(IDirectDrawSurface7* src, const RECT& r, IDirectDrawSurface7* dst, int x, int y) {
    if (!MakeFramebuffer(src)) return false;
    SurfaceStore& st = dst->Store();
    const DDPIXELFORMAT& pf = dst->Format();
    const int w = r.right - r.left, h = r.bottom - r.top, bpp = BytesPerPixel(pf);
    uint8_t* first = st.cpu.data() + size_t(y) * dst->Pitch() + size_t(x) * bpp;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    if (IsRgb32(pf)) {
        glPixelStorei(GL_PACK_ROW_LENGTH, GLint(dst->Pitch() / 4));
        glReadPixels(r.left, r.top, w, h, GL_BGRA, GL_UNSIGNED_BYTE, first);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        if (!IsRgb32Alpha(pf))
            for (int row = 0; row < h; ++row)
                for (uint8_t *p = first + size_t(row) * dst->Pitch() + 3, *end = p + size_t(w) * 4; p < end; p += 4)
                    *p = 0;
        return true;
    }
    const int rows = std::min(h, std::max(1, int(kBandPixels / size_t(w))));
    uint32_t* band = PixelBuffer(size_t(w) * size_t(rows));
    if (!band) return false;
    for (int row = 0; row < h; row += rows) {
        const int n = std::min(rows, h - row);
        glReadPixels(r.left, r.top + row, w, n, GL_BGRA, GL_UNSIGNED_BYTE, band);
        for (int i = 0; i < n; ++i)
            EncodeRow(pf, band + size_t(i) * size_t(w), first + size_t(row + i) * dst->Pitch(), size_t(w));
    }
    return true;
}

// The CPU copy is back (or written anew): the surface no longer waits on
// the context for its pixels.
void Undrop(IDirectDrawSurface7* s) {
    SurfaceStore& st = s->Store();
    if (!st.cpuDropped) return;
    st.cpuDropped = false;
    std::erase(g.dropped, s);
}

}  // namespace

bool EnsureCPU(IDirectDrawSurface7* s) {
    SurfaceStore& st = s->Store();
    if (st.cpuValid) return st.cpu.Allocated() || st.cpu.AllocateZeroed();
    FlushPending();
    if (!Live(st) || !st.glValid || s->IsZBuffer()) {
        // Nothing current anywhere (a lost context): the pixels read as zero.
        if (!st.cpu.Allocated() && !st.cpu.AllocateZeroed()) return false;
        st.cpu.Zero();
        st.cpuValid = true;
        return true;
    }
    // The read-back fills every byte of a 32-bit copy (its rows have no
    // padding).
    if (!st.cpu.Allocated() && !(IsRgb32(s->Format()) ? st.cpu.AllocateForOverwrite() : st.cpu.AllocateZeroed()))
        return false;
    if (st.cpuDropped) {
        // A given-up picture (A8R8G8B8, rows without padding) comes back
        // from its texture as stored, without making it a framebuffer.
        glBindTexture(GL_TEXTURE_2D, st.texture);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, st.cpu.data());
        if (glGetError() != GL_NO_ERROR) return false;
        Undrop(s);
    } else if (!ReadBox(s, RECT{0, 0, LONG(s->Width()), LONG(s->Height())}, s, 0, 0)) {
        return false;
    }
    st.cpuValid = true;
    return true;
}

bool ReadInto(IDirectDrawSurface7* dst, const RECT& d, IDirectDrawSurface7* src, const RECT& r) {
    SurfaceStore& st = dst->Store();
    if (!g.context || src == dst || !st.cpuValid || !st.cpu.Allocated() || (Live(st) && (st.texture || st.depth)) ||
        dst->IsZBuffer() || src->IsZBuffer() || d.right - d.left != r.right - r.left ||
        d.bottom - d.top != r.bottom - r.top)
        return false;
    FlushPending();
    if (!EnsureGL(src) || !EnsureCPU(dst) || !ReadBox(src, r, dst, d.left, d.top)) return false;
    CpuWritten(dst, d);
    return true;
}

void CpuWritten(IDirectDrawSurface7* s) { CpuWritten(s, RECT{0, 0, LONG(s->Width()), LONG(s->Height())}); }

void CpuWritten(IDirectDrawSurface7* s, const RECT& box) {
    // Gathered draws that read the old GL copy go out before it is dropped.
    FlushPending();
    SurfaceStore& st = s->Store();
    // Written again after its CPU copy came back: the game draws into it,
    // so it keeps both copies from now on. Written without reading it back
    // (a lost surface cleared, to be loaded again), it is a new picture.
    if (st.cpuDropped)
        st.cpuGivenUp = false;
    else if (st.cpuGivenUp)
        st.cpuKept = true;
    Undrop(s);
    st.opaqueRun.clear();
    st.alphaExtent.clear();
    st.cpuValid = true;
    if (Empty(box)) return;
    if (st.glValid) {
        st.glValid = false;
        st.glStale = box;
    } else if (!Empty(st.glStale)) {
        // The box grows to hold both writes.
        st.glStale = RECT{std::min(st.glStale.left, box.left), std::min(st.glStale.top, box.top),
                          std::max(st.glStale.right, box.right), std::max(st.glStale.bottom, box.bottom)};
    }
}

void GlWritten(IDirectDrawSurface7* s) {
    SurfaceStore& st = s->Store();
    st.opaqueRun.clear();
    st.alphaExtent.clear();
    st.glValid = true;
    st.glStale = RECT{};
    st.cpuValid = false;
}

bool GLCurrentWhole(IDirectDrawSurface7* s, const RECT& box) {
    const SurfaceStore& st = s->Store();
    return Whole(s, box) && st.glValid && st.cpuValid && Live(st) && !s->IsZBuffer() && !st.mipmaps;
}

bool ClearBoth(IDirectDrawSurface7* s, uint32_t argb) {
    SurfaceStore& st = s->Store();
    if (!BindTarget(s)) return false;
    ClearBound(RECT{0, 0, LONG(s->Width()), LONG(s->Height())}, true, argb, false, 1.0f);
    st.opaqueRun.clear();
    st.alphaExtent.clear();
    return true;
}

void Free(SurfaceStore& st) {
    FlushPending();
    std::erase_if(g.dropped, [&](IDirectDrawSurface7* s) { return &s->Store() == &st; });
    st.cpuDropped = false;
    if (Live(st)) {
        if (st.framebuffer) g.p.DeleteFramebuffers(1, &st.framebuffer);
        if (st.texture) glDeleteTextures(1, &st.texture);
        if (st.depth) g.p.DeleteRenderbuffers(1, &st.depth);
    }
    st.texture = st.framebuffer = st.depth = 0;
    st.glValid = false;
    st.glStale = RECT{};
    st.opaqueRun.clear();
    st.alphaExtent.clear();
    st.depthClears.clear();
}

bool BindTarget(IDirectDrawSurface7* s, bool depth) {
    FlushPending();
    if (!EnsureGL(s) || !MakeFramebuffer(s)) return false;
    IDirectDrawSurface7* z = depth ? s->AttachedZBuffer() : nullptr;
    unsigned buffer = 0;
    if (z && EnsureGL(z)) buffer = z->Store().depth;
    g.p.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffer);
    if (g.p.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    if (buffer) {
        std::vector<std::pair<RECT, float>>& clears = z->Store().depthClears;
        for (const auto& [rect, value] : clears) ClearBound(rect, false, 0, true, value);
        clears.clear();
        GlWritten(z);
    }
    return true;
}

void ClearDepth(IDirectDrawSurface7* target, const RECT& rect, float z) {
    IDirectDrawSurface7* zbuf = target->AttachedZBuffer();
    if (!zbuf) return;
    std::vector<std::pair<RECT, float>>& clears = zbuf->Store().depthClears;
    // A waiting clear inside this one no longer shows.
    std::erase_if(clears, [&](const auto& c) {
        return c.first.left >= rect.left && c.first.top >= rect.top && c.first.right <= rect.right &&
               c.first.bottom <= rect.bottom;
    });
    clears.emplace_back(rect, z);
    // Many different rectangles: made now rather than kept.
    if (clears.size() > 16) BindTarget(target, true);
}

bool BindTexture(IDirectDrawSurface7* s) {
    if (!EnsureGL(s)) return false;
    glBindTexture(GL_TEXTURE_2D, s->Store().texture);
    GiveUpCpu(s);
    return true;
}

void BindWhite() {
    static GLuint tex = 0;
    static unsigned made = 0;
    if (made != g.generation) {
        const uint32_t white = 0xFFFFFFFFu;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);
        made = g.generation;
    }
    glBindTexture(GL_TEXTURE_2D, tex);
}

bool UseModulateProgram(bool affine) { return (affine && UseProgram(kModulateAffine)) || UseProgram(kModulate); }

bool UseTextureProgram(bool affine) { return (affine && UseProgram(kTextureAffine)) || UseProgram(kTextureAlone); }

void UseFixedFunction() {
    if (g.context && g.bound >= 0) g.p.UseProgram(0);
    g.bound = -1;
}

namespace {

// Whether [x0, x1] x [y0, y1] is a box inside the surface and `table`
// describes its current pixels or can be counted from the CPU copy.
bool TableBox(IDirectDrawSurface7* s, const std::vector<int>& table, int x0, int y0, int x1, int y1) {
    const int w = int(s->Width()), h = int(s->Height());
    return (s->Store().cpuValid || !table.empty()) && !s->IsZBuffer() && x0 >= 0 && y0 >= 0 && x1 < w && y1 < h &&
           x0 <= x1 && y0 <= y1;
}

}  // namespace

bool Opaque(IDirectDrawSurface7* s, int x0, int y0, int x1, int y1) {
    SurfaceStore& st = s->Store();
    const int w = int(s->Width()), h = int(s->Height());
    if (!TableBox(s, st.opaqueRun, x0, y0, x1, y1)) return false;
    if (st.opaqueRun.empty()) {
        // Each row's run of opaque texels from its left end, counted from
        // the CPU copy once and kept until the pixels change.
        const DDPIXELFORMAT& pf = s->Format();
        const int bpp = BytesPerPixel(pf);
        st.opaqueRun.assign(size_t(h), 0);
        if (!st.cpu.Allocated()) {
            const uint8_t zero[4] = {0, 0, 0, 0};
            std::fill(st.opaqueRun.begin(), st.opaqueRun.end(), (DecodePixel(pf, zero) >> 24) == 0xFF ? w : 0);
        } else {
            // A texel is opaque when all its alpha bits are set (every texel
            // of a format without alpha): tested on the raw 16- or 32-bit
            // value, without decoding the colour.
            const uint32_t alphaMask = (pf.dwFlags & DDPF_ALPHAPIXELS) ? pf.dwRGBAlphaBitMask : 0;
            const bool rawTest = (bpp == 2 || bpp == 4) && (!alphaMask || (alphaMask >> MaskShift(alphaMask)) <= 0xFF);
            for (int y = 0; y < h; ++y) {
                const uint8_t* row = st.cpu.data() + size_t(y) * s->Pitch();
                int x = 0;
                if (!rawTest) {
                    while (x < w && (DecodePixel(pf, row + size_t(x) * bpp) >> 24) == 0xFF) ++x;
                } else if (!alphaMask) {
                    x = w;
                } else if (bpp == 4) {
                    uint32_t raw;
                    while (x < w && (std::memcpy(&raw, row + size_t(x) * 4, 4), (raw & alphaMask) == alphaMask)) ++x;
                } else {
                    uint16_t raw;
                    while (x < w && (std::memcpy(&raw, row + size_t(x) * 2, 2), (raw & alphaMask) == alphaMask)) ++x;
                }
                st.opaqueRun[size_t(y)] = x;
            }
        }
    }
    for (int y = y0; y <= y1; ++y)
        if (st.opaqueRun[size_t(y)] <= x1) return false;
    return true;
}

bool NarrowToVisible(IDirectDrawSurface7* s, int& x0, int& y0, int& x1, int& y1) {
    SurfaceStore& st = s->Store();
    const int w = int(s->Width()), h = int(s->Height());
    if (!TableBox(s, st.alphaExtent, x0, y0, x1, y1)) return false;
    if (st.alphaExtent.empty()) {
        // Each row's first and last texel of non-zero alpha, counted from
        // the CPU copy once and kept until the pixels change.
        const DDPIXELFORMAT& pf = s->Format();
        const int bpp = BytesPerPixel(pf);
        st.alphaExtent.assign(size_t(h) * 2, 0);
        const uint8_t zero[4] = {0, 0, 0, 0};
        const bool clear = (DecodePixel(pf, zero) >> 24) == 0;
        for (int y = 0; y < h; ++y) {
            int first = 0, last = w - 1;
            if (!st.cpu.Allocated()) {
                if (clear) first = w, last = -1;
            } else if (IsRgb32Alpha(pf)) {
                const uint8_t* alpha = st.cpu.data() + size_t(y) * s->Pitch() + 3;
                while (first < w && alpha[size_t(first) * 4] == 0) ++first;
                while (last > first && alpha[size_t(last) * 4] == 0) --last;
            } else {
                const uint8_t* row = st.cpu.data() + size_t(y) * s->Pitch();
                auto seen = [&](int x) { return (DecodePixel(pf, row + size_t(x) * bpp) >> 24) != 0; };
                while (first < w && !seen(first)) ++first;
                while (last > first && !seen(last)) --last;
            }
            if (first >= w) last = -1;
            st.alphaExtent[size_t(y) * 2] = first;
            st.alphaExtent[size_t(y) * 2 + 1] = last;
        }
    }
    int left = x1 + 1, right = x0 - 1, top = y1 + 1, bottom = y0 - 1;
    for (int y = y0; y <= y1; ++y) {
        const int first = std::max(st.alphaExtent[size_t(y) * 2], x0);
        const int last = std::min(st.alphaExtent[size_t(y) * 2 + 1], x1);
        if (first > last) continue;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    x0 = left;
    x1 = right;
    y0 = top;
    y1 = bottom;
    return true;
}

namespace {

// Smaller pictures keep their CPU copy: what giving it up saves is not worth
// a read-back.
constexpr size_t kGiveUpBytes = 16 * 1024;

void GiveUpCpu(IDirectDrawSurface7* s) {
    SurfaceStore& st = s->Store();
    // A texture drawn from its GL copy, never a target and never written
    // since its CPU copy was first given up; A8R8G8B8 only, which comes back
    // from GL byte for byte.
    if (st.cpuKept || st.cpuDropped || !st.cpuValid || !st.glValid || !st.cpu.Allocated() || !Live(st) ||
        st.framebuffer || !(s->Caps() & DDSCAPS_TEXTURE) || s->IsPrimary() || s->IsZBuffer() || s->Locked() ||
        st.cpu.size() < kGiveUpBytes || !IsRgb32Alpha(s->Format()))
        return;
    // The per-row tables the draws consult are counted first; they stay
    // while the pixels do not change.
    int x0 = 0, y0 = 0, x1 = int(s->Width()) - 1, y1 = int(s->Height()) - 1;
    Opaque(s, 0, 0, 0, 0);
    NarrowToVisible(s, x0, y0, x1, y1);
    st.cpu.SetSize(st.cpu.size());
    st.cpuValid = false;
    st.cpuDropped = st.cpuGivenUp = true;
    g.dropped.push_back(s);
}

}  // namespace

bool Blit(IDirectDrawSurface7* dst, const RECT& d, IDirectDrawSurface7* src, const RECT& r) {
    FlushPending();
    // A copy onto the whole of `dst` needs none of its old pixels in GL
    // (save a mipmapped one, whose smaller levels come from the upload).
    if (!EnsureGL(src) || !MakeGLCurrent(dst, Whole(dst, d) && src != dst && !dst->Store().mipmaps) ||
        !MakeFramebuffer(src))
        return false;
    const unsigned readFb = src->Store().framebuffer;
    if (!MakeFramebuffer(dst)) return false;
    g.p.BindFramebuffer(GL_READ_FRAMEBUFFER, readFb);
    g.p.BindFramebuffer(GL_DRAW_FRAMEBUFFER, dst->Store().framebuffer);
    glDisable(GL_SCISSOR_TEST);
    g.p.BlitFramebuffer(r.left, r.top, r.right, r.bottom, d.left, d.top, d.right, d.bottom, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
    g.p.BindFramebuffer(GL_FRAMEBUFFER, 0);
    GlWritten(dst);
    return glGetError() == GL_NO_ERROR;
}

void ClearBound(const RECT& r, bool colour, uint32_t argb, bool depth, float z) {
    FlushPending();
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
    GLbitfield bits = 0;
    if (colour) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                     (argb >> 24) / 255.0f);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        glDepthMask(GL_TRUE);
        glClearDepth(z);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);
}

bool CopyTexels(IDirectDrawSurface7* dst, const RECT& d, IDirectDrawSurface7* src, const RECT& r) {
    const SurfaceStore& from = src->Store();
    const SurfaceStore& to = dst->Store();
    if (!g.context || src == dst || !Live(from) || !from.glValid || !from.texture || !Live(to) || !to.glValid ||
        !to.framebuffer)
        return false;
    if (!g.reader) g.p.GenFramebuffers(1, &g.reader);
    g.p.BindFramebuffer(GL_READ_FRAMEBUFFER, g.reader);
    g.p.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, from.texture, 0);
    g.p.BindFramebuffer(GL_DRAW_FRAMEBUFFER, to.framebuffer);
    const bool scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    g.p.BlitFramebuffer(r.left, r.top, r.right, r.bottom, d.left, d.top, d.right, d.bottom, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    // The texture is let go, so that deleting it later frees it.
    g.p.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    g.p.BindFramebuffer(GL_FRAMEBUFFER, to.framebuffer);
    GlWritten(dst);
    return glGetError() == GL_NO_ERROR;
}

bool Fill(IDirectDrawSurface7* s, const RECT& rect, uint32_t argb) {
    if (!BindTarget(s)) return false;
    ClearBound(rect, true, argb, false, 1.0f);
    GlWritten(s);
    return true;
}

namespace {

// A round every this many frames presented.
constexpr unsigned kPackRoundFrames = 30;
// Rounds a copy goes unused before it is packed (some seconds).
constexpr unsigned kIdleRoundsBeforePacking = 10;
// Smaller copies are not worth it.
constexpr size_t kPackFromBytes = 64 * 1024;
// The bytes read in one round, so that no frame waits long for it.
constexpr size_t kPackBytesPerRound = 8 * 1024 * 1024;

}  // namespace

void PackIdleCopies(const std::vector<IDirectDrawSurface7*>& surfaces) {
    static unsigned frames = 0;
    if (++frames % kPackRoundFrames != 0) return;
    size_t budget = kPackBytesPerRound;
    for (IDirectDrawSurface7* s : surfaces) {
        PixelBytes& cpu = s->Store().cpu;
        if (!cpu.Allocated() || cpu.Packed() || cpu.Unpackable() || cpu.size() < kPackFromBytes || s->Locked() ||
            s->IsPrimary() || s->IsZBuffer())
            continue;
        cpu.CountIdleRound();
        if (cpu.IdleRounds() < kIdleRoundsBeforePacking || cpu.size() > budget) continue;
        budget -= cpu.size();
        cpu.Pack();
    }
}

namespace {

// Shows black in the current window, all of it.
void SwapBlack() {
    g.p.BindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(g.window);
}

}  // namespace

void ShowBlack(WindowHandle window) {
    FlushPending();
    if (!UseWindow(window)) return;
    SwapBlack();
}

void Present(IDirectDrawSurface7* primary, const RECT& src, WindowHandle window, bool stretch) {
    FlushPending();
    if (!UseWindow(window) || !EnsureGL(primary)) return;
    UseFixedFunction();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    if (w != g.presentedWidth || h != g.presentedHeight) {
        // The first present in a new size (or a new context): Mesa's window
        // buffer keeps the size it had until a swap, and this frame would be
        // cut and shifted (the first picture after leaving full screen showed
        // the window's top rows empty). A black swap first takes the new size.
        SwapBlack();
        g.presentedWidth = w;
        g.presentedHeight = h;
    }
    const float sw = float(src.right - src.left), sh = float(src.bottom - src.top);
    float dw = sw, dh = sh, dx0 = 0, dy0 = 0;
    if (stretch && sw > 0 && sh > 0) {
        const float scale = std::min(w / sw, h / sh);
        dw = sw * scale;
        dh = sh * scale;
        dx0 = (w - dw) / 2;
        dy0 = (h - dh) / 2;
    }
    g.p.BindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_SUM);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Only the window's pixels outside the picture are cleared (to black):
    // the picture covers the others. Window rows run bottom up in GL. A
    // pixel whose centre lies outside the picture's rectangle falls in one
    // of these bands.
    const int left = std::clamp(int(std::ceil(dx0)), 0, w), right = std::clamp(int(std::floor(dx0 + dw)), left, w);
    const int top = std::clamp(int(std::ceil(dy0)), 0, h), bottom = std::clamp(int(std::floor(dy0 + dh)), top, h);
    const int bands[4][4] = {{0, 0, left, h},
                             {right, 0, w - right, h},
                             {left, h - top, right - left, top},
                             {left, 0, right - left, h - bottom}};
    glClearColor(0, 0, 0, 1);
    glEnable(GL_SCISSOR_TEST);
    for (const auto& b : bands)
        if (b[2] > 0 && b[3] > 0) {
            glScissor(b[0], b[1], b[2], b[3]);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    glDisable(GL_SCISSOR_TEST);
    if (!stretch && MakeFramebuffer(primary)) {
        // Pixel for pixel: one framebuffer copy, turned over, cheaper than
        // drawing the picture as a textured quad.
        g.p.BindFramebuffer(GL_READ_FRAMEBUFFER, primary->Store().framebuffer);
        g.p.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        g.p.BlitFramebuffer(src.left, src.top, src.right, src.bottom, 0, h, src.right - src.left,
                            h - (src.bottom - src.top), GL_COLOR_BUFFER_BIT, GL_NEAREST);
        g.p.BindFramebuffer(GL_FRAMEBUFFER, 0);
        SDL_GL_SwapWindow(window);
        return;
    }
    g.p.BindFramebuffer(GL_FRAMEBUFFER, 0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, w, h, 0, -1, 1);  // window coordinates, top row first
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const float u0 = src.left / float(primary->Width()), u1 = src.right / float(primary->Width());
    const float v0 = src.top / float(primary->Height()), v1 = src.bottom / float(primary->Height());
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, primary->Store().texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, stretch ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, stretch ? GL_LINEAR : GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBegin(GL_QUADS);
    glTexCoord2f(u0, v0);
    glVertex2f(dx0, dy0);
    glTexCoord2f(u1, v0);
    glVertex2f(dx0 + dw, dy0);
    glTexCoord2f(u1, v1);
    glVertex2f(dx0 + dw, dy0 + dh);
    glTexCoord2f(u0, v1);
    glVertex2f(dx0, dy0 + dh);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    SDL_GL_SwapWindow(window);
}

}  // namespace dx::gl

namespace dx::gl {

void SetPending(FlushFn flush, void* owner) {
    if (g.flushOwner && g.flushOwner != owner) FlushPending();
    g.flush = flush;
    g.flushOwner = owner;
}

void ClearPending(void* owner) {
    if (g.flushOwner != owner) return;
    g.flush = nullptr;
    g.flushOwner = nullptr;
}

void FlushPending() {
    if (!g.flush) return;
    // Cleared first: the flush itself must not come back here.
    const FlushFn flush = g.flush;
    void* owner = g.flushOwner;
    g.flush = nullptr;
    g.flushOwner = nullptr;
    flush(owner);
}

bool StreamVertices(const void* data, size_t bytes) {
    if (!g.context || !g.buffers) return false;
    if (!g.stream) g.p.GenBuffers(1, &g.stream);
    g.p.BindBuffer(GL_ARRAY_BUFFER, g.stream);
    // A fresh store each time (orphaning): GL may still be reading the last
    // one. It has the batch's own size, filled as it is made.
    g.p.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, GL_STREAM_DRAW);
    return true;
}

void EndStream() {
    if (g.context && g.buffers) g.p.BindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace dx::gl
