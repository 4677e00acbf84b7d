/*
 * Writes and unpacks zip archives through libzip. Packing queues file paths on an archive handle
 * and leaves the reading, compressing and writing to zip_close, so whatever the handle refers to
 * has to live until then. Unpacking runs in stages: declared sizes are checked, entries stream
 * into staged files under a byte budget, the finished ones are committed together, and matching
 * files below the target are then moved up into it. A refusal stops before the commit, while
 * damage ends the reading but still commits the entries completed so far.
 */
#include "net/ZipArchive.h"

#include <spdlog/spdlog.h>
#include <zip.h>
#include <zlib.h>

#include <cctype>
#include <memory>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Folders.h"
#include "engine/platform/StagedFiles.h"
#include "net/SafePath.h"

namespace forgeon::net {

namespace {

// zlib's default level; left unset, the codec picks its slowest, strongest one.
constexpr zip_uint32_t kDeflateLevel = 6;

std::string zipError(zip_t* za) { return zip_strerror(za); }

// A failed zip_open gives no handle to ask, only a code, so a temporary zip_error_t supplies the
// text. That text belongs to the object and is copied before zip_error_fini releases it.
std::string zipOpenError(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return text;
}

// Discards rather than closes, so an early return while packing drops the pending changes and
// writes no archive. A successful zip_close has already freed the handle, which is why packFiles
// then releases the pointer.
struct ZipCloser {
    void operator()(zip_t* za) const {
        if (za != nullptr) zip_discard(za);
    }
};

// Streams one entry into the open staged file, counting its bytes; "" on success.
std::string streamEntry(zip_t* za, zip_uint64_t index, engine::StagedFiles& staged, UnpackBudget& budget) {
    zip_file_t* f = zip_fopen_index(za, index, 0);
    if (f == nullptr) return zipError(za);
    // Kept off the stack because of its size, and reused for the entries this thread reads.
    static thread_local char buffer[256 * 1024];
    std::string err;
    for (;;) {
        const zip_int64_t n = zip_fread(f, buffer, sizeof buffer);
        if (n < 0) {
            err = zip_file_strerror(f);
            break;
        }
        if (n == 0) break;
        // Counted before it is appended, so a block that breaks a limit never reaches the staged
        // file.
        if (err = budget.admitBytes(static_cast<std::uint64_t>(n)); !err.empty()) break;
        if (auto s = staged.append(std::string_view(buffer, static_cast<std::size_t>(n))); !s) {
            err = s.error();
            break;
        }
    }
    zip_fclose(f);
    return err;
}

// What the codec's progress callback reports to.
struct ProgressState {
    const ZipArchive::Progress& progress;
    std::uint64_t total;
    // libzip hands the state back as a bare pointer and reports a share of the work: with a total
    // of 200 bytes, a share of 0.25 is passed on as 50.
    static void report(zip_t*, double share, void* self) {
        auto* s = static_cast<ProgressState*>(self);
        const double clamped = share < 0 ? 0 : (share > 1 ? 1 : share);
        s->progress(static_cast<std::uint64_t>(clamped * static_cast<double>(s->total)), s->total);
    }
};

// Tells a broken limit from a damaged archive by the start of the text. A refusal worded
// differently would be taken for damage, and unpack would then commit the entries finished before
// it.
bool isRefusal(const std::string& error) { return error.rfind("refused:", 0) == 0; }

// Checks what the archive declares (entry count and sizes) before anything is written.
std::string checkDeclarations(zip_t* za, zip_int64_t count, std::uint64_t packedBytes, const UnpackLimits& limits) {
    // A budget of its own, so the one that counts real bytes during streaming starts at zero.
    UnpackBudget declared(limits, packedBytes);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0) return zipError(za);
        const std::uint64_t size = (st.valid & ZIP_STAT_SIZE) != 0 ? st.size : 0;
        const char* name = (st.valid & ZIP_STAT_NAME) != 0 ? st.name : "";
        if (std::string e = declared.admitEntry(name, size); !e.empty()) return e;
        if (std::string e = declared.admitBytes(size); !e.empty()) return e;
    }
    return {};
}

}  // namespace

// "C:\Games\a.txt" becomes "Games/a.txt" and "/home/u/a.txt" becomes "home/u/a.txt". The drive is
// cut only when a backslash follows the colon, and a path of nothing but slashes gives an empty
// name.
std::string ZipArchive::entryName(const std::filesystem::path& file) {
    std::string name = file.string();
    if (name.size() >= 3 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':' && name[2] == '\\') {
        name.erase(0, 3);
    }
    for (char& c : name) {
        if (c == '\\') c = '/';
    }
    const auto first = name.find_first_not_of('/');
    return first == std::string::npos ? std::string() : name.substr(first);
}

