#include "FrontendTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshShapes.h"
#include "engine/scene/Scene.h"
#include "engine/world/Terrain.h"


#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <set>

// Leak reports from Mesa, X11 and SDL internals are filtered through the committed list.
// Thread-local storage is not scanned: Mesa's driver keeps dynamic thread-local storage whose
// bookkeeping the leak checker misreads at exit, crashing its thread scan. Not scanning it can
// only add reports (of blocks held from such storage), never hide a leak.
extern "C" const char* __lsan_default_options() {
    return "suppressions=" FORGEON_SOURCE_DIR "/tests/frontend/lsan.supp:print_suppressions=0:use_tls=0";
}

namespace frontend::testing {

engine::Mesh flatGroundMesh(float halfSize, engine::Color colour) {
    engine::Mesh m;
    const int tiles = 20;
    const float tile = 2 * halfSize / tiles;
    const engine::Mesh box = engine::meshshapes::box();
    for (int j = 0; j < tiles; ++j)
        for (int i = 0; i < tiles; ++i) {
            const engine::Vec3 centre{-halfSize + tile * (static_cast<float>(i) + 0.5f), -0.01f,
                                      -halfSize + tile * (static_cast<float>(j) + 0.5f)};
            engine::appendMesh(m, box, {centre, {}, {tile, 0.02f, tile}}, colour);
        }
    return m;
}

engine::Terrain& addFlatGround(engine::Scene& scene, engine::Color colour) {
    auto& terrain = scene.createObject("Ground").addComponent<engine::Terrain>();
    terrain.samplesPerSide = 3;
    terrain.size = 480;
    terrain.heights.assign(9, 0.0f);
    terrain.look = std::make_shared<const engine::Mesh>(flatGroundMesh(240, colour));
    return terrain;
}


namespace {

// Mesa's drivers are unloaded when the last context closes; what they leave behind is
// then reported from an unknown module that no suppression can name. Pinning them keeps
// the module names in the reports.
[[maybe_unused]] const bool kDriversPinned = [] {
    // Mesa's shader cache writes from a background thread that can still be running while the
    // leak check stops the process at exit; tests gain nothing from the cache.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    // SDL also unloads the GL libraries with its window; modules with thread-local storage that
    // come and go leave stale entries that crash the leak checker's thread scan at exit.
    for (const char* lib : {"libGL.so.1", "libGLX.so.0", "libGLdispatch.so.0", "libEGL.so.1", "libEGL_mesa.so.0",
                            "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libdbus-1.so.3"})
        dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    return true;
}();

}  // namespace

std::unique_ptr<XvfbServer> XvfbServer::start(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) return nullptr;
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return nullptr;
    }
    if (pid == 0) {
        close(fds[0]);
        int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // Xvfb writes the display number it chose once it accepts connections.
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
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    std::unique_ptr<XvfbServer> server(new XvfbServer());
    server->pid_ = pid;
    if (number.empty()) return nullptr;  // the destructor stops the child
    server->display_ = ":" + number;
    setenv("DISPLAY", server->display_.c_str(), 1);
    return server;
}

XvfbServer::~XvfbServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

EglOffscreenContext* offscreenContext() {
    // Kept alive to the end of the process: tearing EGL down unloads the driver, after which
    // its leftovers can no longer be told apart from ours in leak reports.
    static std::string error;
    static EglOffscreenContext* ctx = EglOffscreenContext::create(error).release();
    if (ctx) ctx->makeCurrent();
    return ctx;
}

RegionStats regionStats(const Pixels& p, int x0, int y0, int x1, int y1) {
    RegionStats s;
    std::set<std::uint32_t> colours;
    double n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* c = p.at(x, y);
            s.r += c[0];
            s.g += c[1];
            s.b += c[2];
            n += 1;
            if (colours.size() < 4096) colours.insert(c[0] | (c[1] << 8) | (c[2] << 16));
        }
    if (n > 0) {
        s.r /= n;
        s.g /= n;
        s.b /= n;
    }
    s.distinctColours = static_cast<int>(colours.size());
    return s;
}

double meanDifference(const Pixels& a, const Pixels& b) {
    if (a.width != b.width || a.height != b.height || a.rgba.empty()) return -1;
    double sum = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c) sum += std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
    return sum / (static_cast<double>(a.rgba.size()) / 4 * 3);
}

Pixels crop(const Pixels& p, int x0, int y0, int x1, int y1) {
    Pixels out;
    out.width = x1 - x0;
    out.height = y1 - y0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) out.rgba.insert(out.rgba.end(), p.at(x, y), p.at(x, y) + 4);
    return out;
}

}  // namespace frontend::testing
