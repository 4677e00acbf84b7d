/*
 * Lists removeBullet in the operation table under the name that removeAfter passes to invoke, and
 * destroys the bullet's object when it runs.
 */
#include "play/BulletController.h"

#include "engine/core/Runtime.h"

namespace forgeon::play {

const engine::OperationTable& BulletController::operationTable() {
    static const auto table = engine::OperationTable::of<BulletController>({
        {"removeBullet", &BulletController::removeBullet},
    });
    return table;
}

void BulletController::removeBullet() { runtime().destroy(gameObject()); }

}  // namespace forgeon::play
