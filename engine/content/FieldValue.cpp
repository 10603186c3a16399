/*
 * Turns one JSON value of a content file into a typed C++ value, or reports why it cannot. A
 * FieldValue ties the value to its build context, its location and a path such as waves[2].delay,
 * and its errors go through that context, so each message names the exact spot. Lists and records
 * hand out child FieldValues with longer paths over the same parsed document. References, bound
 * calls and assets go on to the context to be looked up, so the objects they name must already
 * have been created. Long lists and records are charged to the build's budget before they are
 * walked.
 */
#include "engine/content/FieldValue.h"

#include <cmath>
#include <cstdint>

#include "engine/content/LoadContext.h"
#include "engine/content/MethodBinding.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Engine {

using Content::Json;

namespace {
// The JSON is held as an untyped pointer, so this cast is the one place that gives it its type
// back. The pointer must come from a Content::Json.
const Json& J(const void* json) { return *static_cast<const Json*>(json); }

// A JSON number as a float, false when it does not fit one (1e39 would become an infinity).
bool ToFloat(const Json& number, float& out) {
    out = number.get<float>();
    return std::isfinite(out);
}

// Shape and range failures are kept apart because callers word them differently, and Color tries a
// second shape.
enum class NumbersRead { Ok, WrongShape, TooLarge };

// Fills out only when all count numbers are good, so a failed read leaves the caller's defaults
// alone. count may be at most 4, the size of the local buffer.
NumbersRead ReadNumbers(const Json& value, float* out, size_t count) {
    if (!value.is_array() || value.size() != count) return NumbersRead::WrongShape;
    // Checks every type before converting any, so a list holding both a string and a huge number
    // counts as the wrong shape.
    for (size_t i = 0; i < count; ++i)
        if (!value[i].is_number()) return NumbersRead::WrongShape;
    float read[4];
    for (size_t i = 0; i < count; ++i)
        if (!ToFloat(value[i], read[i])) return NumbersRead::TooLarge;
    for (size_t i = 0; i < count; ++i) out[i] = read[i];
    return NumbersRead::Ok;
}

// Ends in "got " like the other messages, so callers can append the description of the value to
// either.
constexpr const char* TOO_LARGE = "a number beyond the range of a 32-bit float (about 3.4e38), got ";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa".
bool ParseHexColor(const std::string& text, Color& out) {
    // The length decides the form: 7 characters for rgb, 9 for rgba. The digit loop relies on it,
    // since it reads in pairs without checking that the second digit exists.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Alpha starts at 1, so the six-digit form comes out opaque.
    float channels[4] = {1, 1, 1, 1};
    // For "#ff8000" the pairs start at 1, 3 and 5, giving 255, 128 and 0, that is about 1.0, 0.502
    // and 0.0. With 9 characters a fourth pair at 7 sets alpha.
    for (size_t i = 0; 1 + 2 * i < text.size(); ++i) {
        const int high = HexDigit(text[1 + 2 * i]), low = HexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) return false;
        channels[i] = float(high * 16 + low) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}
}  // namespace

// Only the path is owned. The context, the JSON and the location are kept as pointers and must
// outlive this value.
FieldValue::FieldValue(Content::LoadContext& context, const void* json, const Content::Location& location, std::string path)
    : _context(&context), _json(json), _location(&location), _path(std::move(path)) {}

bool FieldValue::IsNull() const { return J(_json).is_null(); }

// Call before walking a list: it reports a value that is not a list and charges the element count
// to the build's budget. On false the elements should not be read.
bool FieldValue::ExpectList() {
    // A list too long for the build's budget is skipped whole (the build fails, said once).
    if (J(_json).is_array()) return _context->Spend(*_location, J(_json).size(), _path);
    Error("expected a list [...], got " + Content::Describe(J(_json)));
    return false;
}

// Gives 0 for a value that is not a list, so a loop over it does nothing. It reports no error;
// ExpectList does that.
size_t FieldValue::Size() const { return J(_json).is_array() ? J(_json).size() : 0; }

// The index is not checked here and must be below Size(). The child points into the same document,
// and its path grows, for example from points to points[2].
FieldValue FieldValue::Element(size_t index) const {
    return FieldValue(*_context, &J(_json)[index], *_location, _path + "[" + std::to_string(index) + "]");
}

void FieldValue::Error(std::string_view what) const { _context->Report(*_location, _path, what); }

