#pragma once
// The content registry's type builder by name only: what a component or asset header needs to
// declare its Describe(Engine::TypeBuilder<T>&). The .cpp that defines Describe and registers the
// type includes engine/content/TypeRegistry.h.

namespace Engine {

template <class T>
class TypeBuilder;

}  // namespace Engine
