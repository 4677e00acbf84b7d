#pragma once
// The interface fonts: DejaVu Sans with a CJK font merged in after it. Each
// character is drawn from the first face that has a glyph for it (DejaVu for
// Latin, Greek, Cyrillic, Arabic, Hebrew...; the CJK font for Han and kana), so
// any script the installed fonts cover shows. Characters beyond the common
// Latin, Greek and Cyrillic set are added as texts use them, so the atlas stays
// small; a character no face has shows as U+FFFD, never as a question mark.
#include <imgui.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace frontend {

struct FontPaths {
    std::string latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string latinBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::string cjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    bool operator==(const FontPaths&) const = default;

    // Each face from `folder` when a file of the same name lies there (a released bundle carries
    // its fonts in share/forgeon/fonts), else from the system's place above.
    static FontPaths preferring(const std::filesystem::path& folder);
};

class FontSet {
public:
    explicit FontSet(FontPaths paths = {});
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // Starts building the atlas of these fonts on another thread, so that the work overlaps the
    // window's and the drawing context's start; the first build() of a set with the same fonts
    // takes it. Only while no ImGui context exists (the build must not touch one).
    static void prepare(const FontPaths& paths);
    // Waits for and drops a prepared atlas nobody took (a window that did not open).
    static void discardPrepared();

    // Builds the atlas (own to this set; an ImGui context shares it through atlas()).
    void build();
    ImFontAtlas* atlas() const { return atlas_.get(); }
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
    // Adds a face from `file` with the CJK font (and `fallback`, when given) merged in after it;
    // nullptr when the file is missing.
    ImFont* addFace(const std::string& file, const std::string& fallback = {});

    // Takes a prepared atlas of the same fonts when one was started and nothing beyond the base
    // ranges is asked for yet; false when there is none.
    bool adoptPrepared();
    // Builds the atlas from the font files here and now.
    void rasterise();

    FontPaths paths_;
    std::unique_ptr<ImFontAtlas> atlas_;
    std::set<ImWchar> extra_;  // characters seen so far beyond the base ranges
    ImVector<ImWchar> ranges_;  // base ranges plus the seen characters, for every face
    ImFont* font_ = nullptr;
    ImFont* bold_ = nullptr;
    bool dirty_ = true;
    bool latinLoaded_ = false, cjkLoaded_ = false;
};

// Whether a code point is drawn from the CJK font rather than DejaVu.
bool isCjkCodePoint(unsigned cp);

}  // namespace frontend
