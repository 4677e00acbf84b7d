#pragma once
// Built-in resources found by name: templates, pictures, text resources and typed assets (such as
// the catalogue). An optional asset folder serves pictures and texts that were not registered.

#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/resources/Template.h"

namespace engine {

class Image;
struct AudioClip;

class Resources {
public:
    // Registering a name again replaces the earlier entry.
    void addTemplate(std::string name, std::function<void(GameObject& root)> build);
    const Template* findTemplate(std::string_view name) const;

    void addPicture(std::string name, std::shared_ptr<Image> picture);
    // The picture, or nullptr. Unregistered names are looked up as <asset folder>/<name>[.png|.jpg].
    std::shared_ptr<Image> picture(std::string_view name) const;

    void addText(std::string name, std::string text);
    // The text, or nothing. Unregistered names are looked up as <asset folder>/<name>[.txt|.json].
    std::optional<std::string> text(std::string_view name) const;

    void addSound(std::string name, std::shared_ptr<const AudioClip> sound);
    // The sound, or nullptr. Unregistered names are read from <asset folder>/sounds/<name>.wav once
    // (a file that cannot be read is logged and stays missing).
    std::shared_ptr<const AudioClip> sound(std::string_view name) const;

    template <class T>
    void addAsset(std::string name, std::shared_ptr<T> asset) {
        assets_[std::move(name)] = std::move(asset);
    }
    template <class T, class... A>
    std::shared_ptr<T> emplaceAsset(std::string name, A&&... args) {
        auto p = std::make_shared<T>(std::forward<A>(args)...);
        addAsset<T>(std::move(name), p);
        return p;
    }
    // The asset of that name and type, or nullptr (missing, or registered with another type).
    template <class T>
    std::shared_ptr<T> getAsset(std::string_view name) const {
        auto it = assets_.find(name);
        if (it == assets_.end()) return nullptr;
        if (auto* p = std::any_cast<std::shared_ptr<T>>(&it->second)) return *p;
        return nullptr;
    }

    void setAssetFolder(std::filesystem::path folder) { assetFolder_ = std::move(folder); }
    const std::filesystem::path& assetFolder() const { return assetFolder_; }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class V>
    using Map = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

    Map<Template> templates_;
    mutable Map<std::shared_ptr<Image>> pictures_;  // also caches pictures loaded from the folder
    Map<std::string> texts_;
    mutable Map<std::shared_ptr<const AudioClip>> sounds_;  // also caches sounds read from the folder
    Map<std::any> assets_;
    std::filesystem::path assetFolder_;
};

}  // namespace engine
