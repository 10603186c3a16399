#pragma once
// The readable, fully qualified C++ name of a type ("Services::Data::DataManager"), cached.

#include <string_view>
#include <typeinfo>

namespace Engine {

std::string_view TypeNameOf(const std::type_info& type);

template <class T>
std::string_view TypeNameOf() {
    return TypeNameOf(typeid(T));
}

}  // namespace Engine