std::string FieldValue::Describe() const { return Content::Describe(J(_json)); }

bool FieldValue::Read(bool& out) {
    if (!J(_json).is_boolean()) {
        Error("expected true or false, got " + Content::Describe(J(_json)));
        return false;
    }
    out = J(_json).get<bool>();
    return true;
}

// Accepts a whole number within min..max, both included, and writes out only on success.
bool FieldValue::ReadInteger(int64_t& out, int64_t min, int64_t max) {
    const Json& value = J(_json);
    bool integral = false;
    int64_t number = 0;
    // Must be tested before is_number_integer, which is also true for unsigned numbers. A value
    // above INT64_MAX would otherwise wrap to a negative one; here it fails as not integral.
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        integral = u <= uint64_t(INT64_MAX);
        number = integral ? int64_t(u) : 0;
    } else if (value.is_number_integer()) {
        integral = true;
        number = value.get<int64_t>();
    } else if (value.is_number_float()) {
        // Tools write whole numbers as 3.0; those are fine.
        const double d = value.get<double>();
        // The bounds of 9.2e18 sit just inside the int64_t range (about 9.223e18), so the cast
        // below is defined. 3.0 passes, while 3.5 fails the floor test.
        integral = std::isfinite(d) && std::floor(d) == d && d >= -9.2e18 && d <= 9.2e18;
        number = integral ? int64_t(d) : 0;
    }
    if (!integral || number < min || number > max) {
        // The range is worth saying only when it is narrower than the usual int's.
        const bool narrow = min > INT32_MIN || max < INT32_MAX;
        // Built by appending: GCC 12 warns falsely (-Wrestrict) on literal + string temporaries here.
        std::string message = "expected an integer";
        // A field limited to 0..31 gives "expected an integer 0..31, got ...".
        if (narrow) message.append(" ").append(std::to_string(min)).append("..").append(std::to_string(max));
        message.append(", got ").append(Content::Describe(value));
        Error(message);
        return false;
    }
    out = number;
    return true;
}

// The double overload checks the type and reports its own error; only the narrower float range is
// left to test. 1e39 passes the first step and fails the second.
bool FieldValue::Read(float& out) {
    double d = 0;
    if (!Read(d)) return false;
    float f = 0;
    if (!ToFloat(J(_json), f)) {
        Error(TOO_LARGE + Content::Describe(J(_json)));
        return false;
    }
    out = f;
    return true;
}

bool FieldValue::Read(double& out) {
    if (!J(_json).is_number()) {
        Error("expected a number, got " + Content::Describe(J(_json)));
        return false;
    }
    // The parser already refuses numbers beyond a double's range; this keeps that true of any input.
    const double d = J(_json).get<double>();
    if (!std::isfinite(d)) {
        Error("expected a finite number, got " + Content::Describe(J(_json)));
        return false;
    }
    out = d;
    return true;
}

bool FieldValue::Read(std::string& out) {
    if (!J(_json).is_string()) {
        Error("expected a string, got " + Content::Describe(J(_json)));
        return false;
    }
    out = J(_json).get<std::string>();
    return true;
}

bool FieldValue::Read(Vector2& out) {
    float v[2];
    if (const NumbersRead read = ReadNumbers(J(_json), v, 2); read != NumbersRead::Ok) {
        Error((read == NumbersRead::TooLarge ? TOO_LARGE : "expected [x, y], got ") + Content::Describe(J(_json)));
        return false;
    }
    out = {v[0], v[1]};
    return true;
}

bool FieldValue::Read(Vector3& out) {
    float v[3];
    if (const NumbersRead read = ReadNumbers(J(_json), v, 3); read != NumbersRead::Ok) {
        Error((read == NumbersRead::TooLarge ? TOO_LARGE : "expected [x, y, z], got ") + Content::Describe(J(_json)));
        return false;
    }
    out = {v[0], v[1], v[2]};
    return true;
}

// Written as three angles, so a list of four quaternion components is refused as the wrong shape.
// [0, 90, 0] is a quarter turn about y.
bool FieldValue::Read(Quaternion& out) {
    float v[3];
    if (const NumbersRead read = ReadNumbers(J(_json), v, 3); read != NumbersRead::Ok) {
        Error((read == NumbersRead::TooLarge ? TOO_LARGE : "expected Euler angles in degrees [x, y, z], got ") + Content::Describe(J(_json)));
        return false;
    }
    out = Math::Euler({v[0], v[1], v[2]});
    return true;
}

