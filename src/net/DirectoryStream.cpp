/*
 * Packs the plain files of one folder into a single gzip stream and unpacks such a stream into a
 * folder. Writing gathers the names, appends one entry per name to a temporary file and renames
 * that over the target. Reading repeats stageEntry, which decodes one entry, counts it against a
 * budget and hands its bytes to a StagedFiles shared by the whole run, committed after the loop.
 * The layout has no index, so an entry must be read to its last byte before the next one can be
 * found.
 */
#include "net/DirectoryStream.h"

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Folders.h"
#include "engine/platform/StagedFiles.h"
#include "net/SafePath.h"

namespace forgeon::net {

namespace {

// Limits a single zlib or file call and sizes the block buffers; it also keeps the counts well
// inside zlib's unsigned and int types.
constexpr std::size_t kChunk = 64 * 1024;

std::string gzMessage(gzFile f) {
    int code = 0;
    const char* text = gzerror(f, &code);
    // A fixed text stands in for a null or empty one, so a failure does not carry a blank reason.
    return text != nullptr && *text != '\0' ? text : "damaged compressed data";
}

// Reads up to `size` bytes; returns how many arrived, or -1 on a damaged stream.
long readUpTo(gzFile in, char* data, std::size_t size) {
    std::size_t done = 0;
    // gzread may deliver less than asked, so the loop runs until the buffer is full or a read
    // gives 0. A result below size therefore means the data ended, which callers tell apart from
    // damage (-1).
    while (done < size) {
        const int n = gzread(in, data + done, static_cast<unsigned>(std::min(size - done, kChunk)));
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
}

// Joins the bytes as unsigned values, so that shifting the top byte by 24 cannot overflow a signed
// int: 2C 01 00 00 gives 0x2C + 0x100 = 300. A top byte of 80 or more comes out negative, which
// stageEntry rejects for both of its lengths.
std::int32_t decodeInt32(const unsigned char* b) {
    const std::uint32_t v = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                            (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    return static_cast<std::int32_t>(v);
}

// Lowest byte first, whatever the machine's own byte order: 300 (0x012C) is appended as 2C 01 00
// 00, the form decodeInt32 reads.
void encodeInt32(std::string& out, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xFF);
}

bool writeAll(gzFile out, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const unsigned part = static_cast<unsigned>(std::min(bytes.size() - done, kChunk));
        // gzwrite returns the number of bytes taken and 0 on an error, so any other count than the
        // one asked for is a failure; the caller fetches the reason with gzMessage.
        if (gzwrite(out, bytes.data() + done, part) != static_cast<int>(part)) return false;
        done += part;
    }
    return true;
}

}  // namespace

// Takes the sequence length from the lead byte, then adds six bits per continuation byte. It does
// not fail: malformed input becomes U+FFFD, so a file whose name is not UTF-8 is still packed,
// under a changed name.
std::u16string DirectoryStream::toUtf16(const std::string& utf8) {
    std::u16string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        std::uint32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6) {
            // For C3 A9 the lead byte leaves 0x03, and the loop below makes (0x03 << 6) | 0x29 =
            // 0xE9.
            len = 2;
            cp = c & 0x1F;
        } else if ((c >> 4) == 0xE) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c >> 3) == 0x1E) {
            len = 4;
            cp = c & 0x07;
        } else {
            // A continuation byte without a lead, or a byte from F8 up; length 0 marks it invalid.
            len = 0;
        }
        // The length check comes first, so a sequence cut off at the end of the text is not read
        // past it.
        bool valid = len != 0 && i + len <= utf8.size();
        for (std::size_t k = 1; valid && k < len; ++k) {
            const auto cc = static_cast<unsigned char>(utf8[i + k]);
            if ((cc >> 6) != 0x2) valid = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Surrogate values and those above 10FFFF are no characters. The length falls back to 1,
        // so decoding resumes at the very next byte: C3 41 gives U+FFFD and then "A", not one lost
        // pair.
        if (!valid || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            cp = 0xFFFD;
            len = 1;
        }
        if (cp >= 0x10000) {
            // Beyond 16 bits a surrogate pair is needed: 0x1F600 - 0x10000 = 0xF600, whose upper
            // ten bits 0x3D give D83D and lower ten bits 0x200 give DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += len;
    }
    return out;
}

