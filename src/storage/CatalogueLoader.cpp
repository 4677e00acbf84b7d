/*
 * Turns the JSON catalogue into a GameDataScriptable and locates the asset folder it is kept in.
 * loadCatalogue reads the file and passes its text to parseCatalogue, which parses it and lets
 * read() copy the fields through nested ObjectReaders. Each reader carries its JSON path, so a bad
 * field is reported by its exact place. Inside, problems travel as CatalogueError; parseCatalogue
 * turns them into failed results. The first problem ends the reading, and no partly filled
 * catalogue is returned.
 */
#include "storage/CatalogueLoader.h"

#include "engine/platform/InstallLayout.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <stdexcept>

namespace forgeon::storage {
namespace {

using json = nlohmann::ordered_json;

// A field problem, carrying the JSON path of the field.
struct CatalogueError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being noreturn, it lets the checks below go straight on to the conversion without an else. A
// typical message is "$.levelDataList[2].levelCode: expected an integer".
[[noreturn]] void fail(const std::string& path, const std::string& why) { throw CatalogueError(path + ": " + why); }

// Reads the named members of one JSON object, each with its path for messages.
class ObjectReader {
public:
    // Only a reference to the node is kept, so the parsed document must outlive every reader made
    // from it. The check here means the other methods can rely on having an object.
    ObjectReader(const json& node, std::string path) : node_(node), path_(std::move(path)) {
        if (!node_.is_object()) fail(path_, "expected an object");
    }

    // As in the other readers, an absent member leaves out untouched, so the default in the record
    // stands. A member of the wrong type is an error, not a reason to use the default.
    void text(const char* name, std::string& out) const {
        if (const json* v = member(name)) {
            if (!v->is_string()) fail(at(name), "expected text");
            out = v->get<std::string>();
        }
    }
    void integer(const char* name, int& out) const {
        if (const json* v = member(name)) {
            if (!v->is_number_integer()) fail(at(name), "expected an integer");
            // Taken as 64 bits first so that the range can be checked before narrowing: 3000000000
            // is refused instead of turning into some other int.
            auto wide = v->get<std::int64_t>();
            if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
                fail(at(name), "integer out of range");
            out = static_cast<int>(wide);
        }
    }
    void flag(const char* name, bool& out) const {
        if (const json* v = member(name)) {
            if (!v->is_boolean()) fail(at(name), "expected true or false");
            out = v->get<bool>();
        }
    }
    template <class Enum>
    void enumeration(const char* name, Enum& out, int highest) const {
        // Starts from the current value, so an absent member keeps the default. That default then
        // passes through the same range check.
        int value = static_cast<int>(out);
        integer(name, value);
        if (value < 0 || value > highest)
            fail(at(name), "value " + std::to_string(value) + " is not between 0 and " + std::to_string(highest));
        // The cast comes after the check, so no number outside 0 to highest becomes an Enum here.
        out = static_cast<Enum>(value);
    }
    // Appends to out without clearing it, as records() does, so entries already there would stay
    // in front.
    void texts(const char* name, std::vector<std::string>& out) const {
        forEach(name, [&](const json& item, const std::string& itemPath) {
            if (!item.is_string()) fail(itemPath, "expected text");
            out.push_back(item.get<std::string>());
        });
    }
    void dictionary(const char* name, OrderedDictionary& out) const {
        if (const json* v = member(name)) {
            if (!v->is_object()) fail(at(name), "expected an object of texts");
            // The document type is ordered_json, so the entries are put in the order in which the
            // file lists them.
            for (auto it = v->begin(); it != v->end(); ++it) {
                if (!it.value().is_string()) fail(at(name) + "." + it.key(), "expected text");
                out.put(it.key(), it.value().get<std::string>());
            }
        }
    }
    // Each list item gets a fresh Record and its own reader, and is added only after fill has
    // returned. A null item is not skipped: the reader's constructor refuses it as not being an
    // object.
    template <class Record, class Fill>
    void records(const char* name, std::vector<Record>& out, Fill fill) const {
        forEach(name, [&](const json& item, const std::string& itemPath) {
            Record r;
            fill(ObjectReader(item, itemPath), r);
            out.push_back(std::move(r));
        });
    }
    // When the member is absent, fill is not called at all and the target keeps its defaults.
    template <class Fill>
    void object(const char* name, Fill fill) const {
        if (const json* v = member(name)) fill(ObjectReader(*v, at(name)));
    }

private:
    // An explicit null counts as absent. Names that nobody asks for are never looked at, so a
    // misspelt member in the file raises no error and simply leaves the default in place. The
    // pointer refers into the document.
    const json* member(const char* name) const {
        auto it = node_.find(name);
        return it == node_.end() || it->is_null() ? nullptr : &*it;
    }
    std::string at(const char* name) const { return path_ + "." + name; }
    template <class Each>
    void forEach(const char* name, Each each) const {
        const json* v = member(name);
        if (!v) return;
        if (!v->is_array()) fail(at(name), "expected a list");
        // The index in the path counts from 0, so "[2]" in a message is the third item.
        for (std::size_t i = 0; i < v->size(); ++i) each((*v)[i], at(name) + "[" + std::to_string(i) + "]");
    }

