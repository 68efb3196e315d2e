// The floor for the window benchmarks: an SDL2 window with an OpenGL 3.3 core context that
// clears and presents, nothing else. Its start-up time, frame cost and peak memory are what any
// GL program pays on this machine (the software renderer dominates under Xvfb), so the game's
// figures are read against it.
//   bare_window [SECONDS] [WIDTHxHEIGHT]   (defaults: 10, 1280x720; vsync off)
// Prints the same lines as the game: "First frame presented after N ms" and
// "Presented N frames in S s: F fps".
#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {
const auto processStart = std::chrono::steady_clock::now();
double Seconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now() - processStart).count(); }
} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    int width = 1280, height = 720;
    if (argc > 2 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "bare_window: '%s' is not a size like 1280x720\n", argv[2]);
        return 2;
    }
    if (!(seconds > 0) || width < 64 || height < 64) {
        std::fprintf(stderr, "usage: bare_window [SECONDS > 0] [WIDTHxHEIGHT]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    std::fprintf(stderr, "OpenGL %s, %s\n", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    long frames = 0;
    double start = 0;
    bool quit = false;
    while (!quit) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) quit |= e.type == SDL_QUIT;
        glViewport(0, 0, width, height);
        glClearColor(0.45f, 0.65f, 0.85f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        if (frames++ == 0) {
            glFinish();
            start = Seconds();
            std::fprintf(stderr, "First frame presented after %d ms\n", int(start * 1000));
        }
        if (Seconds() - start >= seconds) break;
    }
    const double elapsed = Seconds() - start;
    std::fprintf(stderr, "Presented %ld frames in %.2f s: %.1f fps\n", frames - 1, elapsed, double(frames - 1) / elapsed);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
