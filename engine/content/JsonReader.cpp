/*
 * Reads typed members out of one parsed document and turns each failure into an error that names
 * the file and the member's path. A caller first fills its own Json through ReadFile or Parse,
 * then hands objects of it back along with their paths; the reader remembers neither. All reports
 * go through one LoadContext, so Errors() adds up over the whole file.
 */
#include "engine/content/JsonReader.h"

#include <climits>
#include <cstdint>

namespace Engine::Content {

namespace {
// Lets List answer an absent member with a pointer that stays valid, so the caller's loop simply
// runs zero times.
const Json EMPTY_LIST = Json::array();
}  // namespace

JsonReader::JsonReader(std::string file) {
    _where.file = std::move(file);
    // Nothing in a file read on its own lives in a scene.
    _where.objectsAllowed = false;
}

bool JsonReader::ReadFile(Json& out) {
    std::string why;
    if (ReadJsonFile(_where.file, out, why)) return true;
    Error("", why);
    return false;
}

bool JsonReader::Parse(std::string_view text, Json& out) {
    std::string why;
    if (ParseJson(text, out, why)) return true;
    Error("", why);
    return false;
}

void JsonReader::Error(std::string_view path, std::string_view what) { _context.Report(_where, path, what); }

void JsonReader::CheckKeys(const Json& object, std::string_view path, std::initializer_list<const char*> known) {
    _context.CheckKeys(object, known, _where, path);
}

bool JsonReader::ExpectObject(const Json& value, std::string_view path, std::string_view noun) {
    if (value.is_object()) return true;
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on literal + string here.
    std::string what = "expected ";
    what.append(noun).append(" {...}, got ").append(Describe(value));
    Error(path, what);
    return false;
}

// The pointer leads into object, so it must not outlive it. A member holding null is still found;
// only a missing key gives nullptr.
const Json* JsonReader::Member(const Json& object, std::string_view key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const Json* JsonReader::Required(const Json& object, std::string_view path, std::string_view key) {
    const Json* value = Member(object, key);
    if (!value) {
        std::string what = "missing key '";
        what.append(key).append("'");
        Error(path, what);
    }
    return value;
}

// nullptr here means an error already reported, not an absent list, so test for it before looping.
const Json* JsonReader::List(const Json& object, std::string_view path, std::string_view key) {
    const Json* value = Member(object, key);
    if (!value) return &EMPTY_LIST;
    return Value(*value, Join(path, key)).ExpectList() ? value : nullptr;
}

FieldValue JsonReader::Value(const Json& value, std::string path) { return FieldValue(_context, &value, _where, std::move(path)); }

bool JsonReader::ReadInt(const Json& object, std::string_view path, std::string_view key, int& out, Presence presence) {
    const Json* value = presence == Presence::Required ? Required(object, path, key) : Member(object, key);
    int64_t number = 0;
    // The limits of int go along with the 64-bit read because the cast below relies on them:
    // 3000000000 would not survive it.
    if (!value || !Value(*value, Join(path, key)).ReadInteger(number, INT_MIN, INT_MAX)) return false;
    out = int(number);
    return true;
}

bool JsonReader::ReadNonNegative(const Json& object, std::string_view path, std::string_view key, float& out,
                                 Presence presence) {
    // Read into a local first, so that -0.5 is reported and out keeps the caller's default.
    float number = 0;
    if (!Read(object, path, key, number, presence)) return false;
    if (number < 0) {
        Error(Join(path, key), "expected a number of 0 or more, got " + Describe(*Member(object, key)));
        return false;
    }
    out = number;
    return true;
}

std::string JsonReader::Join(std::string_view path, std::string_view key) {
    std::string joined(path);
    if (!joined.empty()) joined += '.';
    joined += key;
    return joined;
}

// Nests with Join: Join(At("layers", 0), "speed") gives "layers[0].speed".
std::string JsonReader::At(std::string_view path, size_t index) {
    std::string at(path);
    at.append("[").append(std::to_string(index)).append("]");
    return at;
}

}  // namespace Engine::Content
