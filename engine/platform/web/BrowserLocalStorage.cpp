// window.localStorage through small JavaScript shims. A call that throws (quota, storage turned off,
// no storage at all) comes back as Refused with the exception's name and message.

#include <emscripten/emscripten.h>

#include "engine/platform/web/LocalStoragePreferences.h"

// Each shim leaves its text (the value, or the error) in Module.tapewiseStorageText and returns its
// length in UTF-8 bytes, -1 for a missing item, or -2 - length for an error.
EM_JS(int, tapewise_storage_get, (const char* key, int keyLength), {
    var text;
    try {
        var storage = globalThis.localStorage;
        if (!storage) throw new Error("local storage is not available");
        text = storage.getItem(UTF8ToString(key, keyLength));
        if (text === null) return -1;
        Module.tapewiseStorageText = text;
        return lengthBytesUTF8(text);
    } catch (e) {
        text = (e && e.name ? e.name : "Error") + ": " + (e && e.message ? e.message : String(e));
        Module.tapewiseStorageText = text;
        return -2 - lengthBytesUTF8(text);
    }
});

EM_JS(int, tapewise_storage_set, (const char* key, int keyLength, const char* value, int valueLength), {
    try {
        var storage = globalThis.localStorage;
        if (!storage) throw new Error("local storage is not available");
        storage.setItem(UTF8ToString(key, keyLength), UTF8ToString(value, valueLength));
        return 0;
    } catch (e) {
        var text = (e && e.name ? e.name : "Error") + ": " + (e && e.message ? e.message : String(e));
        Module.tapewiseStorageText = text;
        return -2 - lengthBytesUTF8(text);
    }
});

// Copies the text the last shim left into buffer (size bytes, terminator included).
EM_JS(void, tapewise_storage_take, (char* buffer, int size), {
    stringToUTF8(Module.tapewiseStorageText || "", buffer, size);
    Module.tapewiseStorageText = "";
});

EM_JS(double, tapewise_storage_now, (), { return performance.now() / 1000; });

namespace Engine {

namespace {

void Take(int length, std::string& out) {
    out.resize(size_t(length) + 1);
    tapewise_storage_take(out.data(), length + 1);
    out.resize(size_t(length));
}

}  // namespace

IBrowserStorage::Status BrowserLocalStorage::Get(std::string_view key, std::string& value, std::string& error) {
    const int result = tapewise_storage_get(key.data(), int(key.size()));
    if (result == -1) return Status::Missing;
    if (result < -1) {
        Take(-2 - result, error);
        return Status::Refused;
    }
    Take(result, value);
    return Status::Ok;
}

IBrowserStorage::Status BrowserLocalStorage::Set(std::string_view key, std::string_view value, std::string& error) {
    const int result = tapewise_storage_set(key.data(), int(key.size()), value.data(), int(value.size()));
    if (result == 0) return Status::Ok;
    Take(-2 - result, error);
    return Status::Refused;
}

double BrowserLocalStorage::Now() const { return tapewise_storage_now(); }

}  // namespace Engine