const std::vector<std::string>& ZipArchive::gameFileFragments() {
    static const std::vector<std::string> fragments = {
        "GAME_COMPLETE",   "GAME_LEVELS",      "gameDescription",  "gameIconCode",
        "gameWebUrl",      "gameSupportMail",  "gameFacebookPage", "gameTwitterPage",
        "gameLevelsIntro", "LEVEL_INTRO_CODE_", "playerIcon",
    };
    return fragments;
}

std::string ZipArchive::pack(const std::filesystem::path& folder, const std::string& archiveName,
                             const Progress& progress) {
    std::error_code ec;
    // The full path, so that entry names carry the folder as the archive's readers expect.
    const std::filesystem::path root = std::filesystem::absolute(folder, ec).lexically_normal();
    if (ec) return ec.message();
    std::vector<std::filesystem::path> files;
    std::filesystem::directory_iterator it(root, ec);
    if (ec) return "cannot list " + root.string() + ": " + ec.message();
    for (const auto& entry : it) {
        std::error_code typeEc;
        if (!entry.is_regular_file(typeEc)) continue;
        const std::string name = entry.path().filename().string();
        // Without the name test, an archive left by an earlier run would be packed into its
        // successor.
        if (engine::Folders::isReservedName(name) || name == archiveName) continue;
        files.push_back(entry.path());
    }

    return packFiles(files, root / archiveName, true, progress);
}

std::string ZipArchive::packFiles(const std::vector<std::filesystem::path>& files, const std::filesystem::path& out,
                                  bool fullPathNames, const Progress& progress, Compression compression) {
    ProgressState state{progress, 0};  // outlives the archive handle, which may report to it
    int openError = 0;
    // ZIP_TRUNCATE ignores the content of an existing archive, but the file on disk is replaced
    // only when zip_close succeeds.
    std::unique_ptr<zip_t, ZipCloser> za(zip_open(out.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &openError));
    if (!za) return "cannot create " + out.string() + ": " + zipOpenError(openError);

    // The codec reads each file while it writes the archive at close, a block at a time.
    for (const auto& file : files) {
        zip_source_t* src = zip_source_file(za.get(), file.c_str(), 0, -1);
        if (src == nullptr) return "cannot read " + file.string() + ": " + zipError(za.get());
        const std::string name = fullPathNames ? entryName(file) : file.filename().string();
        // On success the archive owns the source; on failure it is still ours to free.
        // ZIP_FL_OVERWRITE lets a later file replace an earlier entry of the same name, so with
        // bare names a/x.txt and b/x.txt end as one entry holding the second.
        const zip_int64_t index = zip_file_add(za.get(), name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(src);
            return zipError(za.get());
        }
        const bool deflate = compression == Compression::Deflate;
        if (zip_set_file_compression(za.get(), static_cast<zip_uint64_t>(index), deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                     deflate ? kDeflateLevel : 0) != 0) {
            return zipError(za.get());
        }
    }
    for (const auto& file : files) {
        std::error_code sizeEc;
        const auto size = std::filesystem::file_size(file, sizeEc);
        if (!sizeEc) state.total += size;
    }
    if (progress) {
        progress(0, state.total);
        // The codec reports the share of the work done while it writes the archive at close.
        zip_register_progress_callback_with_state(za.get(), 0.01, &ProgressState::report, nullptr, &state);
    }
    if (files.empty()) {
        // The codec writes nothing for an empty archive; the caller still gets a valid zip file.
        static constexpr char kEmptyZip[22] = {'P', 'K', 5, 6};
        auto written = engine::AtomicFile::write(out, std::string_view(kEmptyZip, sizeof kEmptyZip));
        return written ? std::string() : written.error();
    }
    // On failure the handle stays valid, so its error can still be read and ZipCloser discards it.
    if (zip_close(za.get()) != 0) return "cannot write " + out.string() + ": " + zipError(za.get());
    za.release();
    if (progress) progress(state.total, state.total);
    return {};
}

