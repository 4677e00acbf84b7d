/*
 * Turns a frame's primitives into ImGui draw lists and draws them through ImGui's OpenGL backend,
 * using no ImGui windows or widgets. render() first brings the font atlas up to date, then paint()
 * converts reference units to target pixels and fills the background draw list, and only then is
 * the list sent to GL. paintText() and measure() share breakLines(), so drawing and measuring
 * follow the same line rules. Public methods that touch ImGui switch to this renderer's own
 * context and put the caller's back afterwards.
 */
#include "frontend/UiRenderer.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "frontend/GlslDialect.h"

#include <algorithm>
#include <cfloat>
#include <vector>

namespace frontend {

namespace {

// Clamps each channel before packing to 8 bits: 1.2 becomes 255 and -0.1 becomes 0.
ImU32 toImColour(UiColour c) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f), std::clamp(c.a, 0.f, 1.f)));
}

ImVec2 corner(const UiPrimitive& p, int i, const UiViewport& v) {
    return ImVec2(v.toTargetX(p.corners[i * 2]), v.toTargetY(p.corners[i * 2 + 1]));
}

// Makes a context current for one block and restores the previous one, which may be null, on every
// way out.
struct ContextScope {
    explicit ContextScope(ImGuiContext* ctx) : previous(ImGui::GetCurrentContext()) { ImGui::SetCurrentContext(ctx); }
    ~ContextScope() { ImGui::SetCurrentContext(previous); }
    ImGuiContext* previous;
};

}  // namespace

UiRenderer::UiRenderer(FontPaths fonts) : fonts_(std::move(fonts)) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    // The atlas first (it may have been built ahead on another thread), then the context sharing it.
    fonts_.build();
    context_ = ImGui::CreateContext(fonts_.atlas());
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui_ImplOpenGL3_Init(imguiGlslVersion());
    ImGui::SetCurrentContext(previous);
}

UiRenderer::~UiRenderer() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    // The backend finds its data through the current ImGui context, so it must shut down before
    // that context is destroyed.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(context_);
    // If this context was itself the current one, null is set instead of a pointer to a destroyed
    // context.
    ImGui::SetCurrentContext(previous == context_ ? nullptr : previous);
}

// Callers must have this renderer's ImGui context current and be outside a frame: glyph positions
// change with the atlas, so the GL font texture is replaced along with it.
void UiRenderer::rebuildFonts() {
    fonts_.build();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
}

