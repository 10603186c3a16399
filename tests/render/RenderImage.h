#pragma once
// Pixels of a rendered frame (RGBA8, top row first) for render tests, and PNG output.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine::RenderTest {

struct Image {
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;

    // The colour at a pixel counted from the top left, components 0..1.
    Color At(int x, int y) const;
    // The colour where a screen point shows (pixels, origin bottom left, as cameras give them).
    Color AtScreen(Vector3 screen) const;
    bool operator==(const Image&) const = default;
};

// Writes the image to <build>/tests/render/images/<name>.png; returns the path ("" on failure).
std::string SavePng(const Image& image, const std::string& name);

float Luminance(const Color& c);

}  // namespace Engine::RenderTest
