#pragma once
// The message board panel the main menu carries: template "PanelKelForum" (the board's root,
// which starts hidden) and its message row template "KelForumMessageItem".

namespace engine {
class Resources;
}

namespace forgeon::scenes {

inline constexpr const char* kKelForumPanelTemplate = "PanelKelForum";
inline constexpr const char* kKelForumMessageItemTemplate = "KelForumMessageItem";
inline constexpr int kEmoticonCount = 6;

// Registers both templates and, when the asset folder has none, drawn emoticon pictures
// "emoticon_0" ... "emoticon_5".
void registerKelForumTemplates(engine::Resources& resources);

}  // namespace forgeon::scenes