    const json& node_;
    std::string path_;
};

// The strings are the names in the file, and the variables beside them are where the values go.
// Renaming one without the other loses the value silently, as an absent member is no error.
GameDataScriptable read(const json& doc) {
    GameDataScriptable c;
    ObjectReader root(doc, "$");
    root.records("translateOriginalEnData", c.translateOriginalEnData,
                 [](const ObjectReader& r, TranslateOriginalEnData& d) {
                     r.text("lang", d.lang);
                     r.text("labelObjectName", d.labelObjectName);
                     r.text("labelvalue", d.labelvalue);
                 });
    root.records("translateOriginalEnDataAddManual", c.translateOriginalEnDataAddManual,
                 [](const ObjectReader& r, TranslateOriginalEnDataAddManual& d) {
                     // 6 is the highest number accepted, written by hand. An enumerator numbered 7
                     // would be refused until this limit is raised; the same goes for the limit on
                     // enemyType.
                     r.enumeration("enumIdx", d.enumIdx, 6);
                     r.text("lang", d.lang);
                     r.text("idxLabelName", d.idxLabelName);
                     r.text("labelvalue", d.labelvalue);
                 });
    // Single objects are written straight into c through the captured reference, while the list
    // lambdas receive the record to fill as an argument.
    root.object("basicInfoAtStart", [&](const ObjectReader& r) {
        BasicInfoAtStart& b = c.basicInfoAtStart;
        r.text("EN_info", b.EN_info);
        r.text("FR_info", b.FR_info);
        r.text("JP_info", b.JP_info);
        r.text("CI_info", b.CI_info);
        r.text("DE_info", b.DE_info);
        r.text("PR_info", b.PR_info);
        r.text("RU_info", b.RU_info);
        r.text("SP_info", b.SP_info);
        r.text("IT_info", b.IT_info);
    });
    root.object("downloadedGameData", [&](const ObjectReader& r) {
        DownloadedGameData& d = c.downloadedGameData;
        r.text("uniqueId", d.uniqueId);
        r.text("gameName", d.gameName);
        r.dictionary("generalDataDict", d.generalDataDict);
        r.texts("gameDataListGlobal", d.gameDataListGlobal);
    });
    root.records("defaultGameLevelData", c.defaultGameLevelData, [](const ObjectReader& r, DefaultGameLevelData& d) {
        r.text("levelType", d.levelType);
        r.text("defaultHexLight", d.defaultHexLight);
        r.text("defaultHexEnvironment", d.defaultHexEnvironment);
    });
    root.records("userPlayerCharacterData", c.userPlayerCharacterData,
                 [](const ObjectReader& r, UserPlayerCharacterData& d) {
                     r.text("CharacterName", d.CharacterName);
                     r.text("CharacterCode", d.CharacterCode);
                     r.text("CharacterWeaponName", d.CharacterWeaponName);
                     r.text("CharacterWeaponPowerFactor", d.CharacterWeaponPowerFactor);
                     r.text("CharacterTemplate", d.CharacterTemplate);
                     r.text("CharacterImage", d.CharacterImage);
                 });
    root.records("userPlayerWeaponsData", c.userPlayerWeaponsData, [](const ObjectReader& r, UserPlayerWeaponsData& d) {
        r.text("weaponName", d.weaponName);
        r.text("weaponCode", d.weaponCode);
        r.text("weaponImage", d.weaponImage);
        r.flag("hasThisWeaponCartrige", d.hasThisWeaponCartrige);
    });
    root.records("userEnemiesData", c.userEnemiesData, [](const ObjectReader& r, UserEnemiesData& d) {
        r.text("EnemyName", d.EnemyName);
        r.text("EnemyCode", d.EnemyCode);
        r.text("EnemyTemplate", d.EnemyTemplate);
        r.enumeration("enemyType", d.enemyType, 1);
        r.text("EnemyImage", d.EnemyImage);
    });
    root.records("levelDataList", c.levelDataList, [](const ObjectReader& r, LevelsData& d) {
        r.text("name", d.name);
        r.text("levelImage", d.levelImage);
        r.text("sceneName", d.sceneName);
        r.integer("levelCode", d.levelCode);
    });
    root.texts("defaulAvatarList", c.defaulAvatarList);
    root.texts("defaultIconTextures", c.defaultIconTextures);
    root.integer("getScreenShootMultiplier", c.getScreenShootMultiplier);
    // Runs after the read and outside integer(), so it also covers the default value used when the
    // member is absent.
    if (c.getScreenShootMultiplier < 1) fail("$.getScreenShootMultiplier", "must be 1 or more");
    root.flag("usePhpWebToSendMail", c.usePhpWebToSendMail);
    return c;
}

}  // namespace

// The environment variable wins, then the installed data folder, then the compiled-in default. A
// variable set to empty text counts as unset. The folder named by the variable is not checked for
// existence here, so a wrong one shows up only when a file in it is opened. The choice is made
// anew at each call.
std::filesystem::path assetFolder() {
    const char* env = std::getenv("FORGEON_ASSET_DIR");
    if (env && *env) return env;
    if (auto installed = engine::installedDataFolder("forgeon")) return *installed;
    return FORGEON_DEFAULT_ASSET_DIR;
}

std::filesystem::path defaultCataloguePath() { return assetFolder() / std::string(kCatalogueFileName); }

std::filesystem::path pictureFolder() { return assetFolder() / "pictures"; }

engine::Result<GameDataScriptable> parseCatalogue(std::string_view text, std::string_view origin) {
    // The last argument turns parse exceptions off; bad syntax then yields a discarded value,
    // which must be tested before anything is read from it.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded())
        return engine::Result<GameDataScriptable>::failure(std::string(origin) + ": not valid JSON");
    try {
        return read(doc);
    } catch (const CatalogueError& e) {
        return engine::Result<GameDataScriptable>::failure(std::string(origin) + ": " + e.what());
    }
}

engine::Result<GameDataScriptable> loadCatalogue(const std::filesystem::path& path) {
    // Binary mode hands the bytes to the parser without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) return engine::Result<GameDataScriptable>::failure("cannot open the catalogue " + path.string());
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration. An empty file gives empty text, which parseCatalogue reports as not valid JSON.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return engine::Result<GameDataScriptable>::failure("cannot read the catalogue " + path.string());
    return parseCatalogue(text, path.string());
}

}  // namespace forgeon::storage
