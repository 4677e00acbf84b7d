#pragma once
// The interface fonts: DejaVu Sans for Latin, Greek and Cyrillic, with a CJK
// font merged in. Han and kana glyphs are added as texts use them, so the atlas
// stays small while every interface language renders.
#include <imgui.h>

#include <set>
#include <string>
#include <string_view>

namespace frontend {

struct FontPaths {
    std::string latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string latinBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::string cjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
};

class FontSet {
public:
    explicit FontSet(FontPaths paths = {});

    // Builds the atlas into the current ImGui context's io.Fonts.
    void build();
    // Records the characters of a text; true when one is new and needs a rebuild.
    bool noteText(std::string_view utf8);
    bool needsRebuild() const { return dirty_; }
    ImFont* font() const { return font_; }
    // The bold face (the regular one where the bold file is missing).
    ImFont* boldFont() const { return bold_ ? bold_ : font_; }
    // Pixel size the atlas was rasterised at; drawing scales from it.
    static constexpr float kBaseSize = 30.0f;
    bool hasLatinFont() const { return latinLoaded_; }
    bool hasCjkFont() const { return cjkLoaded_; }

private:
    // Adds a face from `file` with the Latin ranges and the CJK font merged in; nullptr when missing.
    ImFont* addFace(const std::string& file);

    FontPaths paths_;
    std::set<ImWchar> extra_;  // CJK characters seen so far
    ImVector<ImWchar> latinRanges_, cjkRanges_;
    ImFont* font_ = nullptr;
    ImFont* bold_ = nullptr;
    bool dirty_ = true;
    bool latinLoaded_ = false, cjkLoaded_ = false;
};

// Whether a code point is drawn from the CJK font rather than DejaVu.
bool isCjkCodePoint(unsigned cp);

}  // namespace frontend
