/*
 * Keeps one GL texture per picture key and uploads pixels only when the version or size differs
 * from what the entry last stored. textureFor finds or creates the entry and resets its unused
 * count, and collect later frees entries by expired lifetime or by that count. Creation, upload
 * and deletion, the destructor's included, need the GL context current.
 */
#include "frontend/TextureCache.h"

namespace frontend {

TextureCache::~TextureCache() {
    for (auto& [key, e] : entries_) glDeleteTextures(1, &e.texture);
}

GLuint TextureCache::textureFor(const PictureSource& p) {
    if (!p.key || !p.rgba || p.width <= 0 || p.height <= 0) return 0;
    auto it = entries_.find(p.key);
    // The same address may be reused by a new picture after the old one died.
    if (it != entries_.end() && it->second.tracked && it->second.life.expired() && !p.life.expired()) {
        // The old entry goes completely, so the newcomer cannot inherit its texture even if
        // version and size happen to match.
        glDeleteTextures(1, &it->second.texture);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        Entry e;
        glGenTextures(1, &e.texture);
        e.version = p.version + 1;  // forces the upload below
        it = entries_.emplace(p.key, e).first;
    }
    Entry& e = it->second;
    e.framesUnused = 0;
    if (e.version != p.version || e.width != p.width || e.height != p.height) {
        glBindTexture(GL_TEXTURE_2D, e.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        e.version = p.version;
        e.width = p.width;
        e.height = p.height;
        e.life = p.life;
        e.tracked = !p.life.expired();
    }
    return e.texture;
}

void TextureCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = it->second;
        // Untracked entries age by one here and return to 0 in textureFor, so one is freed at the
        // 301st collect after its last use.
        bool gone = e.tracked ? e.life.expired() : ++e.framesUnused > 300;
        if (gone) {
            glDeleteTextures(1, &it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace frontend
