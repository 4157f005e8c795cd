/*
 * Turns a player's list into entries in two layers: readPromoIni() decides whether the file can be
 * used at all, and parsePromoIni() judges its lines one by one. A bad line costs only itself, a
 * bad file costs the whole override. Callers must keep nullopt apart from an empty vector, since
 * the first leaves the built-in list standing and the second replaces it with nothing.
 */
#include "ads/PromoFeed.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "ads/cpManager.h"
#include "platform/base/Log.h"
#include "platform/input/Device.h"

namespace promo {

namespace {
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

// Returns a view into S, not a copy. The carriage return is in the set because the file is read in
// binary, so lines ending in "\r\n" still carry it. For "  a b\r" first is 2 and last is 4, giving
// the 3 characters "a b".
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}
}  // namespace

std::vector<Links> parsePromoIni(std::string_view text, std::string_view source) {
    std::vector<Links> out;
    size_t lineNo = 0;
    size_t over = 0;  // good entries past the cap
    while (!text.empty()) {
        const auto nl = text.find('\n');
        const std::string_view raw = text.substr(0, nl);
        // The last line may lack a newline. Without the npos test, nl + 1 would wrap to 0 and the
        // same text would be read forever.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++lineNo;
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#') continue;
        std::istringstream words{std::string(line)};
        Links entry;
        std::string extra;
        words >> entry.name >> entry.TextUrl >> entry.ImageUrl;
        // ImageUrl is filled only when three words were read, and a fourth word makes the line
        // incomplete, so a remark after the addresses spoils it.
        const bool complete = !entry.ImageUrl.empty() && !(words >> extra);
        if (!complete || !sd::Device::isOpenableAddress(entry.TextUrl) ||
            !sd::Device::isOpenableAddress(entry.ImageUrl)) {
            sd::logWarning(sd::cat(source, ":", lineNo, ": skipped \"", line,
                                   "\" (expected NAME TEXT_URL IMAGE_URL with http(s) addresses)"));
            continue;
        }
        // The cap is tested after the line has passed, so malformed lines take up no place. Six
        // good lines give 4 entries and over = 2.
        if (out.size() == cpManager::kMaxEntries) {
            ++over;
            continue;
        }
        out.push_back(std::move(entry));
    }
    if (over > 0)
        sd::logWarning(sd::cat(source, ": ", over, " entries past the first ",
                               cpManager::kMaxEntries, " skipped"));
    return out;
}

std::optional<std::vector<Links>> readPromoIni(const std::filesystem::path& file) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) return std::nullopt;
    if (!std::filesystem::is_regular_file(status)) {
        sd::logWarning(
            sd::cat(file.string(), " is not a regular file; the built-in promotion list is used"));
        return std::nullopt;
    }
    // On failure file_size() returns the largest value and sets ec, so an unknown size is refused
    // too. Exactly 65536 bytes still passes.
    if (std::filesystem::file_size(file, ec) > kMaxFileBytes || ec) {
        sd::logWarning(sd::cat(file.string(), " is larger than ", kMaxFileBytes,
                               " bytes; the built-in promotion list is used"));
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        sd::logWarning(
            sd::cat(file.string(), " cannot be read; the built-in promotion list is used"));
        return std::nullopt;
    }
    std::ostringstream body;
    // An empty file yields an empty string here and so an empty list, not nullopt.
    body << in.rdbuf();
    return parsePromoIni(body.str(), file.filename().string());
}

}  // namespace promo
