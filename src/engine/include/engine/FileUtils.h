// Finding resources by plain name, reading files, and writing into the writable directory.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;

class FileUtils {
public:
    explicit FileUtils(Log& log);

    // The directory that holds "res/"; search paths are relative to it.
    void setResourceRoot(const std::string& dir);
    // Looked up in the order added, e.g. "res/" then "res/UI/". With none added, the root itself.
    void addSearchPath(const std::string& relativeDir);

    // First existing match over the search paths; "" when missing, with one error line
    // "cannot find file: <name>" per missing name. Absolute names and ".." segments are refused.
    std::string fullPathForFilename(const std::string& name) const;

    // A regular file at an absolute path, or found over the search paths (silently) for a plain name.
    bool isFileExist(const std::string& path) const;
    // The whole file, bytes as they are: an absolute path, or a name looked up over the search paths.
    std::optional<std::string> readFile(const std::string& path) const;

    // Creates it (with parents) if missing; stored with a trailing '/'.
    void setWritablePath(const std::string& dir);
    const std::string& writablePath() const { return writablePath_; }
    // Writes a whole file inside the writable directory, atomically. `name` is a plain file name;
    // anything with '/' or ".." is refused with an error line, as is a failed write.
    bool writeWritableFile(const std::string& name, std::string_view data);

    // The directory holding res/: the executable's directory or one of its 3 parents, else the
    // source tree this was built from.
    static std::string defaultResourceRoot();

private:
    std::string search(const std::string& name) const;
    // Logs `line` the first time only, so a name asked for every frame does not flood the log.
    void errorOnce(const std::string& line) const;

    Log& log_;
    std::string root_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    mutable std::set<std::string> reported_;
};

}  // namespace engine
