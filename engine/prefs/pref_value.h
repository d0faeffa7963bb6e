#pragma once
// What a preference key holds, exactly as the store file has it (a value the
// game did not write, such as a blob or a 64-bit number, is kept as it is),
// and the changes the store hands to its writer.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct PrefBlob {
    std::string bytes;
    friend bool operator==(const PrefBlob&, const PrefBlob&) = default;
};

// SQLite's integer, real, text and blob.
using PrefValue = std::variant<std::int64_t, double, std::string, PrefBlob>;
using PrefValues = std::map<std::string, PrefValue, std::less<>>;

// For a log line: "the number 3000000000", "the text \"1500\"", "a blob of 4 bytes".
std::string describe(const PrefValue& value);

// The 32-bit whole number a value holds, if it holds one.
bool holds_int32(const PrefValue& value);
// a + b, held to the range of a 32-bit int.
int saturated_add(int a, int b);

struct PrefChange {
    enum class Kind {
        set,       // key = value
        add,       // key = key + amount, held to the int range; key = value when the key holds no 32-bit int
        erase,     // the key goes
        erase_all  // every key goes
    };
    Kind kind;
    std::string key;
    PrefValue value;
    int amount = 0;
};

// Changes that reach the file together, in one transaction, or not at all.
using PrefChanges = std::vector<PrefChange>;

}  // namespace engine