bool FieldValue::Read(Color& out) {
    const Json& value = J(_json);
    // Preset to 1 so that a three-number colour keeps alpha 1, as ReadNumbers touches only the
    // entries it was asked for.
    float v[4] = {1, 1, 1, 1};
    const NumbersRead three = ReadNumbers(value, v, 3);
    // The four-number form is tried only when three did not fit. A list has one length, so at most
    // one of the two attempts can get past the shape check.
    const NumbersRead four = three == NumbersRead::Ok ? three : ReadNumbers(value, v, 4);
    if (three == NumbersRead::Ok || four == NumbersRead::Ok) {
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    // Reported before the hex form is tried, so an oversized number gets the range message and not
    // the list of accepted forms.
    if (three == NumbersRead::TooLarge || four == NumbersRead::TooLarge) {
        Error(TOO_LARGE + Content::Describe(value));
        return false;
    }
    if (value.is_string() && ParseHexColor(value.get<std::string>(), out)) return true;
    Error("expected a colour [r, g, b], [r, g, b, a] or \"#rrggbb\", got " + Content::Describe(value));
    return false;
}

// Takes a list of layer numbers or the finished bits: [0, 3] gives 1 | 8 = 9, the same mask as the
// plain integer 9. A layer listed twice changes nothing.
bool FieldValue::Read(LayerMask& out) {
    const Json& value = J(_json);
    if (value.is_array()) {
        if (!_context->Spend(*_location, value.size(), _path)) return false;
        LayerMask mask;
        for (const Json& layer : value) {
            // The range check also keeps the shift below defined, since shifting a 32-bit value by
            // 32 or more is not.
            if (!layer.is_number_integer() || layer.get<int64_t>() < 0 || layer.get<int64_t>() > 31) {
                Error("expected layer numbers 0..31 in the list, got " + Content::Describe(layer));
                return false;
            }
            mask.value |= 1u << layer.get<int64_t>();
        }
        // The mask is built aside and assigned at the end, so a bad entry halfway leaves out as it
        // was.
        out = mask;
        return true;
    }
    if (value.is_number_integer() && value.get<int64_t>() >= 0 && value.get<int64_t>() <= int64_t(UINT32_MAX)) {
        out.value = uint32_t(value.get<int64_t>());
        return true;
    }
    Error("expected a layer mask (an integer, or a list of layer numbers 0..31), got " + Content::Describe(value));
    return false;
}

// Reads a call target in string or object form, finds the object, then binds the method on its
// component. null is valid and means no call.
bool FieldValue::Read(MethodBinding& out) {
    const Json& value = J(_json);
    if (value.is_null()) {
        out = MethodBinding();
        return true;
    }
    std::string target, type, method;
    if (value.is_string()) {
        // "#id:Type.Method"
        const std::string text = value.get<std::string>();
        // The first colon ends the id and the last dot starts the method. "#door:Door.Open" has
        // them at 5 and 10, giving "#door", "Door" and "Open". Requiring the dot after the colon
        // keeps a dot inside an id from being taken for the method's.
        const size_t colon = text.find(':'), dot = text.rfind('.');
        if (colon != std::string::npos && dot != std::string::npos && dot > colon) {
            target = text.substr(0, colon);
            type = text.substr(colon + 1, dot - colon - 1);
            method = text.substr(dot + 1);
        }
    } else if (value.is_object()) {
        // A missing key or a value that is not a string becomes empty, which the shared check
        // below rejects.
        auto text = [&](const char* key) {
            auto it = value.find(key);
            return it != value.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        target = text("target");
        type = text("component");
        method = text("method");
    }
    // Both forms meet here, and so does a string that failed to split, with all three parts still
    // empty. A colon in the target is refused because the component is named separately.
    if (target.empty() || type.empty() || method.empty() || target[0] != '#' || target.find(':') != std::string::npos) {
        Error("expected a bound call {\"target\": \"#id\", \"component\": \"Type\", \"method\": \"Name\"} or \"#id:Type.Method\", got " +
              Content::Describe(value));
        return false;
    }
    if (!_location->objectsAllowed) {
        Error("a settings asset cannot bind calls on scene objects (" + Content::Describe(value) + ")");
        return false;
    }
    ObjectReference reference;
    std::string why;
    if (!_context->Resolve(*_location, target, reference, why)) {
        Error(why);
        return false;
    }
    // Relies on a successful Resolve having set reference.object. Bind puts its reason in why,
    // which is reported if the result is unbound.
    MethodBinding binding = MethodBinding::Bind(*reference.object, type, method, &why);
    if (!binding.IsBound()) {
        Error(why);
        return false;
    }
    out = std::move(binding);
    return true;
}

// Accepts a registered name, matched exactly, or a registered number. A number outside the
// registered values is refused even if the underlying type could hold it.
bool FieldValue::ReadEnum(std::type_index type, int64_t& out) {
    const EnumInfo* info = TypeRegistry::Instance().FindEnum(type);
    const Json& value = J(_json);
    if (!info) {
        Error("the field's enum type is not registered: add TAPEWISE_REGISTER_ENUM for it");
        return false;
    }
    if (value.is_string()) {
        const std::string name = value.get<std::string>();
        for (const auto& [valueName, number] : info->values)
            if (valueName == name) {
                out = number;
                return true;
            }
    } else if (value.is_number_integer()) {
        const int64_t number = value.get<int64_t>();
        for (const auto& entry : info->values)
            if (entry.second == number) {
                out = number;
                return true;
            }
    }
    // Lists the accepted values in the message, in the form "Idle=0, Walk=1".
    std::string names;
    for (const auto& [valueName, number] : info->values)
        names += (names.empty() ? "" : ", ") + valueName + "=" + std::to_string(number);
    Error("expected a value of " + info->name + " (" + names + "), got " + Content::Describe(value));
    return false;
}

// Sets each member through its registered setter. It carries on after a bad one so that one build
// reports every problem, which means a failed record may be partly filled. Members absent from the
// JSON are not touched.
bool FieldValue::ReadRecord(const TypeInfo& type, void* record) {
    const Json& value = J(_json);
    if (!value.is_object()) {
        Error("expected a " + std::string(type.ShortName()) + " record {...}, got " + Content::Describe(value));
        return false;
    }
    // Success is judged by whether the context's error count has moved, which also catches errors
    // from nested records and lists.
    const int before = _context->Errors();
    if (!_context->Spend(*_location, value.size(), _path)) return false;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string path = _path + "." + it.key();
        const FieldInfo* field = type.FindField(it.key());
        if (!field) {
            _context->Report(*_location, path, "unknown field of record " + std::string(type.ShortName()));
            continue;
        }
        FieldValue member(*_context, &it.value(), *_location, path);
        field->set(record, member);
    }
    return _context->Errors() == before;
}

bool FieldValue::ReadReference(ObjectReference& out) {
    const Json& value = J(_json);
    // The string test must come first: get_ref throws on another type, and [0] needs text that is
    // not empty.
    if (!value.is_string() || value.get_ref<const std::string&>().empty() || value.get_ref<const std::string&>()[0] != '#') {
        Error("expected a reference \"#objectId\" or \"#objectId:Type\", got " + Content::Describe(value));
        return false;
    }
    const std::string& text = value.get_ref<const std::string&>();
    // Settings assets are shared between scenes and belong to none, so they have no objects to
    // refer to.
    if (!_location->objectsAllowed) {
        Error("a settings asset cannot refer to scene objects ('" + text + "')");
        return false;
    }
    std::string why;
    if (!_context->Resolve(*_location, text, out, why)) {
        Error(why);
        return false;
    }
    return true;
}

bool FieldValue::ReadAsset(std::shared_ptr<Asset>& out) {
    const Json& value = J(_json);
    // The minimum size of 2 refuses a bare "@", which would leave an empty name once the sign is
    // cut off.
    if (!value.is_string() || value.get_ref<const std::string&>().size() < 2 || value.get_ref<const std::string&>()[0] != '@') {
        Error("expected a settings asset \"@Name\", got " + Content::Describe(value));
        return false;
    }
    std::string why;
    // The context is passed along with the name, and a failure comes back as a null asset with its
    // reason in why, reported here at the field that asked for it.
    std::shared_ptr<Asset> asset = _context->Store().LoadAsset(value.get<std::string>().substr(1), *_context, why);
    if (!asset) {
        Error(why);
        return false;
    }
    out = std::move(asset);
    return true;
}

}  // namespace Engine
