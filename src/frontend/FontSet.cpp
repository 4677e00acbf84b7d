#include "frontend/FontSet.h"

#include <spdlog/spdlog.h>

#include <filesystem>
#include <future>
#include <mutex>
#include <optional>

namespace frontend {

namespace {

// Always in the atlas: Latin (with the accents of Italian, French, Portuguese, German, Spanish),
// Greek, Cyrillic, punctuation and symbols, CJK punctuation, kana and full-width forms, and the
// replacement character that stands for a glyph no face has.
const ImWchar kBaseRanges[] = {0x0020, 0x00FF, 0x0100, 0x024F, 0x0370, 0x03FF, 0x0400, 0x052F, 0x2000, 0x206F,
                               0x20A0, 0x20CF, 0x2100, 0x214F, 0x2190, 0x21FF, 0x25A0, 0x25FF, 0x2600, 0x26FF,
                               0x3000, 0x30FF, 0x31F0, 0x31FF, 0xFF00, 0xFFEF, 0xFFFD, 0xFFFD, 0};

bool inBaseRanges(unsigned cp) {
    for (const ImWchar* r = kBaseRanges; r[0]; r += 2)
        if (cp >= r[0] && cp <= r[1]) return true;
    return false;
}

bool decodeUtf8(std::string_view s, std::size_t& i, unsigned& cp) {
    auto b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return false;
    }
    cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return true;
}

}  // namespace

bool isCjkCodePoint(unsigned cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
}

FontPaths FontPaths::preferring(const std::filesystem::path& folder) {
    FontPaths paths;
    for (std::string* face : {&paths.latin, &paths.latinBold, &paths.cjk}) {
        std::error_code ec;
        const std::filesystem::path carried = folder / std::filesystem::path(*face).filename();
        if (std::filesystem::is_regular_file(carried, ec)) *face = carried.string();
    }
    return paths;
}

namespace {
// The one atlas being built ahead (a program opens one window), with the fonts it is built from.
struct Prepared {
    FontPaths paths;
    std::future<std::unique_ptr<FontSet>> set;
};
std::mutex preparedLock;
std::optional<Prepared> prepared;
}  // namespace

FontSet::FontSet(FontPaths paths) : paths_(std::move(paths)), atlas_(std::make_unique<ImFontAtlas>()) {}

FontSet::~FontSet() = default;

void FontSet::prepare(const FontPaths& paths) {
    // ImGui counts its allocations in the current context: with none, the build touches nothing shared.
    if (ImGui::GetCurrentContext() != nullptr) return;
    const std::lock_guard lock(preparedLock);
    if (prepared) return;
    prepared = Prepared{paths, std::async(std::launch::async, [paths] {
                            auto set = std::make_unique<FontSet>(paths);
                            set->rasterise();
                            // The drawing back end asks for the atlas in RGBA: converted here too.
                            unsigned char* pixels = nullptr;
                            int width = 0, height = 0;
                            set->atlas_->GetTexDataAsRGBA32(&pixels, &width, &height);
                            return set;
                        })};
}

void FontSet::discardPrepared() {
    std::optional<Prepared> dropped;
    {
        const std::lock_guard lock(preparedLock);
        dropped.swap(prepared);
    }
    if (dropped && dropped->set.valid()) dropped->set.wait();
}

bool FontSet::adoptPrepared() {
    std::optional<Prepared> taken;
    {
        const std::lock_guard lock(preparedLock);
        if (!prepared || !(prepared->paths == paths_) || !extra_.empty()) return false;
        taken.swap(prepared);
    }
    std::unique_ptr<FontSet> built = taken->set.get();
    atlas_ = std::move(built->atlas_);
    ranges_.swap(built->ranges_);
    font_ = built->font_;
    bold_ = built->bold_;
    latinLoaded_ = built->latinLoaded_;
    cjkLoaded_ = built->cjkLoaded_;
    dirty_ = false;
    return true;
}

bool FontSet::noteText(std::string_view s) {
    bool added = false;
    for (std::size_t i = 0; i < s.size();) {
        unsigned cp = 0;
        if (!decodeUtf8(s, i, cp)) continue;
        // ImGui 1.86 keeps 16-bit characters; anything above the basic plane cannot be drawn.
        if (cp > 0xFFFF || cp < 0x20 || inBaseRanges(cp)) continue;
        if (extra_.insert(static_cast<ImWchar>(cp)).second) added = true;
    }
    if (added) dirty_ = true;
    return added;
}

ImFont* FontSet::addFace(const std::string& file, const std::string& fallback) {
    ImFontAtlas* atlas = atlas_.get();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return nullptr;
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    cfg.OversampleV = 1;
    // Every face is asked for every character; the atlas takes each glyph from the first face that has it.
    ImFont* face = atlas->AddFontFromFileTTF(file.c_str(), kBaseSize, &cfg, ranges_.Data);
    if (!face) return nullptr;
    ImFontConfig merge;
    merge.MergeMode = true;
    merge.OversampleH = 1;
    merge.OversampleV = 1;
    if (std::filesystem::exists(paths_.cjk, ec))
        cjkLoaded_ = atlas->AddFontFromFileTTF(paths_.cjk.c_str(), kBaseSize, &merge, ranges_.Data) != nullptr;
    if (!fallback.empty() && std::filesystem::exists(fallback, ec))
        atlas->AddFontFromFileTTF(fallback.c_str(), kBaseSize, &merge, ranges_.Data);
    return face;
}

void FontSet::build() {
    if (!adoptPrepared()) rasterise();
}

void FontSet::rasterise() {
    ImFontAtlas* atlas = atlas_.get();
    atlas->Clear();
    font_ = bold_ = nullptr;
    latinLoaded_ = cjkLoaded_ = false;
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(kBaseRanges);
    for (ImWchar c : extra_) builder.AddChar(c);
    ranges_.clear();
    builder.BuildRanges(&ranges_);
    font_ = addFace(paths_.latin);
    latinLoaded_ = font_ != nullptr;
    if (!font_) {
        spdlog::warn("frontend: {} missing, interface text falls back to the built-in font", paths_.latin);
        ImFontConfig cfg;
        cfg.SizePixels = kBaseSize;
        font_ = atlas->AddFontDefault(&cfg);
    }
    if (!cjkLoaded_) spdlog::warn("frontend: {} missing, Chinese and Japanese text will not render", paths_.cjk);
    // The bold face borrows from the regular one what it lacks.
    bold_ = latinLoaded_ ? addFace(paths_.latinBold, paths_.latin) : nullptr;
    atlas->Build();
    dirty_ = false;
}

}  // namespace frontend
