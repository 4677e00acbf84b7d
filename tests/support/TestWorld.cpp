/*
 * Builds an engine runtime inside its own temporary folder, moves it forward in fixed steps and
 * finds objects in it by path. Construction creates the folders, resets the class-wide state and
 * only then starts the runtime; destruction takes the runtime down first. Simulated time passes
 * only through frames(), to which seconds() hands a whole number of steps.
 */
#include "TestWorld.h"

#include <stdlib.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/platform/Device.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Preferences.h"
#include "engine/core/ClassWideState.h"

namespace testsupport {

namespace {
std::filesystem::path makeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "forgeon-test-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    // mkdtemp replaces the X characters in place, so it needs a writable buffer that ends in a
    // null character.
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("cannot create a temporary folder");
    return std::filesystem::path(buf.data());
}

engine::RuntimeOptions optionsFor(const std::filesystem::path& data, const std::filesystem::path& config,
                                  double step) {
    engine::RuntimeOptions o;
    o.fixedStep = step;
    o.dataFolder = data;
    o.configFolder = config;
    o.deviceId = "test-device";
    o.headless = true;
    return o;
}
}  // namespace

TestWorld::TestWorld() : TestWorld(TestWorldOptions{}) {}

TestWorld::TestWorld(TestWorldOptions options) : options_(options) {
    root_ = makeTempFolder();
    data_ = root_ / "data";
    config_ = root_ / "config";
    std::filesystem::create_directories(data_);
    std::filesystem::create_directories(config_);
    engine::resetClassWideState();
    runtime_ = std::make_unique<engine::Runtime>(optionsFor(data_, config_, options_.step));
}

TestWorld::~TestWorld() {
    // The runtime goes first, so its objects are torn down before the state and folders they may
    // use disappear.
    runtime_.reset();
    // The platform services are process-wide; the next test starts from scratch.
    engine::resetClassWideState();
    if (!options_.keepFolders) {
        // The error_code overload does not throw on a failed removal; an exception leaving a
        // destructor would end the whole test run.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
}

void TestWorld::frames(int n) {
    runtime_->makeCurrent();
    for (int i = 0; i < n; ++i) runtime_->step();
}

void TestWorld::seconds(double seconds) {
    // The small tolerance absorbs rounding: half a second at 1/60 is 30 steps, and a quotient a
    // hair above 30 would otherwise become 31. A real remainder still rounds up, so 0.01 s gives
    // one frame.
    const int n = static_cast<int>(std::ceil(seconds / options_.step - 1e-9));
    frames(n);
}

engine::GameObject* TestWorld::tryObject(std::string_view path) {
    runtime_->makeCurrent();
    if (engine::GameObject* o = engine::find(path)) return o;
    // Same path with inactive objects: walk from each root.
    std::string_view p = path;
    if (!p.empty() && p.front() == '/') p.remove_prefix(1);
    std::size_t slash = p.find('/');
    // "Canvas/Panel/Button" splits into "Canvas" and "Panel/Button"; without a slash, the whole
    // path is the first name and the rest is empty.
    std::string_view first = p.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : p.substr(slash + 1);
    engine::GameObject* found = nullptr;
    runtime_->forEachObject(
        [&](engine::GameObject& o) {
            // A name match that lacks the rest of the path leaves found null, so the walk goes on
            // to other objects of the same name.
            if (o.name() == first) found = rest.empty() ? &o : o.find(rest);
            return found == nullptr;
        },
        engine::IncludeInactive::Yes);
    return found;
}

engine::GameObject& TestWorld::object(std::string_view path) {
    engine::GameObject* o = tryObject(path);
    if (!o) throw std::runtime_error("no object at \"" + std::string(path) + "\"");
    return *o;
}

}  // namespace testsupport
