// Frame times of the window at 1280x720: an environment scene under the
// editor's usual load of interface controls. Prints p50/p90/p99.
//
//   bench_frontend_frames [frames] [scene]      (starts its own Xvfb when DISPLAY is unset)
#include "frontend/FrameRenderer.h"
#include "frontend/SdlWindow.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace frontend;

namespace {

pid_t startXvfb() {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 1);
        dup2(devnull, 2);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd pfd{fds[0], POLLIN, 0};
    while (poll(&pfd, 1, 10000) > 0) {
        char buf[16];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, static_cast<std::size_t>(n));
        if (number.find('\n') != std::string::npos) break;
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n')) number.pop_back();
    if (number.empty()) return -1;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return pid;
}

// The editor's main screen: a top bar of buttons, a side panel of switches with
// labels, a few pictures, a drop-down and a text field — about 70 controls.
UiFrame editorLikeInterface(const PictureSource& picture) {
    UiFrame ui;
    ui.fill({0, 0, 1280, 64}, {0.1f, 0.1f, 0.12f, 0.85f});
    for (int i = 0; i < 12; ++i) {
        UiRect r{8.0f + i * 104, 8, 104.0f + i * 104, 56};
        ui.fill(r, {0.25f, 0.3f, 0.4f, 1}, 6);
        ui.text(r, "Button " + std::to_string(i), {1, 1, 1, 1}, 16, HAlign::Centre, VAlign::Middle);
    }
    ui.fill({900, 80, 1270, 700}, {0.08f, 0.08f, 0.1f, 0.8f}, 8);
    ui.pushClip({900, 80, 1270, 700});
    for (int i = 0; i < 40; ++i) {
        float y = 90.0f + i * 15;
        ui.fill({910, y, 922, y + 12}, {1, 1, 1, 1}, 2);
        if (i % 3 == 0) ui.check({910, y, 922, y + 12}, {0.1f, 0.6f, 0.1f, 1});
        ui.text({928, y - 2, 1260, y + 14}, "Toggle_Enemy_" + std::to_string(i) + "  saved", {0.9f, 0.9f, 0.9f, 1},
                13, HAlign::Left, VAlign::Middle, false);
    }
    ui.popClip();
    for (int i = 0; i < 4; ++i) ui.picture({20.0f + i * 110, 600, 120.0f + i * 110, 700}, picture, {1, 1, 1, 1});
    ui.fill({20, 90, 320, 130}, {1, 1, 1, 1}, 4);
    ui.text({28, 90, 312, 130}, "DropdownHowManyEnemyWave: 3", {0, 0, 0, 1}, 16, HAlign::Left, VAlign::Middle);
    ui.fill({20, 140, 320, 180}, {1, 1, 1, 1}, 4);
    ui.text({28, 140, 312, 180}, "Game name", {0.2f, 0.2f, 0.2f, 1}, 16, HAlign::Left, VAlign::Middle);
    return ui;
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    std::size_t i = static_cast<std::size_t>(p / 100.0 * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    std::string sceneName = argc > 2 ? argv[2] : "ForestScene";
    pid_t xvfb = getenv("DISPLAY") ? -1 : startXvfb();
    WindowOptions options;
    options.vsync = false;
    std::string error;
    auto window = SdlWindow::open(options, error);
    if (!window) {
        std::fprintf(stderr, "no window: %s\n", error.c_str());
        return 1;
    }
    int rc = 0;
    {
        FrameRenderer renderer;
        std::vector<std::uint8_t> pixels(64 * 64 * 4, 200);
        auto life = std::make_shared<int>(0);
        PictureSource picture{pixels.data(), life, 1, 64, 64, pixels.data()};
        UiFrame ui = editorLikeInterface(picture);
        SceneFrame scene;
        scene.environment = sceneName;
        scene.skyMaterial = "MEP_Sky_01";
        scene.fog = true;
        scene.camera.position = {0, 6, 22};
        scene.camera.forward = normalize(V3{0, -0.25f, -1});
        for (int g = 0; g < 10; ++g)
            scene.markers.push_back({{-20.0f + g * 4, 0, -5.0f + (g % 3) * 4}, g, 0, std::to_string(g), g % 2 == 0});
        for (int i = 0; i < 8; ++i)
            scene.meshes.push_back({MeshShape::Capsule, Mat4::translation({-8.0f + i * 2, 1, 5}), {0.6f, 0.2f, 0.2f}, 0});
        std::vector<double> times;
        for (int f = 0; f < frames + 10; ++f) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
            auto t0 = std::chrono::steady_clock::now();
            scene.camera.position.x = 5.0f * std::sin(f * 0.02f);
            WindowSize s = window->drawableSize();
            renderer.render(scene, ui, s.width, s.height);
            window->swap();
            glFinish();
            auto t1 = std::chrono::steady_clock::now();
            if (f >= 10) times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        std::printf("%s, %d frames at 1280x720 (%s), %d draw calls per frame\n", sceneName.c_str(), frames,
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)), renderer.lastDrawCalls());
        std::printf("frame ms: p50 %.2f  p90 %.2f  p99 %.2f  (%.0f fps at p50)\n", percentile(times, 50),
                    percentile(times, 90), percentile(times, 99), 1000.0 / percentile(times, 50));
        rc = percentile(times, 50) <= 16.7 ? 0 : 2;
    }
    window.reset();
    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
    return rc;
}