float UiRenderer::textWidth(std::string_view text, float fontSize) {
    ContextScope scope(context_);
    // Measured with the glyphs it will be drawn with, so a caret after a new script sits right at once.
    if (fonts_.noteText(text)) rebuildFonts();
    ImFont* font = fonts_.font();
    return font->CalcTextSizeA(fontSize, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
}

void UiRenderer::render(const UiFrame& frame, int width, int height) {
    if (width <= 0 || height <= 0) return;
    ContextScope scope(context_);
    // All texts are noted before one shared rebuild, and this comes before NewFrame because text
    // added to the draw list takes its glyph coordinates from the atlas.
    bool grew = false;
    for (const UiPrimitive& p : frame.primitives)
        if (p.kind == UiPrimitive::Kind::Text) grew |= fonts_.noteText(p.text);
    if (grew || fonts_.needsRebuild()) rebuildFonts();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    // ImGui wants a positive time step; a constant one serves since nothing drawn here depends on
    // time.
    io.DeltaTime = 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    paint(frame, ImGui::GetBackgroundDrawList(), UiViewport::fit(static_cast<float>(width), static_cast<float>(height)));
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    lastVertices_ = data->TotalVtxCount;
    lastCommands_ = 0;
    for (int i = 0; i < data->CmdListsCount; ++i) lastCommands_ += data->CmdLists[i]->CmdBuffer.Size;
    ImGui_ImplOpenGL3_RenderDrawData(data);
    // Runs after the draw data is rendered, because its commands still name the textures that this
    // may free.
    textures_.collect();
}

void UiRenderer::paint(const UiFrame& frame, ImDrawList* list, const UiViewport& v) {
    auto px = [&](const UiRect& r) {
        return std::pair{ImVec2(v.toTargetX(r.x0), v.toTargetY(r.y0)), ImVec2(v.toTargetX(r.x1), v.toTargetY(r.y1))};
    };
    const float s = v.scale;
    // Nothing of the interface spills into the bars beside the reference layout.
    list->PushClipRect(ImVec2(v.offsetX, v.offsetY), ImVec2(v.toTargetX(kReferenceWidth), v.toTargetY(kReferenceHeight)), true);
    int clipDepth = 0;
    for (const UiPrimitive& p : frame.primitives) {
        auto [a, b] = px(p.rect);
        switch (p.kind) {
        case UiPrimitive::Kind::Fill:
            if (p.rotated)
                list->AddQuadFilled(corner(p, 0, v), corner(p, 1, v), corner(p, 2, v), corner(p, 3, v),
                                    toImColour(p.colour));
            else
                list->AddRectFilled(a, b, toImColour(p.colour), p.rounding * s);
            break;
        case UiPrimitive::Kind::Outline:
            list->AddRect(a, b, toImColour(p.colour), p.rounding * s, 0, std::max(1.0f, p.thickness * s));
            break;
        case UiPrimitive::Kind::Picture: {
            GLuint tex = textures_.textureFor(p.picture);
            auto id = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(tex));
            if (tex && p.rotated)
                list->AddImageQuad(id, corner(p, 0, v), corner(p, 1, v), corner(p, 2, v), corner(p, 3, v), ImVec2(p.u0, p.v0), ImVec2(p.u1, p.v0), ImVec2(p.u1, p.v1),
                                   ImVec2(p.u0, p.v1), toImColour(p.colour));
            else if (tex)
                list->AddImage(id, a, b, ImVec2(p.u0, p.v0), ImVec2(p.u1, p.v1), toImColour(p.colour));
            else
                list->AddRectFilled(a, b, toImColour(p.colour));
            break;
        }
        case UiPrimitive::Kind::HueBar: {
            // Seven stops bound six bands; each band ends on the colour the next begins with, so
            // the strip has no seams, and red sits at both ends.
            const ImU32 hues[7] = {IM_COL32(255, 0, 0, 255),   IM_COL32(255, 255, 0, 255), IM_COL32(0, 255, 0, 255),
                                   IM_COL32(0, 255, 255, 255), IM_COL32(0, 0, 255, 255),   IM_COL32(255, 0, 255, 255),
                                   IM_COL32(255, 0, 0, 255)};
            float h = (b.y - a.y) / 6.0f;
            for (int i = 0; i < 6; ++i)
                list->AddRectFilledMultiColor(ImVec2(a.x, a.y + h * i), ImVec2(b.x, a.y + h * (i + 1)), hues[i], hues[i],
                                              hues[i + 1], hues[i + 1]);
            break;
        }
        case UiPrimitive::Kind::SaturationValue: {
            // White to the pure hue left to right, then darkened towards black at the bottom.
            ImU32 hue = toImColour(p.colour);
            list->AddRectFilledMultiColor(a, b, IM_COL32_WHITE, hue, hue, IM_COL32_WHITE);
            list->AddRectFilledMultiColor(a, b, IM_COL32(0, 0, 0, 0), IM_COL32(0, 0, 0, 0), IM_COL32_BLACK, IM_COL32_BLACK);
            break;
        }
        case UiPrimitive::Kind::Text: paintText(list, p, v); break;
        case UiPrimitive::Kind::Circle: {
            ImVec2 c((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
            list->AddCircleFilled(c, std::min(b.x - a.x, b.y - a.y) * 0.5f, toImColour(p.colour), 24);
            break;
        }
        case UiPrimitive::Kind::Check: {
            // The mark is a centred square of the shorter side: a 30 by 20 box gives size 20,
            // moved 5 to the right.
            float size = std::min(b.x - a.x, b.y - a.y);
            ImVec2 at(a.x + (b.x - a.x - size) * 0.5f, a.y + (b.y - a.y - size) * 0.5f);
            ImGui::RenderCheckMark(list, at, toImColour(p.colour), size);
            break;
        }
        case UiPrimitive::Kind::PushClip:
            list->PushClipRect(a, b, true);
            ++clipDepth;
            break;
        case UiPrimitive::Kind::PopClip:
            // A pop without a push is ignored, since it would remove the outer clip to the
            // reference area; pushes left open are undone after the loop.
            if (clipDepth > 0) {
                list->PopClipRect();
                --clipDepth;
            }
            break;
        }
    }
    while (clipDepth-- > 0) list->PopClipRect();
    list->PopClipRect();
}

// The returned lines point into p.text, so the primitive must outlive them unchanged. size, x0 and
// x1 must share one unit: paintText() passes target pixels, measure() reference units.
std::vector<UiRenderer::Line> UiRenderer::breakLines(const UiPrimitive& p, float size, float x0, float x1) {
    ImFont* font = p.bold ? fonts_.boldFont() : fonts_.font();
    // Zero means no wrapping, so a wrapping box of no width is raised to 1 to keep the two apart.
    const float wrapWidth = p.wrap ? std::max(1.0f, x1 - x0) : 0.0f;
    const char* text = p.text.data();
    const char* end = text + p.text.size();
    std::vector<Line> lines;
    // Running while s <= end gives a trailing newline its own empty line: "a" followed by a
    // newline makes two lines.
    for (const char* s = text; s <= end;) {
        const char* nl = std::find(s, end, '\n');
        const char* segment = s;
        while (true) {
            const char* lineEnd = nl;
            if (wrapWidth > 0 && segment < nl) {
                lineEnd = font->CalcWordWrapPositionA(size / font->FontSize, segment, nl, wrapWidth);
                if (lineEnd == segment) {  // one glyph wider than the box: take it anyway
                    unsigned int c = 0;
                    // Steps over a whole UTF-8 character so none is split, and by at least one
                    // byte so the loop moves on.
                    lineEnd = segment + std::max(1, ImTextCharFromUtf8(&c, segment, nl));
                }
            }
            lines.push_back({segment, lineEnd, font->CalcTextSizeA(size, FLT_MAX, 0.0f, segment, lineEnd).x});
            // Spaces at a break are dropped, so a wrapped line does not start with a gap.
            segment = lineEnd;
            while (segment < nl && *segment == ' ') ++segment;
            if (segment >= nl) break;
        }
        if (nl == end) break;
        s = nl + 1;
    }
    return lines;
}

void UiRenderer::paintText(ImDrawList* list, const UiPrimitive& p, const UiViewport& v) {
    if (p.text.empty() || p.colour.a <= 0.0f) return;
    ImFont* font = p.bold ? fonts_.boldFont() : fonts_.font();
    const float size = p.fontSize * v.scale;
    const float x0 = v.toTargetX(p.rect.x0), x1 = v.toTargetX(p.rect.x1), y0 = v.toTargetY(p.rect.y0),
                y1 = v.toTargetY(p.rect.y1);
    const std::vector<Line> lines = breakLines(p, size, x0, x1);
    const float lineHeight = size;
    const float total = lineHeight * static_cast<float>(lines.size());
    // Two lines of 20 in a box 100 high start 30 below its top when centred; text taller than its
    // box then spills out evenly above and below.
    float y = p.vAlign == VAlign::Top ? y0 : p.vAlign == VAlign::Middle ? (y0 + y1 - total) * 0.5f : y1 - total;
    ImU32 colour = toImColour(p.colour);
    for (const Line& l : lines) {
        float x = p.hAlign == HAlign::Left ? x0 : p.hAlign == HAlign::Centre ? (x0 + x1 - l.width) * 0.5f : x1 - l.width;
        if (l.end > l.begin) list->AddText(font, size, ImVec2(x, y), colour, l.begin, l.end);
        y += lineHeight;
    }
}

// Repeats paintText()'s placement at scale 1 and ignores colour, so an invisible text is measured
// too. It adds no glyphs to the atlas; prepareFonts() must run first for new characters.
UiRenderer::TextInk UiRenderer::measure(const UiPrimitive& p) {
    ContextScope scope(context_);
    TextInk ink;
    const UiRect& r = p.rect;
    if (p.text.empty()) {
        // An empty text gets a box of no size at the rectangle's top left, whatever its alignment,
        // and zero lines.
        ink.box = {r.x0, r.y0, r.x0, r.y0};
        return ink;
    }
    const std::vector<Line> lines = breakLines(p, p.fontSize, r.x0, r.x1);
    for (const Line& l : lines) ink.widest = std::max(ink.widest, l.width);
    ink.lines = static_cast<int>(lines.size());
    const float total = p.fontSize * static_cast<float>(lines.size());
    const float top = p.vAlign == VAlign::Top ? r.y0 : p.vAlign == VAlign::Middle ? (r.y0 + r.y1 - total) * 0.5f : r.y1 - total;
    const float left = p.hAlign == HAlign::Left ? r.x0 : p.hAlign == HAlign::Centre ? (r.x0 + r.x1 - ink.widest) * 0.5f
                                                                                   : r.x1 - ink.widest;
    ink.box = {left, top, left + ink.widest, top + total};
    return ink;
}

void UiRenderer::prepareFonts(const UiFrame& frame) {
    ContextScope scope(context_);
    bool grew = false;
    for (const UiPrimitive& p : frame.primitives)
        if (p.kind == UiPrimitive::Kind::Text) grew |= fonts_.noteText(p.text);
    if (grew || fonts_.needsRebuild()) rebuildFonts();
}

}  // namespace frontend
