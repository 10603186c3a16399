#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace Engine {

std::string_view TypeNameOf(const std::type_info& type) {
    // Demangled once per type; the strings live for the rest of the program.
    static std::map<std::type_index, std::unique_ptr<std::string>> cache;
    auto it = cache.find(type);
    if (it != cache.end()) return *it->second;
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    auto name = std::make_unique<std::string>(status == 0 && demangled ? demangled : type.name());
    std::free(demangled);
    return *cache.emplace(type, std::move(name)).first->second;
}

}  // namespace Engine
