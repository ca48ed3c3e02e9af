// Loaded into a program that bench_startup starts (LD_PRELOAD): stands in
// front of SDL_GL_SwapWindow. The first frame presented with a picture in it
// (a pixel a quarter in from the lower left corner of the back buffer not
// black; the middle of a window that grew to the desktop may lie outside its
// drawing surface, where nothing is read) ends the process at once,
// after the swap, having written the monotonic clock's time of that moment to
// the descriptor named by BENCH_STARTUP_FD. Frames before it (a cleared black
// window) are presented as usual. With BENCH_FRAME_FD instead, every frame is
// presented and counted: one byte written to that descriptor per swap
// (bench/menu-cpu.sh).
#include <GL/gl.h>
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

using SwapFn = void (*)(SDL_Window*);

bool HasPicture(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    unsigned char pixel[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(w / 4, h / 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return pixel[0] > 8 || pixel[1] > 8 || pixel[2] > 8;
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    static SwapFn real = reinterpret_cast<SwapFn>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    static const char* fdText = getenv("BENCH_STARTUP_FD");
    static const int frameFd = getenv("BENCH_FRAME_FD") ? atoi(getenv("BENCH_FRAME_FD")) : -1;
    const bool picture = fdText && HasPicture(window);
    if (real) real(window);
    if (frameFd >= 0 && write(frameFd, "f", 1) != 1) _exit(3);
    if (!picture) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[64];
    const int n = snprintf(line, sizeof line, "%lld %ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
    if (write(atoi(fdText), line, static_cast<size_t>(n)) != n) _exit(3);
    _exit(0);
}
