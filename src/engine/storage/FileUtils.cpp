// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/storage/FileUtils.h"

#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileSystem.h"
#include "engine/log/Log.h"
#include "engine/log/LogText.h"
#include "storage/ResourcePlaces.h"

#include <SDL.h>
#include <sys/stat.h>

#include <filesystem>

namespace engine {

namespace {

// Finds resources under a root, reads them with a size limit and writes files into a single
// writable directory. Directories are kept either empty or with a trailing slash, so a lookup
// simply joins root, search directory and name. Relative names with a parent segment are refused
// before the search, and the first regular file found wins. Lookup and most read failures go
// through errorOnce, so a resource asked for again and again does not flood the log.
std::string withSlash(const std::string& dir) {
    if (dir.empty() || dir.back() == '/') return dir;
    return dir + "/";
}

// A file the system does not know may still be one SDL can open: on Android, a relative name is
// looked up in the APK's assets.
bool isRegularFile(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return S_ISREG(st.st_mode);
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return false;
    SDL_RWclose(file);
    return true;
}

// Compares whole segments: "a/../b" and "a/.." match, while "a..b" does not.
bool hasParentSegment(const std::string& name) {
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

FileUtils::FileUtils(Log& log) : log_(log) {}

void FileUtils::setResourceRoot(const std::string& dir) { root_ = withSlash(dir); }

void FileUtils::addSearchPath(const std::string& relativeDir) {
    std::string dir = withSlash(relativeDir);
    // Compared after the slash is added, so "hd" and "hd/" are one entry, which keeps its first
    // position.
    for (const auto& known : searchPaths_) {
        if (known == dir) return;
    }
    searchPaths_.push_back(dir);
}

std::string FileUtils::search(const std::string& name) const {
    // The bare root is searched only while no search path is set. With root "/g/" and path "hd/",
    // "a.png" is looked for as "/g/hd/a.png" alone.
    if (searchPaths_.empty()) return isRegularFile(root_ + name) ? root_ + name : std::string();
    for (const auto& dir : searchPaths_) {
        std::string candidate = root_ + dir + name;
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

// Tells what stands in a file's place, such as a directory. An empty answer covers a file that is
// there, a name not found and a refused name alike.
std::string FileUtils::nonFileFor(const std::string& name) const {
    if (name.empty() || name.front() == '/' || hasParentSegment(name)) return {};
    std::vector<std::string> dirs = searchPaths_.empty() ? std::vector<std::string>{""} : searchPaths_;
    for (const auto& dir : dirs) {
        std::string candidate = root_ + dir + name;
        if (isRegularFile(candidate)) return {};
        std::string kind = kindOfNonFile(candidate);
        if (!kind.empty()) return kind;
    }
    return {};
}

std::string FileUtils::kindOfNonFile(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    return describeFileType(st.st_mode);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if ((!name.empty() && name.front() == '/') || hasParentSegment(name)) {
        errorOnce("refused file name outside the resources: " + printableText(name));
        return {};
    }
    std::string found = search(name);
    if (found.empty()) errorOnce("cannot find file: " + printableText(name));
    return found;
}

bool FileUtils::isFileExist(const std::string& path) const {
    // Absolute paths are accepted here and in readFile, though fullPathForFilename refuses them.
    // Nothing is logged, since absence is a valid answer.
    if (!path.empty() && path.front() == '/') return isRegularFile(path);
    if (hasParentSegment(path)) return false;
    return !search(path).empty();
}

std::optional<std::string> FileUtils::readFile(const std::string& path, size_t maxBytes) const {
    // An empty result was already logged by fullPathForFilename, so the return below stays silent.
    std::string full = !path.empty() && path.front() == '/' ? path : fullPathForFilename(path);
    if (full.empty()) return std::nullopt;
    if (!isRegularFile(full)) {
        std::string kind = kindOfNonFile(full);
        errorOnce("cannot read file: " + printableText(full) + ": " + "not a file" + (kind.empty() ? "" : " (" + kind + ")"));
        return std::nullopt;
    }
    // Through SDL_RWops, which reads files here and the APK's assets on Android.
    SDL_RWops* file = SDL_RWFromFile(full.c_str(), "rb");
    if (!file) {
        errorOnce("cannot read file: " + printableText(full) + ": " + SDL_GetError());
        return std::nullopt;
    }
    Sint64 size = SDL_RWsize(file);
    // Checked before loading, because SDL_LoadFile_RW takes the whole file into memory. The sign
    // is tested first, as a negative size would turn huge in the unsigned cast.
    if (size < 0 || static_cast<Uint64>(size) > maxBytes) {
        SDL_RWclose(file);
        errorOnce("cannot read file: " + printableText(full) + ": " +
                  (size < 0 ? std::string("its size is unknown") : "larger than " + std::to_string(maxBytes) + " bytes"));
        return std::nullopt;
    }
    size_t read = 0;
    // The final 1 makes SDL close the file, on failure too; closing it again here would be an
    // error.
    void* data = SDL_LoadFile_RW(file, &read, 1);
    if (!data) {
        log_.error("cannot read file: " + printableText(full) + ": " + SDL_GetError());
        return std::nullopt;
    }
    // The explicit length keeps zero bytes in the data. The buffer is SDL's and must go back
    // through SDL_free.
    std::string bytes(static_cast<const char*>(data), read);
    SDL_free(data);
    return bytes;
}

void FileUtils::setWritablePath(const std::string& dir) {
    writablePath_ = withSlash(dir);
    // An empty path stays empty and means there is no writable directory; writeWritableFile then
    // refuses each write.
    if (dir.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) log_.error("cannot create the writable directory " + dir + ": " + ec.message());
}

bool FileUtils::writeWritableFile(const std::string& name, std::string_view data) {
    // Only a plain name directly in the directory passes, without subfolders. A zero byte would
    // cut the path short when it reaches the system as a C string.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos) {
        log_.error("refused to write outside the writable directory: " + printableText(name));
        return false;
    }
    if (writablePath_.empty()) {
        log_.error("cannot write " + name + ": no writable directory");
        return false;
    }
    std::string path = writablePath_ + name;
    std::string reason;
    if (!writeFileAtomically(path, data, &reason)) {
        log_.error("cannot write " + path + ": " + reason);
        return false;
    }
    return true;
}

FileUtils::ResourceLookup FileUtils::findResourceRoot(const std::string& chosen) {
    namespace fs = std::filesystem;
    ResourceLookup lookup;
    std::error_code ec;
    // Notes each place tried, found or not, so the caller can list them. "/opt/game/./" normalises
    // to "/opt/game/" and is kept as "/opt/game"; the size test leaves "/" whole.
    auto tryPlace = [&](const fs::path& dir) {
        std::string place = dir.lexically_normal().string();
        if (place.size() > 1 && place.back() == '/') place.pop_back();
        lookup.looked.push_back(place);
        lookup.found = fs::is_directory(dir / "res", ec);
        if (lookup.found) lookup.root = place;
        return lookup.found;
    };
    if (!chosen.empty()) {
        // A chosen directory is the only one tried: without a "res" folder in it the lookup fails
        // rather than falling back to the usual places.
        fs::path dir = fs::absolute(chosen, ec);
        tryPlace(ec ? fs::path(chosen) : dir);
        return lookup;
    }
    if (lookInResourcePlaces(tryPlace)) lookup.found = true;
    return lookup;
}

void FileUtils::errorOnce(const std::string& line) const {
    // The whole text is the key, so the same file failing for another reason is logged again.
    if (reported_.insert(line).second) log_.error(line);
}

}  // namespace engine
