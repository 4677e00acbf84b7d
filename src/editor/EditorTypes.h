#pragma once
// Small value types shared by the editor's controllers.
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Image;
}

namespace forgeon::editor {

// Which question the modal panel is answering. The first two keep their stored values; the
// third marks that no question is pending, so an answer to a notice never acts on anything.
enum class WaitingForMessageType { WaitingForDeleteEnemyPosition = 0, WaitingForSaveBeforeExit = 1, WaitingForNothing = 2 };

// Icon shown beside a message.
enum class NoticeIcon { Question, Information, Error };

}  // namespace forgeon::editor
