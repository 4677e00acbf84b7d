#include "net/ZipArchive.h"

#include <spdlog/spdlog.h>
#include <zip.h>
#include <zlib.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <list>
#include <memory>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Folders.h"
#include "net/SafePath.h"

namespace net {

namespace {

// zlib's default level; left unset, the codec picks its slowest, strongest one.
constexpr zip_uint32_t kDeflateLevel = 6;

std::string zipError(zip_t* za) { return zip_strerror(za); }

std::string zipOpenError(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return text;
}

bool readWhole(const std::filesystem::path& file, std::string& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read " + file.string();
        return false;
    }
    return true;
}

struct ZipCloser {
    void operator()(zip_t* za) const {
        if (za != nullptr) zip_discard(za);
    }
};

// Reads one entry whole; "" on success.
std::string readEntry(zip_t* za, zip_uint64_t index, std::string& out) {
    zip_file_t* f = zip_fopen_index(za, index, 0);
    if (f == nullptr) return zipError(za);
    char buffer[64 * 1024];
    out.clear();
    for (;;) {
        const zip_int64_t n = zip_fread(f, buffer, sizeof buffer);
        if (n < 0) {
            std::string err = zip_file_strerror(f);
            zip_fclose(f);
            return err;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    zip_fclose(f);
    return {};
}

}  // namespace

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

std::string ZipArchive::pack(const std::filesystem::path& folder, const std::string& archiveName) {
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
        if (engine::Folders::isReservedName(name) || name == archiveName) continue;
        files.push_back(entry.path());
    }

    const std::filesystem::path out = root / archiveName;
    int openError = 0;
    std::unique_ptr<zip_t, ZipCloser> za(zip_open(out.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &openError));
    if (!za) return "cannot create " + out.string() + ": " + zipOpenError(openError);

    // Each file is read whole; the buffers must live until the archive is written at close.
    std::list<std::string> contents;
    for (const auto& file : files) {
        std::string error;
        contents.emplace_back();
        if (!readWhole(file, contents.back(), error)) return error;
        const std::string& bytes = contents.back();
        zip_source_t* src = zip_source_buffer(za.get(), bytes.data(), bytes.size(), 0);
        if (src == nullptr) return zipError(za.get());
        const zip_int64_t index = zip_file_add(za.get(), entryName(file).c_str(), src, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(src);
            return zipError(za.get());
        }
        if (zip_set_file_compression(za.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, kDeflateLevel) != 0) {
            return zipError(za.get());
        }
    }
    if (files.empty()) {
        // The codec writes nothing for an empty archive; the caller still gets a valid zip file.
        static constexpr char kEmptyZip[22] = {'P', 'K', 5, 6};
        auto written = engine::AtomicFile::write(out, std::string_view(kEmptyZip, sizeof kEmptyZip));
        return written ? std::string() : written.error();
    }
    if (zip_close(za.get()) != 0) return "cannot write " + out.string() + ": " + zipError(za.get());
    za.release();
    return {};
}

ZipArchive::UnpackResult ZipArchive::unpack(const std::filesystem::path& archive, const std::filesystem::path& target) {
    UnpackResult result;
    int openError = 0;
    std::unique_ptr<zip_t, ZipCloser> za(zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &openError));
    if (!za) {
        result.error = "cannot open " + archive.string() + ": " + zipOpenError(openError);
        spdlog::warn("unpacking: {}", result.error);
        return result;
    }
    std::error_code ec;
    std::filesystem::create_directories(target, ec);
    if (ec) {
        result.error = "cannot create " + target.string() + ": " + ec.message();
        spdlog::warn("unpacking: {}", result.error);
        return result;
    }
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* rawName = zip_get_name(za.get(), index, 0);
        if (rawName == nullptr) {
            result.error = zipError(za.get());
            spdlog::warn("unpacking {}: {}", archive.string(), result.error);
            return result;
        }
        const std::string name(rawName);
        const auto destination = safeJoin(target, name);
        if (!destination) {
            spdlog::warn("unpacking {}: entry '{}' would land outside the target and is skipped", archive.string(), name);
            continue;
        }
        if (name.back() == '/' || name.back() == '\\') {
            std::filesystem::create_directories(*destination, ec);
            continue;
        }
        std::string bytes;
        if (std::string err = readEntry(za.get(), index, bytes); !err.empty()) {
            result.error = "entry '" + name + "': " + err;
            spdlog::warn("unpacking {}: {}", archive.string(), result.error);
            return result;
        }
        std::filesystem::create_directories(destination->parent_path(), ec);
        if (std::filesystem::is_directory(*destination, ec)) {
            spdlog::warn("unpacking {}: entry '{}' names a folder and is skipped", archive.string(), name);
            continue;
        }
        if (auto written = engine::AtomicFile::write(*destination, bytes); !written) {
            result.error = written.error();
            spdlog::warn("unpacking {}: {}", archive.string(), result.error);
            return result;
        }
    }

    std::vector<std::filesystem::path> listed;
    for (auto it = std::filesystem::recursive_directory_iterator(target, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code typeEc;
        if (it->is_regular_file(typeEc)) listed.push_back(it->path());
    }
    for (const auto& path : listed) {
        const std::string text = path.string();
        if (text.find(".zip") != std::string::npos) continue;
        if (text.find("GAME_COMPLETE") != std::string::npos) result.completeGame = true;
        bool belongs = false;
        for (const auto& fragment : gameFileFragments()) {
            if (text.find(fragment) != std::string::npos) {
                belongs = true;
                break;
            }
        }
        if (!belongs) continue;
        std::error_code sameEc;
        if (std::filesystem::equivalent(path.parent_path(), target, sameEc)) continue;
        const std::filesystem::path moved = target / path.filename();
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

}  // namespace net
