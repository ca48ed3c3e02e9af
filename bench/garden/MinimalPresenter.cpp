// The least a program does to show a game's frame: a full-screen window on
// the desktop (as the game's full screen is), an 800x600 picture held in one
// texture, and every frame that texture drawn scaled to the window with its
// proportions kept (the bars cleared), presented, and the next frame waited
// for at a fixed rate by sleeping. bench/garden.sh runs it beside the game,
// at the game's frame rate, as the floor of presenting that picture on this
// machine.
//
// Usage: bench_garden_minimal FRAMES_PER_SECOND SECONDS
#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

int Fail(const char* what) {
    std::fprintf(stderr, "minimal presenter: %s: %s\n", what, SDL_GetError());
    return 1;
}

int64_t Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
    const double fps = argc > 1 ? std::atof(argv[1]) : 60.0;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10.0;
    if (fps <= 0 || seconds <= 0) {
        std::fprintf(stderr, "usage: %s FRAMES_PER_SECOND SECONDS\n", argv[0]);
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("SDL");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("Verdalune", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 800, 600,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (!window) return Fail("window");
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return Fail("OpenGL context");
    SDL_GL_SetSwapInterval(0);

    // A picture with detail everywhere (a colour ramp), so sampling it is
    // not a special case for the rasteriser.
    std::vector<uint32_t> pixels(800 * 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            pixels[size_t(y) * 800 + size_t(x)] = 0xFF000000u | (uint32_t(x * 255 / 799) << 16) |
                                                  (uint32_t(y * 255 / 599) << 8) | uint32_t((x ^ y) & 0xFF);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 800, 600, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    glEnable(GL_TEXTURE_2D);

    const int64_t period = int64_t(1e9 / fps);
    const int64_t end = Now() + int64_t(seconds * 1e9);
    int64_t next = Now();
    while (Now() < end) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) next = end;
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        // The picture scaled to the window with its proportions kept.
        const double scale = std::min(w / 800.0, h / 600.0);
        const int pw = int(800 * scale), ph = int(600 * scale);
        if (pw < w || ph < h) {
            glViewport(0, 0, w, h);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glViewport((w - pw) / 2, (h - ph) / 2, pw, ph);
        glBegin(GL_TRIANGLE_STRIP);
        glTexCoord2f(0, 1);
        glVertex2f(-1, -1);
        glTexCoord2f(1, 1);
        glVertex2f(1, -1);
        glTexCoord2f(0, 0);
        glVertex2f(-1, 1);
        glTexCoord2f(1, 0);
        glVertex2f(1, 1);
        glEnd();
        SDL_GL_SwapWindow(window);
        next += period;
        const int64_t wait = next - Now();
        if (wait > 0) {
            const timespec t{time_t(wait / 1000000000), long(wait % 1000000000)};
            nanosleep(&t, nullptr);
        } else {
            next = Now();
        }
    }
    glDeleteTextures(1, &texture);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
