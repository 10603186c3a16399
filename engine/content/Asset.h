#pragma once
// Asset: the base of settings assets, the shared data records that live in their own files
// (content/settings/<Name>.json) and that components point at with std::shared_ptr<T> fields.
// An asset is loaded once per content folder and shared by every field that names it.

#include <string>
#include <string_view>

namespace Engine {

class Asset {
public:
    Asset() = default;
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    // The asset's file name without folder or extension ("GameProcessConfig").
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // The full C++ name of the asset's type.
    std::string_view TypeName() const;
    // The text form for logs: "<name> (<TypeName>)".
    std::string ToString() const;

private:
    std::string _name;
};

}  // namespace Engine
