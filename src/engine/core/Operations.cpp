/*
 * Supplies readable names for argument kinds and the storage and lookup behind operation tables,
 * where a table falls back to its chained base.
 */
#include "engine/core/Operations.h"

#include <stdexcept>

namespace engine {

const char* argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "nothing";
        case ArgKind::Bool: return "flag";
        case ArgKind::Int: return "integer";
        case ArgKind::Float: return "number";
        case ArgKind::Text: return "text";
        case ArgKind::Colour: return "colour";
        case ArgKind::Object: return "scene object";
        case ArgKind::Enum: return "enumeration";
    }
    return "?";
}

ArgKind argKindOf(const Arg& arg) {
    // Indexed by the variant's active alternative, so the order must match the type list of Arg.
    // Enum is absent because enumerations arrive as int.
    static constexpr ArgKind kinds[] = {ArgKind::None, ArgKind::Bool, ArgKind::Int,    ArgKind::Float,
                                        ArgKind::Text, ArgKind::Colour, ArgKind::Object};
    return kinds[arg.index()];
}

void OperationTable::add(const std::string& name, const Entry& entry) {
    if (name.empty()) throw std::invalid_argument("operation table: empty operation name");
    // emplace leaves an existing entry untouched and reports false, so duplicates within one table
    // throw; names in the base table aren't checked.
    if (!entries_.emplace(name, entry).second)
        throw std::invalid_argument("operation table: operation \"" + name + "\" declared twice");
}

const OperationTable::Entry* OperationTable::find(std::string_view name) const {
    // Searching from derived to base lets a derived entry hide a base entry of the same name.
    for (const OperationTable* t = this; t; t = t->base_) {
        auto it = t->entries_.find(name);
        if (it != t->entries_.end()) return &it->second;
    }
    return nullptr;
}

}  // namespace engine
