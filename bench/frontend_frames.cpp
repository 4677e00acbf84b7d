// Frame times of the window at 1280x720: an environment scene under the
// editor's usual load of interface controls. Prints p50/p90/p99.
//
//   bench_frontend_frames [frames] [scene]      (starts its own Xvfb when DISPLAY is unset)
// Exit status 2 when the median frame misses 60 fps.
#include "frontend/Frontend.h"

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiBuilder.h"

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
namespace ui = engine::ui;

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

// The editor's main screen: a top bar of buttons, a side panel of position
// switches in a scroll view, drop-downs, text fields, a colour picker and
// pictures — about 80 controls, drawn from the engine's control tree.
void buildEditorLikeScene(engine::Runtime& rt) {
    rt.renderSettings().skyMaterial = "MEP_Sky_01";
    rt.renderSettings().fog = true;
    auto& cam = rt.createObject("Main Camera");
    cam.addComponent<engine::Camera>();
    cam.transform.position = {0, 6, -22};
    cam.transform.rotation = engine::Quat::euler(14, 0, 0);
    rt.createObject("mainLight").addComponent<engine::Light>().gameObject().transform.rotation = engine::Quat::euler(50, -30, 0);
    for (int i = 0; i < 8; ++i) {
        auto& o = rt.createObject("enemy" + std::to_string(i));
        o.addComponent<engine::MeshRenderer>().mesh = engine::MeshKind::Capsule;
        o.transform.position = {-8.0f + i * 2, 1, -5};
    }
    auto& spawn = rt.createObject("_EnemiesSpawnPositions");
    for (int g = 0; g < 10; ++g) {
        auto& group = rt.createObject("enemyGroup_" + std::to_string(g), &spawn);
        rt.createObject("instatiatePos_0", &group).transform.position = {-18.0f + g * 4, 0, 2.0f + (g % 3) * 3};
    }
    auto picture = std::make_shared<engine::Image>(64, 64, engine::Color32{200, 120, 60, 255});
    auto& canvas = ui::canvas(rt, "CanvasCreateEditGameLevel");
    for (int i = 0; i < 10; ++i)
        ui::button(canvas, "Button" + std::to_string(i), ui::Place::topLeft(8.0f + i * 126, 8, 118, 48), "Button " + std::to_string(i));
    auto& side = ui::panel(canvas, "BasicGameCharacterPositions", ui::Place::topLeft(900, 70, 370, 640), {0, 0, 0, 0.6f});
    auto& view = ui::scrollView(side, "Positions", ui::Place::topLeft(8, 8, 354, 620));
    for (int i = 0; i < 30; ++i) {
        auto& t = ui::toggle(ui::contentOf(view), "Toggle_Enemy_" + std::to_string(i), ui::Place::sized(330, 24),
                             "Position " + std::to_string(i), i % 3 == 0);
        ui::label(t.gameObject(), "TextSaved", ui::Place::topLeft(250, 0, 80, 24), "saved").color = engine::Color::green();
    }
    auto& settings = ui::panel(canvas, "PanelSetEnemy", ui::Place::topLeft(20, 80, 360, 520), {0, 0, 0, 0.6f});
    const char* drops[] = {"DropdownHowManyEnemyWave", "DropdownResurrectTimes", "DropdownHuntAtMeter", "DropdownShootAtMeter"};
    for (int i = 0; i < 4; ++i) ui::dropdown(settings, drops[i], ui::Place::topLeft(10, 10.0f + i * 40, 200, 30), {"1", "2", "3", "5"});
    ui::inputField(settings, "InputFieldGameName", ui::Place::topLeft(10, 180, 300, 30), "My game");
    ui::inputField(settings, "InputFieldWebSite", ui::Place::topLeft(10, 220, 300, 30), "", "Web site");
    ui::colorPicker(settings, "ColorPicker", ui::Place::topLeft(10, 260, 220, 160), {0.3f, 0.6f, 0.9f, 1});
    for (int i = 0; i < 4; ++i) ui::image(settings, "Icon" + std::to_string(i), ui::Place::topLeft(10.0f + i * 80, 430, 70, 70), picture);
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
    int rc = 0;
    {
        engine::RuntimeOptions ro;
        ro.headless = false;
        engine::Runtime rt(ro);
        rt.scenes().registerScene(sceneName, 0, [](engine::Scene&) {});
        rt.loadSceneNow(sceneName);
        buildEditorLikeScene(rt);
        WindowOptions options;
        options.vsync = false;
        options.clock = FrameClock::FixedStep;
        FrontendHooks hooks;
        hooks.markerLabels = [](int g, int) { return std::optional<SpawnMarkerLabel>({std::to_string(g), g % 2 == 0}); };
        std::vector<double> times;
        auto last = std::chrono::steady_clock::now();
        int frame = 0;
        // Time between two calls is one whole frame: events, engine step, drawing and the swap.
        int result = runWindowed(rt, options, [&] {
            auto now = std::chrono::steady_clock::now();
            if (frame > 10) times.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
            return ++frame <= frames + 10;
        }, hooks);
        if (result != 0 || times.empty()) {
            std::fprintf(stderr, "no window\n");
            rc = 1;
        } else {
            std::printf("%s with %zu objects, %zu frames at 1280x720 under Xvfb\n", sceneName.c_str(), rt.objectCount(),
                        times.size());
            std::printf("frame ms: p50 %.2f  p90 %.2f  p99 %.2f  (%.0f fps at p50)\n", percentile(times, 50),
                        percentile(times, 90), percentile(times, 99), 1000.0 / percentile(times, 50));
            rc = percentile(times, 50) <= 16.7 ? 0 : 2;
        }
    }
    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
    return rc;
}