ZipArchive::UnpackResult ZipArchive::unpack(const std::filesystem::path& archive, const std::filesystem::path& target,
                                            const UnpackLimits& limits) {
    UnpackResult result;
    auto fail = [&](std::string error) {
        result.error = std::move(error);
        spdlog::warn("unpacking {}: {}", archive.string(), result.error);
        return result;
    };
    int openError = 0;
    std::unique_ptr<zip_t, ZipCloser> za(zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &openError));
    if (!za) return fail("cannot open " + archive.string() + ": " + zipOpenError(openError));
    std::error_code ec;
    const std::uint64_t packedBytes = std::filesystem::file_size(archive, ec);
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    if (std::string refusal = checkDeclarations(za.get(), count, ec ? 0 : packedBytes, limits); !refusal.empty()) {
        return fail(refusal);
    }
    std::filesystem::create_directories(target, ec);
    if (ec) return fail("cannot create " + target.string() + ": " + ec.message());

    engine::StagedFiles staged;
    // Counts only entries about to be extracted: folders and skipped names never reach it, though
    // checkDeclarations counted them.
    UnpackBudget budget(limits, packedBytes);
    // Set by the first broken entry; it ends the loop but not the function, so the commit below
    // still runs.
    std::string damage;
    for (zip_int64_t i = 0; i < count && damage.empty(); ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za.get(), index, 0, &st) != 0 || (st.valid & ZIP_STAT_NAME) == 0) {
            damage = zipError(za.get());
            break;
        }
        const std::string name(st.name);
        const auto destination = safeJoin(target, name);
        if (!destination) {
            spdlog::warn("unpacking {}: entry '{}' would land outside the target and is skipped", archive.string(), name);
            result.escapingEntries.push_back(name);
            continue;
        }
        if (name.back() == '/' || name.back() == '\\') {
            std::filesystem::create_directories(*destination, ec);
            continue;
        }
        std::filesystem::create_directories(destination->parent_path(), ec);
        if (std::filesystem::is_directory(*destination, ec)) {
            spdlog::warn("unpacking {}: entry '{}' names a folder and is skipped", archive.string(), name);
            continue;
        }
        if (std::string e = budget.admitEntry(name, (st.valid & ZIP_STAT_SIZE) != 0 ? st.size : 0); !e.empty()) {
            return fail(e);
        }
        if (auto begun = staged.begin(*destination); !begun) {
            damage = begun.error();
            break;
        }
        if (std::string err = streamEntry(za.get(), index, staged, budget); !err.empty()) {
            // A bomb leaves nothing behind; damage keeps what was whole before it.
            if (isRefusal(err)) return fail(err);
            // Drops the partly written entry, so that the commit takes only finished ones.
            staged.dropEntry();
            damage = "entry '" + name + "': " + err;
            break;
        }
        if (auto done = staged.finishEntry(); !done) damage = done.error();
    }
    // Has to come before damage is reported, or the entries finished ahead of it would be lost.
    // Either failure returns here, so files are gathered only from an archive read to its end.
    if (auto committed = staged.commit(); !committed) return fail(committed.error());
    if (!damage.empty()) return fail(damage);

    // Paths are collected before any move, because renaming files during the walk could make the
    // iterator miss some or meet them twice.
    std::vector<std::filesystem::path> listed;
    for (auto it = std::filesystem::recursive_directory_iterator(target, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code typeEc;
        if (it->is_regular_file(typeEc)) listed.push_back(it->path());
    }
    for (const auto& path : listed) {
        const std::string text = path.string();
        if (text.find(".zip") != std::string::npos) continue;
        // A temporary left by an interrupted write is never a game file, whatever its name says.
        if (engine::AtomicFile::isTemporaryName(path.filename().string())) continue;
        // Tested before the file is known to need moving, so one already lying directly in the
        // target counts too.
        if (text.find("GAME_COMPLETE") != std::string::npos) result.completeGame = true;
        bool belongs = false;
        for (const auto& fragment : gameFileFragments()) {
            // The fragment may match anywhere in the path, folder names included:
            // target/x/GAME_LEVELS/a.txt belongs and becomes target/a.txt.
            if (text.find(fragment) != std::string::npos) {
                belongs = true;
                break;
            }
        }
        if (!belongs) continue;
        std::error_code sameEc;
        // Files already directly in the target stay put; otherwise the test below would find the
        // file itself and report a clash.
        if (std::filesystem::equivalent(path.parent_path(), target, sameEc)) continue;
        const std::filesystem::path moved = target / path.filename();
        // Two gathered files with the same bare name also end here: the first has moved, the
        // second stops the gathering, and earlier moves are kept.
        if (std::filesystem::exists(moved, ec)) {
            // Never replace a file that is already there.
            result.error = "cannot gather " + path.string() + ": " + moved.string() + " already exists";
            spdlog::warn("unpacking {}: {}", archive.string(), result.error);
            return result;
        }
        std::filesystem::rename(path, moved, ec);
        if (ec) {
            result.error = "cannot gather " + path.string() + ": " + ec.message();
            spdlog::warn("unpacking {}: {}", archive.string(), result.error);
            return result;
        }
    }
    return result;
}

}  // namespace forgeon::net