// Stricter than toUtf16, since the text becomes a path on disk. On failure `out` holds what was
// converted so far; stageEntry uses that for progress and messages, not for a target.
bool DirectoryStream::toUtf8(const std::u16string& utf16, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        std::uint32_t cp = utf16[i];
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (i + 1 >= utf16.size() || utf16[i + 1] < 0xDC00 || utf16[i + 1] > 0xDFFF) return false;
            // Reverses the split in toUtf16: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600. The extra ++i steps over the second half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return false;
        }
        // The value picks the length: one byte up to 7F, two up to 7FF, three up to FFFF, else
        // four. 0x1F600 becomes F0 9F 98 80.
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return true;
}

// Writes lengths and path first, then the content. A failure can leave half an entry in `out`,
// after which the stream is unusable; write therefore discards its temporary file.
engine::Status DirectoryStream::writeEntry(const std::filesystem::path& dir, const std::string& relativePath,
                                           gzFile out) {
    const std::filesystem::path file = dir / relativePath;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return engine::Status::failure("cannot open " + file.string() + ": " + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return engine::Status::failure("cannot read " + file.string());
    }
    // The length field is a signed 32-bit number, so a larger size could not be announced.
    if (st.st_size > INT32_MAX) {
        ::close(fd);
        return engine::Status::failure(file.string() + " is too large for the stream");
    }
    const std::u16string path = toUtf16(relativePath);
    std::string head;
    encodeInt32(head, static_cast<std::int32_t>(path.size()));
    for (char16_t unit : path) {
        head += static_cast<char>(unit & 0xFF);
        head += static_cast<char>(unit >> 8);
    }
    encodeInt32(head, static_cast<std::int32_t>(st.st_size));
    if (!writeAll(out, head)) {
        ::close(fd);
        return engine::Status::failure(gzMessage(out));
    }
    // The content follows a block at a time; exactly the announced length, or the entry fails.
    static thread_local char block[kChunk];
    // Counts down from the size announced in the head, so bytes appended to the file meanwhile are
    // not packed.
    auto left = static_cast<std::uint64_t>(st.st_size);
    while (left > 0) {
        const ssize_t n = ::read(fd, block, static_cast<std::size_t>(std::min<std::uint64_t>(left, kChunk)));
        if (n < 0 && errno == EINTR) continue;
        // 0 means the file became shorter than announced. Going on would make a reader take the
        // next entry's head for this one's content.
        if (n <= 0) {
            ::close(fd);
            return engine::Status::failure("cannot read " + file.string() + ": it changed while it was packed");
        }
        if (gzwrite(out, block, static_cast<unsigned>(n)) != static_cast<int>(n)) {
            ::close(fd);
            return engine::Status::failure(gzMessage(out));
        }
        left -= static_cast<std::uint64_t>(n);
    }
    ::close(fd);
    return engine::Status::success();
}

