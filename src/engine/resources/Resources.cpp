/*
 * Finds templates, pictures, sounds and texts by name, looking at registered entries first and
 * then at files in the asset folder. Without an asset folder, or with a name that safeName()
 * refuses, the file step is skipped. Pictures read from disk are cached, sounds are cached even
 * when missing, and texts are read afresh each time. Changing the asset folder does not clear what
 * is already cached.
 */
#include "engine/resources/Resources.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <sstream>

#include "engine/audio/AudioClip.h"
#include "engine/image/Image.h"

namespace engine {

namespace {
// A resource name must stay inside the asset folder.
bool safeName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    std::size_t start = 0;
    // The <= lets a trailing slash yield one last empty part, so "a/" is refused like "a//b" and
    // "../a", while "ui/icon" passes.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string_view::npos) return false;
        start = end + 1;
    }
    return true;
}
}  // namespace

void Resources::addTemplate(std::string name, std::function<void(GameObject& root)> build) {
    // The name is copied here because the next line moves it into the map key.
    Template t{name, std::move(build)};
    templates_[std::move(name)] = std::move(t);
}

const Template* Resources::findTemplate(std::string_view name) const {
    auto it = templates_.find(name);
    // The pointer survives adding other templates, as an unordered_map does not move its elements;
    // registering this name again changes what it points to.
    return it == templates_.end() ? nullptr : &it->second;
}

void Resources::addPicture(std::string name, std::shared_ptr<Image> picture) {
    pictures_[std::move(name)] = std::move(picture);
}

std::shared_ptr<Image> Resources::picture(std::string_view name) const {
    // A registered null also ends the search here and hides a file of that name.
    if (auto it = pictures_.find(name); it != pictures_.end()) return it->second;
    if (assetFolder_.empty() || !safeName(name)) return nullptr;
    // The bare name comes first so that a name with its extension works; after that the order
    // decides, so .png wins over .jpg.
    for (const char* ext : {"", ".png", ".jpg", ".jpeg"}) {
        std::filesystem::path p = assetFolder_ / (std::string(name) + ext);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(p, ec)) continue;
        auto img = Image::loadFile(p);
        if (!img) {
            spdlog::error("resources: cannot decode picture {}: {}", p.string(), img.error());
            // A picture that fails to decode ends the search without trying other extensions. It
            // is not cached, so the next call tries it again.
            return nullptr;
        }
        auto shared = std::make_shared<Image>(std::move(*img));
        // Later calls share this same Image, so a change made through one pointer shows in all of
        // them.
        pictures_.emplace(std::string(name), shared);
        return shared;
    }
    return nullptr;
}

void Resources::addSound(std::string name, std::shared_ptr<const AudioClip> sound) {
    sounds_[std::move(name)] = std::move(sound);
}

std::shared_ptr<const AudioClip> Resources::sound(std::string_view name) const {
    if (auto it = sounds_.find(name); it != sounds_.end()) return it->second;
    if (assetFolder_.empty() || !safeName(name)) return nullptr;
    std::shared_ptr<const AudioClip> found;
    const std::filesystem::path p = assetFolder_ / "sounds" / (std::string(name) + ".wav");
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) {
        std::ifstream in(p, std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration. Stream
        // buffer iterators read raw bytes without skipping whitespace.
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto clip = AudioClip::fromWav(bytes, std::string(name));
        if (clip) found = std::make_shared<const AudioClip>(std::move(*clip));
        else spdlog::error("resources: cannot read sound {}: {}", p.string(), clip.error());
    }
    // Missing sounds are remembered too, so a sound played every shot never goes to the disk again.
    sounds_.emplace(std::string(name), found);
    return found;
}

void Resources::addText(std::string name, std::string text) { texts_[std::move(name)] = std::move(text); }

std::optional<std::string> Resources::text(std::string_view name) const {
    if (auto it = texts_.find(name); it != texts_.end()) return it->second;
    if (assetFolder_.empty() || !safeName(name)) return std::nullopt;
    for (const char* ext : {"", ".txt", ".json"}) {
        std::filesystem::path p = assetFolder_ / (std::string(name) + ext);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(p, ec)) continue;
        std::ifstream in(p, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        // Tests the file stream, not ss: an empty file sets the fail bit on ss but still counts as
        // an empty text, while a file that could not be opened is reported.
        if (!in.good() && !in.eof()) {
            spdlog::error("resources: cannot read text {}", p.string());
            return std::nullopt;
        }
        return ss.str();
    }
    return std::nullopt;
}

}  // namespace engine
