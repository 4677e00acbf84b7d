// The package file: written and read back through the dictionary codec, damaged files refused.
#include "storage/formats/GamePackage.h"

#include <gtest/gtest.h>

#include <fstream>

#include "storage/TempFolder.h"
#include "engine/platform/Folders.h"
#include "storage/DictionaryCodec.h"

using forgeon::storage::DictionaryCodec;
using forgeon::storage::GamePackage;
using forgeon::storage::PackageEntries;

namespace {

// Takes ints so that values such as 0xFF can be listed directly; each is cut down to one byte.
std::string bytesOf(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

}  // namespace

class GamePackageFile : public forgeon::testing::StorageFixture {
protected:
    // Opening the stream truncates the file, so a test can reuse one name for many contents.
    // Binary mode keeps the bytes as given.
    void put(const std::string& name, const std::string& bytes) {
        std::ofstream out(engine::Folders::dataFolder() / name, std::ios::binary);
        out << bytes;
    }
    std::string fileBytes(const std::string& name) {
        std::ifstream in(engine::Folders::dataFolder() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(GamePackageFile, WrittenInTheDictionaryFormAndReadBack) {
    PackageEntries entries;
    entries.put("FOREST_LEVEL_DATA_0_0", "SCENE_NAME_TYPE=FOREST");
    // An empty key with an empty value is a legal entry and must survive the trip.
    entries.put("", "");
    entries.put(std::string(200, 'k'), std::string(300, 'v'));
    // The name is the id, "_GAME_COMPLETE_" and the game name, which is what readGame("id", "G")
    // looks for below.
    ASSERT_TRUE(GamePackage(entries).write("id_GAME_COMPLETE_G"));
    const std::string bytes = fileBytes("id_GAME_COMPLETE_G");
    EXPECT_EQ(bytes, DictionaryCodec::encode(entries));
    // The 200-byte key's length takes the two bytes 0xC8 0x01.
    const std::size_t at = bytes.find(std::string(200, 'k'));
    ASSERT_NE(at, std::string::npos);
    // Lengths are stored seven bits at a time, lowest first, with the top bit meaning that more
    // follows. 200 is 72 + 1 * 128, so the first byte is 0x80 | 72 = 0xC8 and the second is 1.
    EXPECT_EQ(static_cast<unsigned char>(bytes[at - 2]), 0xC8);
    EXPECT_EQ(static_cast<unsigned char>(bytes[at - 1]), 0x01);

    auto back = GamePackage::readGame("id", "G");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 3u);
    EXPECT_EQ(back->entries().entries()[0].first, "FOREST_LEVEL_DATA_0_0");
    EXPECT_EQ(*back->find(std::string(200, 'k')), std::string(300, 'v'));
}

TEST_F(GamePackageFile, RepeatedKeyKeepsFirstPlaceWithLastValue) {
    // Three pairs: a=1, b=2, a=3.
    put("p", bytesOf({3, 0, 0, 0, 1, 'a', 1, '1', 1, 'b', 1, '2', 1, 'a', 1, '3'}));
    auto p = GamePackage::read("p");
    ASSERT_TRUE(p);
    ASSERT_EQ(p->size(), 2u);
    EXPECT_EQ(p->entries().entries()[0], (PackageEntries::Entry{"a", "3"}));
    EXPECT_EQ(p->entries().entries()[1], (PackageEntries::Entry{"b", "2"}));
}

TEST_F(GamePackageFile, DamagedBytesAreRefusedAndEmptyCountsReadEmpty) {
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
        std::size_t size;
    };
    // The count is signed, so four 0xFF bytes mean -1 and read as an empty package whatever
    // follows. A count of 0x7FFFFFFF with two bytes left has to fail, as does a length whose five
    // bytes add up to 0xFFFFFFFF. In the overlong case the fifth length byte still announces
    // another, more than a 32-bit value can need.
    const Case cases[] = {
        {"count zero", bytesOf({0, 0, 0, 0}), true, 0},
        {"negative count", bytesOf({0xFF, 0xFF, 0xFF, 0xFF, 1, 'a'}), true, 0},
        {"trailing bytes ignored", bytesOf({1, 0, 0, 0, 1, 'a', 0, 9, 9}), true, 1},
        {"shorter than the count", bytesOf({1, 0, 0}), false, 0},
        {"huge count", bytesOf({0xFF, 0xFF, 0xFF, 0x7F, 0, 0}), false, 0},
        {"cut inside a pair", bytesOf({2, 0, 0, 0, 1, 'a', 1, 'b', 1}), false, 0},
        {"huge length", bytesOf({1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 'a'}), false, 0},
        {"overlong varint", bytesOf({1, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00, 0}), false, 0},
        {"cut inside a varint", bytesOf({1, 0, 0, 0, 0x80}), false, 0},
        {"empty", std::string(), false, 0},
    };
    for (const Case& c : cases) {
        put("p", c.bytes);
        auto p = GamePackage::read("p");
        EXPECT_EQ(static_cast<bool>(p), c.ok) << c.what;
        // A refused file has no package to look into, so the size column counts only for the
        // accepted cases.
        if (p) {
            EXPECT_EQ(p->size(), c.size) << c.what;
        }
    }
    // A name with no file behind it and one pointing into the parent folder both give a failure.
    EXPECT_FALSE(GamePackage::read("missing"));
    EXPECT_FALSE(GamePackage::read("../p"));
}
