/*
 * Fills a runtime with the program's resources and the builders of its scenes. registerAll runs
 * the resource steps first and the scene table second, so the catalogue, pictures, texts and
 * templates are in the store before a scene is opened. The file-backed steps look in the folder
 * given by the runtime's options, or in the storage module's default place when that is empty.
 * Load failures they detect are logged and the remaining steps go on.
 */
#include "scenes/SceneRegistration.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/image/Image.h"
#include "scenes/ImagePickerPanelTemplate.h"
#include "scenes/EnvironmentSceneBuilder.h"
#include "scenes/ModalPanelTemplate.h"
#include "scenes/demo/KitDemoScene.h"
#include "storage/CatalogueLoader.h"
#include "storage/Environment.h"

namespace forgeon::scenes {

void registerScenes(engine::Runtime& runtime) {
    using Builder = void (*)(engine::Scene&);
    // The order matters: menus[i] is registered under kSceneNames[i] with build index i, so the
    // first entry is scene 0.
    const Builder menus[] = {buildStartScene, buildLoadingScene, buildMainMenuAnimated, buildRealGameMainmenu};
    // With four menu builders and seven environments the name list must hold eleven names. The
    // check compares counts, not order, so a reordered list still compiles.
    static_assert(std::size(menus) + storage::kEnvironments.size() == std::size(kSceneNames));
    int index = 0;
    for (Builder build : menus) {
        runtime.scenes().registerScene(std::string(kSceneNames[index]), index, build);
        ++index;
    }
    // Then the seven environments, in the table's order: one builder, each with its own look.
    for (const auto& environment : storage::kEnvironments) {
        // The index carries on from the menus, so the environments get 4 to 10. The code is
        // captured by copy because the builder runs after this loop has moved on.
        runtime.scenes().registerScene(std::string(environment.sceneName), index++, [code = environment.code](engine::Scene& s) {
            EnvironmentSceneBuilder::build(s, code);
        });
    }
    // Outside the build list: opened only by name (--scene), for scripted runs and trying the kit.
    runtime.scenes().registerScene(kKitDemoSceneName, -1, buildKitDemoScene);
}

namespace {

void registerCatalogue(engine::Runtime& runtime) {
    const std::filesystem::path file = runtime.options().assetFolder.empty()
                                           ? storage::defaultCataloguePath()
                                           : runtime.options().assetFolder / std::string(storage::kCatalogueFileName);
    auto loaded = storage::loadCatalogue(file);
    std::shared_ptr<storage::GameDataScriptable> catalogue;
    // Both branches leave a catalogue object, so the resource below is registered under its name
    // whatever happened to the file.
    if (loaded) {
        catalogue = std::make_shared<storage::GameDataScriptable>(std::move(*loaded));
    } else {
        spdlog::error("catalogue: {}", loaded.error());
        catalogue = std::make_shared<storage::GameDataScriptable>();
    }
    runtime.resources().addAsset<storage::GameDataScriptable>(std::string(storage::kCatalogueResourceName),
                                                              std::move(catalogue));
}

void registerPictures(engine::Runtime& runtime) {
    const std::filesystem::path base =
        runtime.options().assetFolder.empty() ? storage::assetFolder() : runtime.options().assetFolder;
    const std::filesystem::path folder = base / "pictures";
    // With an error code, a folder that cannot be opened gives an empty listing instead of an
    // exception, and the loop is skipped.
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // Extensions are compared exactly, so "tree.PNG" and "tree.jpeg" are passed over.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && (entry.path().extension() == ".png" || entry.path().extension() == ".jpg"))
            files.push_back(entry.path());
    if (ec) spdlog::error("pictures: cannot list {}: {}", folder.string(), ec.message());
    // Directory order is unspecified; sorting makes the registration order repeatable. "tree.jpg"
    // comes before "tree.png", and both are registered as "tree".
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        auto picture = engine::Image::loadFile(f);
        if (!picture) {
            spdlog::error("pictures: {}: {}", f.string(), picture.error());
            continue;
        }
        runtime.resources().addPicture(f.stem().string(), std::make_shared<engine::Image>(std::move(*picture)));
    }
}

// The text resources a released game carries (its general settings and icon), one file each in
// <asset folder>/resources, registered under their file names. The maker's application has none.
void registerTextResources(engine::Runtime& runtime) {
    // 16 << 20 is 16,777,216 bytes, or 16 MiB; a file of exactly that size is still accepted.
    constexpr std::uintmax_t kMaxResourceBytes = std::uintmax_t{16} << 20;
    const std::filesystem::path base =
        runtime.options().assetFolder.empty() ? storage::assetFolder() : runtime.options().assetFolder;
    const std::filesystem::path folder = base / "resources";
    std::error_code ec;
    // A missing folder is a normal case, so it returns without logging.
    if (!std::filesystem::is_directory(folder, ec)) return;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        // Only plain files: a link could make a resource of any file on the machine.
        if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
        // The extension stays in the name, unlike the pictures, which are registered by stem.
        const std::string name = entry.path().filename().string();
        // file_size sets ec before the right-hand side reads it, so a failed query is rejected as
        // well as a large file.
        if (entry.file_size(ec) > kMaxResourceBytes || ec) {
            spdlog::error("resources: {} is too large or unreadable; left out", name);
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses make this a string built from two iterators; without them it would
        // declare a function.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) {
            spdlog::error("resources: cannot read {}", name);
            continue;
        }
        runtime.resources().addText(name, std::move(bytes));
    }
    if (ec) spdlog::error("resources: cannot list {}: {}", folder.string(), ec.message());
}

}  // namespace

void registerResources(engine::Runtime& runtime) {
    registerCatalogue(runtime);
    registerPictures(runtime);
    registerTextResources(runtime);
    ModalPanelTemplate::registerTemplate(runtime.resources());
    ImagePickerPanelTemplate::registerTemplate(runtime.resources());
}

void registerAll(engine::Runtime& runtime) {
    registerResources(runtime);
    registerScenes(runtime);
}

}  // namespace forgeon::scenes