engine::Status DirectoryStream::write(const std::filesystem::path& folder, const std::filesystem::path& outFile) {
    std::error_code ec;
    // The names are complete before the temporary file is created, so the stream cannot pack
    // itself.
    std::vector<std::string> names;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return engine::Status::failure("cannot list " + folder.string() + ": " + ec.message());
    for (const auto& entry : it) {
        std::error_code typeEc;
        if (!entry.is_regular_file(typeEc)) continue;
        const std::string name = entry.path().filename().string();
        if (name.find("output") != std::string::npos || engine::Folders::isReservedName(name)) continue;
        if (std::filesystem::equivalent(entry.path(), outFile, typeEc)) continue;  // an earlier stream
        names.push_back(name);
    }

    // Written beside the target and renamed over it at the end, so a failure keeps the old file.
    std::string temp = (outFile.parent_path() / (std::string(engine::AtomicFile::kTemporaryPrefix) +
                                                 outFile.filename().string() + ".XXXXXX"))
                           .string();
    // mkstemp replaces the XXXXXX inside `temp` itself, so the later rename and unlink use the
    // real name.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return engine::Status::failure("cannot create " + outFile.string() + ": " + std::strerror(errno));
    // Once this succeeds, gzclose also closes fd; until then fd must be closed by hand.
    gzFile out = gzdopen(fd, "wb");
    if (out == nullptr) {
        ::close(fd);
        ::unlink(temp.c_str());
        return engine::Status::failure("cannot open a compressed stream on " + outFile.string());
    }
    engine::Status status = engine::Status::success();
    for (const auto& name : names) {
        status = writeEntry(folder, name, out);
        if (!status) break;
    }
    // The order matters: the flush moves zlib's remaining bytes to the file, fsync puts them on
    // disk, gzclose ends the descriptor, and the rename comes last. gzclose runs after a failure
    // too, to free the stream, but does not replace the first error.
    if (status && gzflush(out, Z_FINISH) != Z_OK) status = engine::Status::failure(gzMessage(out));
    if (status && ::fsync(fd) != 0) status = engine::Status::failure(std::strerror(errno));
    if (gzclose(out) != Z_OK && status) status = engine::Status::failure("cannot finish " + outFile.string());
    if (status && ::rename(temp.c_str(), outFile.c_str()) != 0) {
        status = engine::Status::failure("cannot replace " + outFile.string() + ": " + std::strerror(errno));
    }
    if (!status) ::unlink(temp.c_str());
    return status;
}

engine::Status DirectoryStream::stageEntry(const std::filesystem::path& dir, gzFile in, const ProgressDelegate& progress,
                                           bool& more, engine::StagedFiles& staged, UnpackBudget& budget) {
    // Cleared up front, so every early return below reports that no further entry can be read.
    more = false;
    unsigned char lengthBytes[4];
    const long got = readUpTo(in, reinterpret_cast<char*>(lengthBytes), 4);
    if (got < 0) return engine::Status::failure(gzMessage(in));
    if (got < 4) return engine::Status::success();  // the end of the stream

    const std::int32_t units = decodeInt32(lengthBytes);
    // Checked before the allocation, so a damaged length cannot ask for a huge buffer: 4096 units
    // make at most 8192 bytes.
    if (units < 0 || units > kMaxPathUnits) {
        return engine::Status::failure("damaged stream: a path length of " + std::to_string(units));
    }
    std::string raw(static_cast<std::size_t>(units) * 2, '\0');
    const long pathGot = readUpTo(in, raw.data(), raw.size());
    if (pathGot < 0) return engine::Status::failure(gzMessage(in));
    if (static_cast<std::size_t>(pathGot) != raw.size()) {
        return engine::Status::failure("the stream ends inside an entry's path");
    }
    std::u16string path16(static_cast<std::size_t>(units), u'\0');
    for (std::size_t i = 0; i < path16.size(); ++i) {
        // Low byte first: 3D D8 gives D83D. The casts keep bytes from 80 up from being
        // sign-extended where char is signed.
        path16[i] = static_cast<char16_t>(static_cast<unsigned char>(raw[2 * i]) |
                                          (static_cast<unsigned char>(raw[2 * i + 1]) << 8));
    }
    std::string relative;
    const bool decodable = toUtf8(path16, relative);
    // Called before the path is judged, so the delegate also hears of entries that are then
    // dropped.
    if (progress) progress(relative);

    const long sizeGot = readUpTo(in, reinterpret_cast<char*>(lengthBytes), 4);
    if (sizeGot < 0) return engine::Status::failure(gzMessage(in));
    if (sizeGot != 4) return engine::Status::failure("the stream ends inside an entry's length");
    const std::int32_t length = decodeInt32(lengthBytes);
    if (length < 0) return engine::Status::failure("damaged stream: a content length of " + std::to_string(length));

    // The announced length is put to the budget before a folder or file is created for the entry.
    if (std::string refusal = budget.admitEntry(relative, static_cast<std::uint64_t>(length)); !refusal.empty()) {
        return engine::Status::failure(refusal);
    }
    // Empty when the path has unpaired surrogates or safeJoin yields none. The entry then counts
    // as dropped, not as an error, and its content is still read to reach the next entry.
    const auto target = decodable ? safeJoin(dir, relative) : std::nullopt;
    if (!target) {
        spdlog::warn("directory stream: entry '{}' would land outside {} and is dropped", relative, dir.string());
    } else {
        std::error_code ec;
        std::filesystem::create_directories(target->parent_path(), ec);
        if (ec) return engine::Status::failure("cannot create " + target->parent_path().string() + ": " + ec.message());
        if (auto begun = staged.begin(*target); !begun) return begun;
    }
    // Streamed to disk as it arrives; a dropped entry's bytes are read and thrown away.
    std::size_t remaining = static_cast<std::size_t>(length);
    static thread_local char chunk[kChunk];
    while (remaining > 0) {
        const long n = readUpTo(in, chunk, std::min(remaining, kChunk));
        if (n < 0 || n == 0) {
            // Gives up the unfinished entry, so the commit in read applies to whole entries alone.
            staged.dropEntry();
            if (n < 0) return engine::Status::failure(gzMessage(in));
            return engine::Status::failure("the stream ends inside the content of '" + relative + "'");
        }
        // Bytes are counted again as they arrive, besides the length announced in the head.
        if (std::string refusal = budget.admitBytes(static_cast<std::uint64_t>(n)); !refusal.empty()) {
            return engine::Status::failure(refusal);
        }
        if (target) {
            if (auto appended = staged.append(std::string_view(chunk, static_cast<std::size_t>(n))); !appended) {
                return appended;
            }
        }
        remaining -= static_cast<std::size_t>(n);
    }
    // Set after the last content byte, when the stream stands at the start of the next entry.
    more = true;
    if (target) return staged.finishEntry();
    return engine::Status::success();
}

