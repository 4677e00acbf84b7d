/*
 * Hands out a callable that holds a lazily filled checker: the first call loads the catalogue and
 * builds the checker, and later calls reuse it with the environments it has already probed. A
 * failed load and a thrown exception both come back as a single fault line.
 */
#include "scenes/check/ApplicationGameChecker.h"

#include <exception>
#include <memory>
#include <optional>

#include "storage/CatalogueLoader.h"

namespace forgeon::scenes::check {

engine::Result<GameChecker> checkerWithShippedCatalogue() {
    auto catalogue = storage::loadCatalogue(storage::defaultCataloguePath());
    if (!catalogue) return engine::Result<GameChecker>::failure(catalogue.error());
    return GameChecker(std::move(*catalogue));
}

shell::GameChecker applicationGameChecker() {
    // One checker for the run, so each environment's world is built once however often the
    // player asks.
    auto checker = std::make_shared<std::optional<GameChecker>>();
    // Copies of this lambda share one checker through the pointer.
    return [checker](const std::filesystem::path& folder, const std::string& uniqueId, const std::string& gameName) {
        try {
            if (!*checker) {
                // A failed load leaves the optional empty, so the next call tries the catalogue
                // again.
                auto made = checkerWithShippedCatalogue();
                if (!made) return std::vector<std::string>{"the game cannot be checked: " + made.error()};
                checker->emplace(std::move(*made));
            }
            return (*checker)->check(folder, uniqueId, gameName);
        } catch (const std::exception& e) {
            return std::vector<std::string>{std::string("the game cannot be checked: ") + e.what()};
        }
    };
}

}  // namespace forgeon::scenes::check
