/*
 * Keeps tracks as files in one folder and goes back to the disk on each operation, with folder_ as
 * its only state. slugFor makes new file names from a track's title, and isPlainFileName checks
 * those that callers pass in before a path is built from them. The file format is left to
 * readTrackFile and writeTrackFile, and failures come back as text.
 */
#include "content/tracks/TrackLibrary.h"

#include <algorithm>
#include <system_error>

#include "platform/base/Log.h"

namespace tracks {

namespace fs = std::filesystem;
using sd::cat;

// A run of other characters becomes one dash, with none kept at either end: "Sky & Loop!" gives
// "sky-loop.track". The stem stops at 32 characters, so with "-999" added the whole name is 42
// long and still passes isPlainFileName.
std::string TrackLibrary::slugFor(const std::string& name) {
    std::string slug;
    for (char c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (plain)
            slug += c;
        else if (!slug.empty() && slug.back() != '-')
            slug += '-';
        if (slug.size() >= 32) break;
    }
    while (!slug.empty() && slug.back() == '-') slug.pop_back();
    if (slug.empty()) slug = "track";
    return slug + std::string(kExtension);
}

// The limit of 64 includes the extension. Without separators, folder_ / file names an entry of the
// folder itself.
bool TrackLibrary::isPlainFileName(const std::string& file) {
    if (file.empty() || file.size() > 64 || file.front() == '.' || !file.ends_with(kExtension))
        return false;
    return std::all_of(file.begin(), file.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '.';
    });
}

bool TrackLibrary::ensureFolder(std::string& error) const {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // create_directories also returns false for a folder that is already there, so the result is
    // judged by what exists now.
    if (!fs::is_directory(folder_, ec)) {
        error = cat("cannot make the tracks folder \"", folder_.string(), "\"");
        return false;
    }
    return true;
}

std::vector<ShelfEntry> TrackLibrary::list() const {
    std::vector<ShelfEntry> out;
    std::error_code ec;
    if (!fs::is_directory(folder_, ec)) return out;
    // The error_code forms do not throw; a read error ends the walk and keeps the entries found so
    // far.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (!isPlainFileName(file)) continue;
        ShelfEntry e;
        e.file = file;
        ParseResult r = readTrackFile(it->path());
        e.track = std::move(r.track);
        e.error = r.error;
        out.push_back(std::move(e));
        if (out.size() >= kMaxListed) break;
    }
    std::sort(out.begin(), out.end(), [](const ShelfEntry& a, const ShelfEntry& b) {
        // Names compare byte by byte, so "Zoo" comes before "apple"; the file name settles equal
        // names.
        if (a.track.has_value() != b.track.has_value()) return a.track.has_value();
        if (a.track && a.track->name != b.track->name) return a.track->name < b.track->name;
        return a.file < b.file;
    });
    return out;
}

std::optional<std::string> TrackLibrary::saveNew(const Track& track, std::string& error) const {
    if (!ensureFolder(error)) return std::nullopt;
    const std::string slug = slugFor(cleanName(track.name));
    const std::string stem = slug.substr(0, slug.size() - kExtension.size());
    std::error_code ec;
    // Tries sky-loop.track, then sky-loop-2.track up to sky-loop-999.track. A failed write ends
    // the search.
    for (int n = 1; n < 1000; ++n) {
        const std::string file = n == 1 ? slug : cat(stem, "-", n, kExtension);
        if (fs::exists(folder_ / file, ec)) continue;
        if (!writeTrackFile(folder_ / file, track, error)) return std::nullopt;
        return file;
    }
    error = "too many tracks of that name";
    return std::nullopt;
}

bool TrackLibrary::save(const std::string& file, const Track& track, std::string& error) const {
    if (!isPlainFileName(file)) {
        error = cat("\"", file, "\" is not a track file name");
        return false;
    }
    return ensureFolder(error) && writeTrackFile(folder_ / file, track, error);
}

ParseResult TrackLibrary::load(const std::string& file) const {
    if (!isPlainFileName(file)) {
        ParseResult r;
        r.error = cat("\"", file, "\" is not a track file name");
        return r;
    }
    return readTrackFile(folder_ / file);
}

bool TrackLibrary::rename(const std::string& file, const std::string& newName,
                          std::string& error) const {
    // load checks both the file name and the content, so a file that cannot be read is not
    // overwritten.
    ParseResult r = load(file);
    if (!r.track) {
        error = r.error;
        return false;
    }
    r.track->name = cleanName(newName);
    return save(file, *r.track, error);
}

bool TrackLibrary::remove(const std::string& file, std::string& error) const {
    if (!isPlainFileName(file)) {
        error = cat("\"", file, "\" is not a track file name");
        return false;
    }
    std::error_code ec;
    const fs::path path = folder_ / file;
    // symlink_status does not follow links, so a link or a folder named like a track is refused;
    // fs::remove alone would delete a link or an empty folder.
    if (!fs::is_regular_file(fs::symlink_status(path, ec))) {
        error = cat("no track file \"", file, "\"");
        return false;
    }
    if (!fs::remove(path, ec)) {
        error = cat("cannot delete \"", file, "\": ", ec.message());
        return false;
    }
    return true;
}

}  // namespace tracks