// Uses a staging and a default budget of its own, so limits are counted per call and not over the
// whole stream, unlike in read.
engine::Status DirectoryStream::readEntry(const std::filesystem::path& dir, gzFile in, const ProgressDelegate& progress,
                                          bool& more) {
    engine::StagedFiles staged;
    UnpackBudget budget(UnpackLimits{}, 0);
    auto status = stageEntry(dir, in, progress, more, staged, budget);
    if (!status) return status;
    return staged.commit();
}

engine::Status DirectoryStream::read(const std::filesystem::path& streamFile, const std::filesystem::path& targetDir,
                                     const ProgressDelegate& progress, const UnpackLimits& limits) {
    const int fd = ::open(streamFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return engine::Status::failure("cannot open " + streamFile.string() + ": " + std::strerror(errno));
    struct stat st {};
    // The stream's size on disk goes into the budget along with the limits; 0 stands for a size
    // that could not be read.
    const std::uint64_t packedBytes = ::fstat(fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    gzFile in = gzdopen(fd, "rb");
    if (in == nullptr) {
        ::close(fd);
        return engine::Status::failure("cannot open a compressed stream on " + streamFile.string());
    }
    gzbuffer(in, 256 * 1024);
    // zlib passes input without a gzip header through unchanged, so without this test a plain file
    // would be decoded as entries.
    if (gzdirect(in) == 1) {
        gzclose(in);
        return engine::Status::failure(streamFile.string() + " is not a compressed stream");
    }
    engine::StagedFiles staged;
    UnpackBudget budget(limits, packedBytes);
    engine::Status status = engine::Status::success();
    bool more = true;
    while (status && more) status = stageEntry(targetDir, in, progress, more, staged, budget);
    gzclose(in);
    // A refused stream leaves nothing; a damaged one keeps the entries that were whole.
    if (!status && status.error().rfind("refused:", 0) == 0) return status;
    // Reached after damage as well, which is how the earlier entries get into place; a failed
    // commit is reported in preference to the read error.
    if (auto committed = staged.commit(); !committed) return committed;
    return status;
}

}  // namespace forgeon::net
