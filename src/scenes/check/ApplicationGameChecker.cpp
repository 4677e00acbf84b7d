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

namespace {
constexpr ui::Caption kCannotCheck{"CheckCannotCheck", "the game cannot be checked: {0}"};
}  // namespace

shell::GameChecker applicationGameChecker() {
    // One checker for the run, so each environment's world is built once however often the
    // player asks.
    auto checker = std::make_shared<std::optional<GameChecker>>();
    return [checker](const std::filesystem::path& folder, const std::string& uniqueId, const std::string& gameName) {
        try {
            if (!*checker) {
                auto made = checkerWithShippedCatalogue();
                if (!made) return std::vector<std::string>{ui::Captions::formatted(kCannotCheck, {made.error()})};
                checker->emplace(std::move(*made));
            }
            // The lines are shown to the maker, in the maker's language.
            std::vector<std::string> lines;
            for (const CheckFault& fault : (*checker)->faults(folder, uniqueId, gameName)) lines.push_back(fault.shown());
            return lines;
        } catch (const std::exception& e) {
            return std::vector<std::string>{ui::Captions::formatted(kCannotCheck, {e.what()})};
        }
    };
}

}  // namespace forgeon::scenes::check
