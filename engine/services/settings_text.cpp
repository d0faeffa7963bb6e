/*
 * Loads key and value text from disk into a map. The file reader opens the path, checks the type
 * and size on the open descriptor rather than on the path, reads the bytes into memory and passes
 * them to the parser. A file that fails any check yields nothing, while a malformed line costs
 * just that line. An empty file is a success with an empty map.
 */
#include "engine/services/settings_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

namespace engine {
namespace {

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor twice, perhaps after its number had been reused.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::string error_text(int error) { return std::strerror(error); }

std::string_view trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\r";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    // For " a b " the first and last non-blanks are at 1 and 3, so 3 - 1 + 1 = 3 characters
    // remain. The '\r' among the blanks lets CRLF files parse alike.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

Settings parse_settings(std::string_view text, std::string_view source) {
    Settings settings;
    int line_number = 0;
    while (!text.empty()) {
        ++line_number;
        const auto end = text.find('\n');
        // Without a final newline end is npos, and substr then takes all that is left.
        const std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        const auto equals = line.find('=');
        const std::string_view key =
            equals == std::string_view::npos ? std::string_view{} : trim(line.substr(0, equals));
        // Catches both a line without '=' and one such as "= value"; past here equals is a valid
        // index. An empty value is accepted.
        if (key.empty()) {
            log::warning("settings: " + std::string(source) + ":" + std::to_string(line_number) +
                         ": not a key = value line; skipped: \"" + log::printable(line) + "\"");
            continue;
        }
        settings.insert_or_assign(std::string(key), std::string(trim(line.substr(equals + 1))));
    }
    return settings;
}

std::optional<Settings> read_settings_file(const std::filesystem::path& file) {
    const auto refuse = [&file](const std::string& why) -> std::optional<Settings> {
        log::warning("settings: cannot read " + file.string() + ": " + why);
        return std::nullopt;
    };
    // Without O_NONBLOCK, opening a FIFO would wait for a writer that never comes.
    const Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) return refuse(error_text(errno));
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) return refuse(error_text(errno));
    // A device, a FIFO or a socket can hang the game or never end.
    if (!S_ISREG(status.st_mode)) return refuse("not a regular file");
    const auto too_big = [&] {
        return refuse("larger than " + std::to_string(settings_file_limit) + " bytes");
    };
    if (status.st_size > static_cast<off_t>(settings_file_limit)) return too_big();

    // The file may grow after fstat: one byte past the limit is all that is read.
    std::string text(settings_file_limit + 1, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
        // A signal interrupted the read before any data arrived, so it is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse(error_text(errno));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // A full buffer holds 65537 bytes, one over the limit of 65536; a file of exactly 65536
    // passes.
    if (got > settings_file_limit) return too_big();
    text.resize(got);
    return parse_settings(text, file.string());
}

}  // namespace engine
