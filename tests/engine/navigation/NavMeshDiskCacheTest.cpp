/*
 * Checks the on-disk store of built meshes, first as plain bytes under a key, then through
 * NavMeshBuilder. The folder setting and the builder's memory cache are shared by the whole
 * process, so the fixture points the folder into its own world and clears the cache before each
 * test, then undoes both afterwards. Clearing only the memory cache stands in for a restart,
 * because the files stay.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshDiskCache.h"
#include "physics/PhysicsScene.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class DiskCache : public ::testing::Test {
protected:
    void SetUp() override {
        NavMeshDiskCache::setFolder(world.folder() / "cache");
        NavMeshBuilder::clearCache();
    }
    void TearDown() override {
        NavMeshDiskCache::resetFolder();
        NavMeshBuilder::clearCache();
    }
    testsupport::TestWorld world;
};

TEST_F(DiskCache, StoredBytesComeBackUnderTheirKeyOnly) {
    const std::vector<unsigned char> bytes{1, 2, 3, 4, 5, 250};
    NavMeshDiskCache::store(42, bytes);
    auto back = NavMeshDiskCache::load(42);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, bytes);
    EXPECT_FALSE(NavMeshDiskCache::load(43));
}

TEST_F(DiskCache, DamagedFilesAreIgnored) {
    const std::vector<unsigned char> bytes(100, 7);
    // Every damaged case is made from this one valid encoding of 100 payload bytes under key 9.
    const std::vector<unsigned char> good = NavMeshDiskCache::encode(9, bytes);
    struct Case {
        const char* name;
        std::vector<unsigned char> file;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"header only", std::vector<unsigned char>(good.begin(), good.begin() + 32)});
    cases.push_back({"cut short", std::vector<unsigned char>(good.begin(), good.end() - 1)});
    auto longer = good;
    longer.push_back(0);
    cases.push_back({"trailing bytes", longer});
    auto flipped = good;
    // Index 60 lies past the 32 bytes kept by the header-only case, so the header stays intact and
    // the damage is in the payload.
    flipped[60] ^= 1;
    cases.push_back({"a flipped bit", flipped});
    auto huge = good;
    huge[23] = 0x7f;  // the stated size far beyond the file
    cases.push_back({"a size larger than the file", huge});
    auto magic = good;
    magic[0] = 'X';
    cases.push_back({"wrong magic", magic});
    // The untouched bytes must decode, so each refusal below comes from the damage and not from
    // the key or the sample.
    ASSERT_TRUE(NavMeshDiskCache::decode(9, good));
    EXPECT_FALSE(NavMeshDiskCache::decode(8, good)) << "another key's file";
    for (const Case& c : cases) {
        EXPECT_FALSE(NavMeshDiskCache::decode(9, c.file)) << c.name;
        std::filesystem::create_directories(NavMeshDiskCache::fileFor(9).parent_path());
        // Written straight to the key's path, without store, so that load meets the damaged bytes.
        // The temporary stream closes at the end of the statement, before load opens the file.
        std::ofstream(NavMeshDiskCache::fileFor(9), std::ios::binary)
            .write(reinterpret_cast<const char*>(c.file.data()), static_cast<std::streamsize>(c.file.size()));
        EXPECT_FALSE(NavMeshDiskCache::load(9)) << c.name;
    }
}

TEST_F(DiskCache, ABuiltMeshIsFoundOnDiskByTheNextProcess) {
    physicstest::terrainGround(world.runtime(), 20, 21, [](float x, float) { return 0.1f * x; });
    const NavGeometry g = NavGeometry::gather(world.runtime());
    NavMeshData built = NavMeshBuilder::build(g);
    ASSERT_TRUE(built);
    NavMeshBuilder::clearCache();  // as a new process would start
    std::filesystem::path file;
    // The path stays empty if the folder has no entries, and the assertion below then stops the
    // test.
    for (const auto& e : std::filesystem::directory_iterator(NavMeshDiskCache::folder())) file = e.path();
    ASSERT_FALSE(file.empty());
    NavMeshData again = NavMeshBuilder::build(g);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *built);
    // A damaged file is built again and replaced.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "junk";
    // Without this the builder could answer from memory and never look at the damaged file.
    NavMeshBuilder::clearCache();
    NavMeshData rebuilt = NavMeshBuilder::build(g);
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(*rebuilt, *built);
    // "junk" is 4 bytes long, so a file larger than the mesh data shows that it was written again,
    // with a header on top of the data.
    EXPECT_GT(std::filesystem::file_size(file), built->size());
}

}  // namespace
