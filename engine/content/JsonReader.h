#pragma once
// JsonReader: the scene loader's way of reading a file, for the loaders of files that are one plain
// record (animator controllers, timelines). Private to the .cpp files that read JSON content: it
// brings in nlohmann-json.
//
// The file is read and parsed as every content file is (ReadJsonFile), and each problem is one
// error in the wording scenes use (LoadContext::Report, FieldValue):
//   "<file>: field layers[0].states[1].speed: expected a number, got \"fast\""
//   "<file>: field layers[0]: unknown key 'exittime' (known: from, to, ...)"
// Paths are the value's place in the file, from the top: "key", "list[2]", "a.b[0].c".

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/content/FieldValue.h"
#include "engine/content/LoadContext.h"

namespace Engine::Content {

class JsonReader {
public:
    // file: the path the messages name.
    explicit JsonReader(std::string file);

    const std::string& File() const { return _where.file; }
    int Errors() const { return _context.Errors(); }

    // The file (or text) parsed into out; false after reporting why ("cannot read the file (...)",
    // "not JSON: ...", a repeated key, nesting too deep).
    bool ReadFile(Json& out);
    bool Parse(std::string_view text, Json& out);

    // One error about the value at path ("" for the whole file).
    void Error(std::string_view path, std::string_view what);
    // Reports every member of object not among known.
    void CheckKeys(const Json& object, std::string_view path, std::initializer_list<const char*> known);
    // False after reporting "expected <noun> {...}, got ..." when value is not an object.
    bool ExpectObject(const Json& value, std::string_view path, std::string_view noun);

    // The member, or nullptr when it is absent.
    static const Json* Member(const Json& object, std::string_view key);
    // The member; nullptr after reporting "missing key '<key>'" at path when it is absent.
    const Json* Required(const Json& object, std::string_view path, std::string_view key);
    // The list member (absent: an empty list), or nullptr after reporting a value of another kind.
    const Json* List(const Json& object, std::string_view path, std::string_view key);

    // A value with its path, for FieldValue's reads and messages.
    FieldValue Value(const Json& value, std::string path);

    enum class Presence { Optional, Required };
    // Reads the member key of object into out (bool, float, std::string, Vector3, Quaternion, ...).
    // False when it is absent (reported only when required) or after FieldValue reported its value.
    template <class T>
    bool Read(const Json& object, std::string_view path, std::string_view key, T& out,
              Presence presence = Presence::Optional) {
        const Json* value = presence == Presence::Required ? Required(object, path, key) : Member(object, key);
        return value && Value(*value, Join(path, key)).Read(out);
    }
    // A whole number that fits an int.
    bool ReadInt(const Json& object, std::string_view path, std::string_view key, int& out,
                 Presence presence = Presence::Optional);
    // A number of 0 or more.
    bool ReadNonNegative(const Json& object, std::string_view path, std::string_view key, float& out,
                         Presence presence = Presence::Optional);

    // "a.key", or "key" at the top.
    static std::string Join(std::string_view path, std::string_view key);
    // "a[index]".
    static std::string At(std::string_view path, size_t index);

private:
    LoadContext _context;
    Location _where;
};

}  // namespace Engine::Content
