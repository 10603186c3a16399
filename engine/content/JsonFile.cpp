#include "engine/content/JsonFile.h"

#include <vector>

#include "engine/platform/FileSystem.h"

namespace Engine::Content {

namespace {

constexpr size_t DESCRIBE_LENGTH = 40;

// Builds the value the way nlohmann's own DOM parser does, and also stops at a repeated key or at
// nesting deeper than MAX_JSON_DEPTH, saying where.
class CheckedBuilder final : public nlohmann::json_sax<Json> {
public:
    explicit CheckedBuilder(Json& root) : _root(root) {}

    std::string message;

    bool null() override { return Add(nullptr); }
    bool boolean(bool value) override { return Add(value); }
    bool number_integer(number_integer_t value) override { return Add(value); }
    bool number_unsigned(number_unsigned_t value) override { return Add(value); }
    bool number_float(number_float_t value, const string_t&) override { return Add(value); }
    bool string(string_t& value) override { return Add(std::move(value)); }
    bool binary(binary_t& value) override { return Add(Json::binary(std::move(value))); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& key) override {
        Json& object = *_stack.back().value;
        if (object.contains(key)) {
            message = Where(false) + "the key '" + Cut(key) + "' appears twice";
            return false;
        }
        _stack.back().key = std::move(key);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without the tag.
        std::string text = error.what();
        const size_t tagEnd = text.find("] ");
        if (text.rfind("[json.exception.", 0) == 0 && tagEnd != std::string::npos) text = text.substr(tagEnd + 2);
        message = "not JSON: " + text;
        return false;
    }

private:
    struct Level {
        Json* value;
        std::string key;  // in an object: the key of the member being read
    };

    static std::string Cut(const std::string& text) {
        return text.size() > DESCRIBE_LENGTH ? text.substr(0, DESCRIBE_LENGTH - 3) + "..." : text;
    }

    // "objects[2].transform: ": where the value being read sits; withKey: the key just read counts.
    std::string Where(bool withKey) const {
        std::string path;
        for (size_t i = 0; i < _stack.size(); ++i) {
            const Json& parent = *_stack[i].value;
            const bool last = i + 1 == _stack.size();
            if (parent.is_array()) {
                // The element being read is the last one, or, at the innermost level, the next one.
                const size_t index = last ? parent.size() : parent.size() - 1;
                // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on literal + string here.
                path.append("[").append(std::to_string(index)).append("]");
            } else if (!last || withKey) {
                if (!path.empty()) path += '.';
                path += Cut(_stack[i].key);
            }
            // A path as deep as the limit says nothing more past its first levels.
            if (path.size() > 200) {
                path += "...";
                break;
            }
        }
        return path.empty() ? std::string() : path + ": ";
    }

    Json* Place(Json&& value) {
        if (_stack.empty()) {
            _root = std::move(value);
            return &_root;
        }
        Level& top = _stack.back();
        if (top.value->is_array()) {
            top.value->push_back(std::move(value));
            return &top.value->back();
        }
        Json& member = (*top.value)[top.key];
        member = std::move(value);
        return &member;
    }

    bool Add(Json&& value) {
        Place(std::move(value));
        return true;
    }

    bool Open(Json&& container) {
        if (int(_stack.size()) >= MAX_JSON_DEPTH) {
            message = Where(true) + "nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
            return false;
        }
        Json* placed = Place(std::move(container));
        _stack.push_back({placed, {}});
        return true;
    }

    bool Close() {
        _stack.pop_back();
        return true;
    }

    Json& _root;
    std::vector<Level> _stack;
};

// Writes the value into out until out holds more than limit characters; false once it does.
// Recursive, but only as deep as a parsed value can be (MAX_JSON_DEPTH).
bool DescribeInto(const Json& value, std::string& out, size_t limit) {
    if (value.is_array() || value.is_object()) {
        const bool array = value.is_array();
        out += array ? '[' : '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) out += ',';
            first = false;
            if (!array) {
                out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace);
                out += ':';
            }
            if (out.size() > limit || !DescribeInto(it.value(), out, limit)) return false;
        }
        out += array ? ']' : '}';
    } else if (value.is_string()) {
        // Only as much of a long text as can show.
        const std::string& text = value.get_ref<const std::string&>();
        const Json cut = text.size() > limit ? Json(text.substr(0, limit)) : Json(text);
        out += cut.dump(-1, ' ', false, Json::error_handler_t::replace);
    } else {
        // Replace bad UTF-8 rather than fail: dumping must never abort.
        out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    return out.size() <= limit;
}

}  // namespace

bool ParseJson(std::string_view text, Json& out, std::string& why) {
    out = Json();
    CheckedBuilder builder(out);
    if (Json::sax_parse(text, &builder)) return true;
    // The half-built value is dropped: a caller never sees part of a file.
    out = Json();
    why = builder.message.empty() ? std::string("not JSON: syntax error") : builder.message;
    return false;
}

bool ReadJsonFile(const std::string& path, Json& out, std::string& why) {
    std::string text;
    const FileError error = ReadWholeFile(path, text);
    if (error.Failed()) {
        why = "cannot read the file (" + error.Describe() + ")";
        return false;
    }
    return ParseJson(text, out, why);
}

std::string Describe(const Json& value) {
    std::string text;
    if (DescribeInto(value, text, DESCRIBE_LENGTH)) return text;
    text.resize(DESCRIBE_LENGTH - 3);
    return text + "...";
}

}  // namespace Engine::Content
