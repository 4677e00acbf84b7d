#pragma once
// Draws a UiFrame over the 3D picture with Dear ImGui's draw lists, scaled from
// the reference resolution to the target. Owns its own ImGui context so a
// window and a headless renderer can live in one process.
#include "frontend/FontSet.h"
#include "frontend/TextureCache.h"
#include "frontend/UiFrame.h"

#include <vector>

struct ImGuiContext;
struct ImDrawList;

namespace frontend {

class UiRenderer {
public:
    // Needs a current GL 3.3 context.
    explicit UiRenderer(FontPaths fonts = {});
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws the frame into the bound framebuffer of width x height pixels.
    void render(const UiFrame& frame, int width, int height);
    const FontSet& fonts() const { return fonts_; }
    TextureCache& textures() { return textures_; }
    // Width in reference units of a text at a font size (for caret placement and layout).
    float textWidth(std::string_view text, float fontSize);
    // Where a text primitive's glyphs land, in reference units, broken into lines exactly as drawn.
    struct TextInk {
        UiRect box;          // the lines' extent, placed by the alignment (may reach past the rectangle)
        float widest = 0;    // the widest line
        int lines = 0;
    };
    TextInk measure(const UiPrimitive& text);
    // Adds the glyphs of the frame's texts to the atlas (a GL context must be current), so widths
    // measured afterwards are those drawn.
    void prepareFonts(const UiFrame& frame);
    // Vertices and draw commands of the last frame's interface.
    int lastVertexCount() const { return lastVertices_; }
    int lastCommandCount() const { return lastCommands_; }

private:
    // The atlas again with every character noted so far (needs the GL context current).
    void rebuildFonts();
    void paint(const UiFrame& frame, ImDrawList* list, const UiViewport& viewport);
    void paintText(ImDrawList* list, const UiPrimitive& p, const UiViewport& viewport);
    struct Line {
        const char* begin;
        const char* end;
        float width;
    };
    // Breaks a text into lines at newlines and, when wrapping, at the rectangle's width (target pixels).
    std::vector<Line> breakLines(const UiPrimitive& p, float size, float x0, float x1);

    ImGuiContext* context_ = nullptr;
    FontSet fonts_;
    TextureCache textures_;
    int lastVertices_ = 0, lastCommands_ = 0;
};

}  // namespace frontend
