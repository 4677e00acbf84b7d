#pragma once
// GL textures for the pictures the interface shows, uploaded once per picture
// version and dropped when the picture is gone.
#include "frontend/UiFrame.h"

#include <epoxy/gl.h>

#include <unordered_map>

namespace frontend {

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture for a picture, uploading it when new or changed; 0 for an empty picture.
    GLuint textureFor(const PictureSource& picture);
    // Frees textures whose pictures have expired or went unused for long; call once per frame.
    void collect();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const void> life;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        GLuint texture = 0;
        bool tracked = false;        // its picture reported a lifetime
        unsigned framesUnused = 0;   // untracked pictures are dropped after a while unused
    };
    std::unordered_map<const void*, Entry> entries_;
};

}  // namespace frontend
