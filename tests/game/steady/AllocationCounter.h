#pragma once
// Counts the heap allocations a program makes between Begin() and End(), and keeps the call stacks
// of the first few, so a test can say what allocated. Include it in exactly one file of a program.
//
// Under AddressSanitizer the sanitizer owns operator new and malloc, so the count comes from its
// allocation hook (every malloc and every new); elsewhere from a replacement of the global
// operator new (every new). Stacks name functions only in a program linked with its symbols
// exported (ENABLE_EXPORTS), or under the sanitizer's symbolizer.

#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <new>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TAPEWISE_COUNT_WITH_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAPEWISE_COUNT_WITH_ASAN 1
#endif
#endif

#ifdef TAPEWISE_COUNT_WITH_ASAN
// The sanitizer runtime's own entry points (GCC ships no header for them).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));
void __sanitizer_symbolize_pc(void* pc, const char* format, char* out, size_t size);
}
#endif

namespace Testing::Allocations {

constexpr int KEPT_STACKS = 3;
constexpr int STACK_DEPTH = 24;

struct Stack {
    void* frames[STACK_DEPTH];
    int depth = 0;
};

inline std::atomic<bool> g_counting{false};
inline std::atomic<long long> g_count{0};
inline Stack g_stacks[KEPT_STACKS];
inline std::atomic<int> g_kept{0};
// The stack walk itself may allocate (the unwinder loads on first use): not counted, not recursed.
inline thread_local bool t_inside = false;

inline void Note() {
    if (!g_counting.load(std::memory_order_relaxed) || t_inside) return;
    t_inside = true;
    g_count.fetch_add(1, std::memory_order_relaxed);
    const int slot = g_kept.load(std::memory_order_relaxed);
    if (slot < KEPT_STACKS) {
        Stack& stack = g_stacks[slot];
        stack.depth = backtrace(stack.frames, STACK_DEPTH);
        // One allocation repeated every frame is kept once, so the others get their turn.
        bool seen = false;
        for (int k = 0; k < slot && !seen; ++k)
            seen = g_stacks[k].depth == stack.depth &&
                   std::equal(stack.frames, stack.frames + stack.depth, g_stacks[k].frames);
        if (!seen) g_kept.store(slot + 1, std::memory_order_relaxed);
    }
    t_inside = false;
}

#ifdef TAPEWISE_COUNT_WITH_ASAN
inline void OnMalloc(const volatile void*, size_t) { Note(); }
inline void OnFree(const volatile void*) {}
#endif

// Starts counting from zero.
inline void Begin() {
#ifdef TAPEWISE_COUNT_WITH_ASAN
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    (void)hooked;
#endif
    // Load the unwinder now, outside the count.
    void* warm[2];
    backtrace(warm, 2);
    g_count = 0;
    g_kept = 0;
    g_counting = true;
}

// Stops counting; the number of allocations since Begin().
inline long long End() {
    g_counting = false;
    return g_count.load();
}

// The frames of a kept stack as text, innermost first.
inline std::vector<std::string> Lines(const Stack& stack) {
    std::vector<std::string> lines;
#ifdef TAPEWISE_COUNT_WITH_ASAN
    for (int f = 0; f < stack.depth; ++f) {
        char line[512];
        __sanitizer_symbolize_pc(stack.frames[f], "%F %L", line, sizeof line);
        lines.emplace_back(line);
    }
#else
    std::unique_ptr<char*, decltype(&std::free)> names(backtrace_symbols(stack.frames, stack.depth), &std::free);
    for (int f = 0; names && f < stack.depth; ++f) {
        // "program(_ZN6Engine...+0x1c) [0x...]": the mangled name between '(' and '+'.
        std::string line = names.get()[f];
        const size_t open = line.find('('), plus = line.find('+', open);
        if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
            int status = 0;
            std::unique_ptr<char, decltype(&std::free)> plain(
                abi::__cxa_demangle(line.substr(open + 1, plus - open - 1).c_str(), nullptr, nullptr, &status), &std::free);
            if (status == 0 && plain) line = plain.get();
        }
        lines.push_back(line);
    }
#endif
    return lines;
}

// Each distinct kept stack, from the allocation call (operator new, malloc) outward, at most
// `frames` frames of it.
inline std::string KeptStacks(int frames = 10) {
    std::string out;
    for (int s = 0; s < g_kept.load(); ++s) {
        const std::vector<std::string> lines = Lines(g_stacks[s]);
        size_t from = 0;
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find("operator new") != std::string::npos || lines[i].find("malloc") != std::string::npos ||
                lines[i].find("calloc") != std::string::npos || lines[i].find("realloc") != std::string::npos)
                from = i;
        out += "allocation site " + std::to_string(s + 1) + ":\n";
        for (size_t i = from; i < lines.size() && i < from + size_t(frames); ++i) out += "  " + lines[i] + "\n";
    }
    return out;
}

}  // namespace Testing::Allocations

#ifndef TAPEWISE_COUNT_WITH_ASAN
// GCC sees malloc/free through these replacements and warns of a mismatch that is not there.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    Testing::Allocations::Note();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Testing::Allocations::Note();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#endif
