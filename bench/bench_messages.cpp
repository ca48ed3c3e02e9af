// Cost of turning SDL input into window messages and taking them from the
// queue: the event pump does this for every key, click and mouse move.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/win32/Win32Messages.h"

namespace {

// Every message goes to DefWindowProcW, so dispatching measures only the default handling.
win::LRESULT Proc(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    return win::DefWindowProcW(hwnd, message, wParam, lParam);
}

win::HWND BenchWindow() {
    // The function-local static builds the window once, on first call, and both benchmarks then
    // share it.
    static win::HWND hwnd = [] {
        // The last argument 0 keeps any SDL_VIDEODRIVER already set; offscreen applies only when
        // none is.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        win::WNDCLASSW wc{0, &Proc, 0, 8, nullptr, nullptr, nullptr, nullptr, u"", u"BenchWindow"};
        win::RegisterClassW(&wc);
        return win::CreateWindowExW(0, u"BenchWindow", u"bench", win::WS_VISIBLE, 0, 0, 320, 200, nullptr, nullptr,
                                    nullptr, nullptr);
    }();
    return hwnd;
}

void BM_MouseMovesThroughQueue(benchmark::State& state) {
    win::HWND hwnd = BenchWindow();
    uint32_t id = SDL_GetWindowID(win::GetSDLWindow(hwnd));
    const int batch = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) {
            SDL_Event e{};
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = id;
            // Positions wrap inside the 320 x 200 window: for i = 300, x is 300 and y is 100.
            e.motion.x = i % 320;
            e.motion.y = i % 200;
            SDL_PushEvent(&e);
        }
        win::MSG m;
        int taken = 0;
        // PM_REMOVE takes each message off the queue, so the loop drains it before the next batch
        // is pushed.
        while (win::PeekMessageW(&m, nullptr, 0, 0, win::PM_REMOVE)) {
            win::DispatchMessageW(&m);
            ++taken;
        }
        benchmark::DoNotOptimize(taken);
    }
    // Items count pushed events: 1000 iterations at batch 256 report 256000.
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_MouseMovesThroughQueue)->Arg(16)->Arg(256);

void BM_TextThroughQueue(benchmark::State& state) {
    win::HWND hwnd = BenchWindow();
    uint32_t id = SDL_GetWindowID(win::GetSDLWindow(hwnd));
    for (auto _ : state) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = id;
        // SDL_strlcpy cuts the text to the field's size and always ends it with a terminator.
        SDL_strlcpy(e.text.text,
                    "Gr\xC3\xBC\xC3\x9F"
                    "e \xF0\x9F\x8C\xBB",
                    sizeof(e.text.text));
        // One event per iteration.
        SDL_PushEvent(&e);
        win::MSG m;
        while (win::PeekMessageW(&m, nullptr, 0, 0, win::PM_REMOVE)) benchmark::DoNotOptimize(m.wParam);
    }
}
BENCHMARK(BM_TextThroughQueue);

}  // namespace

BENCHMARK_MAIN();
