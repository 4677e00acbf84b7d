#pragma once
// A picture (or a plain colour when there is none) stretched over the rectangle, tinted by colour.
// Named UiImage because engine::Image is the picture itself.

#include <memory>

#include "engine/image/Image.h"
#include "engine/ui/Graphic.h"

namespace engine {

class UiImage : public Graphic {
public:
    std::shared_ptr<Image> picture;
    bool preserveAspect = false;
};

// A picture shown as it is, with a part chosen by uvRect (0..1 of the picture).
class RawImage : public Graphic {
public:
    std::shared_ptr<Image> texture;
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace engine
