#pragma once
// What the tests of the store and of the game's progress share: private
// folders, the bytes of a file, the files a store was moved aside to, and a
// connection of another program's to a store file.

#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/prefs/pref_value.h"

namespace engine::test_files {

namespace fs = std::filesystem;

// A fresh folder under the system temp folder, removed with its contents.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "prefs_test.XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const char* name) const { return path_ / name; }

private:
    fs::path path_;
};

inline std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Files that a store was moved aside to (their SQLite side files not counted).
inline std::vector<fs::path> broken_files(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".broken-") == std::string::npos) continue;
        if (name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal")) continue;
        found.push_back(entry.path());
    }
    return found;
}

// A connection of another program's to a store file.
class RawConnection {
public:
    explicit RawConnection(const fs::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open " + file.string());
        sqlite3_busy_timeout(db_, 5000);
    }
    ~RawConnection() { sqlite3_close(db_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    void run(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string why = message ? message : "?";
            sqlite3_free(message);
            throw std::runtime_error(sql + ": " + why);
        }
    }
    // The value under `key` as the file holds it, or nothing.
    std::optional<PrefValue> value(const std::string& key) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::optional<PrefValue> result;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const auto bytes = [&](const void* data) {
                return std::string(static_cast<const char*>(data),
                                   static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
            };
            switch (sqlite3_column_type(statement, 0)) {
            case SQLITE_INTEGER: result = std::int64_t{sqlite3_column_int64(statement, 0)}; break;
            case SQLITE_FLOAT: result = sqlite3_column_double(statement, 0); break;
            case SQLITE_BLOB: result = PrefBlob{bytes(sqlite3_column_blob(statement, 0))}; break;
            default: result = bytes(sqlite3_column_text(statement, 0));
            }
        }
        sqlite3_finalize(statement);
        return result;
    }
    std::optional<std::int64_t> number(const std::string& key) {
        const auto v = value(key);
        if (!v || !std::holds_alternative<std::int64_t>(*v)) return std::nullopt;
        return std::get<std::int64_t>(*v);
    }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace engine::test_files
