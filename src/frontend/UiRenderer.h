#pragma once
// Draws a UiFrame over the 3D picture with Dear ImGui's draw lists, scaled from
// the reference resolution to the target. Owns its own ImGui context so a
// window and a headless renderer can live in one process.
#include "frontend/FontSet.h"
#include "frontend/TextureCache.h"
#include "frontend/UiFrame.h"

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
    // Vertices and draw commands of the last frame's interface.
    int lastVertexCount() const { return lastVertices_; }
    int lastCommandCount() const { return lastCommands_; }

private:
    // The atlas again with every character noted so far (needs the GL context current).
    void rebuildFonts();
    void paint(const UiFrame& frame, ImDrawList* list, const UiViewport& viewport);
    void paintText(ImDrawList* list, const UiPrimitive& p, const UiViewport& viewport);

    ImGuiContext* context_ = nullptr;
    FontSet fonts_;
    TextureCache textures_;
    int lastVertices_ = 0, lastCommands_ = 0;
};

}  // namespace frontend
