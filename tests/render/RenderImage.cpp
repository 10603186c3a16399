/*
 * Looks up single pixels in a tightly packed RGBA8 buffer and writes whole images as PNG. Both
 * lookups end in At, so both clamp to the nearest edge pixel.
 */
#include "RenderImage.h"

#include <algorithm>
#include <filesystem>

// Static: other libraries in the program may carry their own copy of the writer.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace Engine::RenderTest {

Color Image::At(int x, int y) const {
    // Needs an image of at least 1 x 1, since std::clamp requires its upper bound not to be below
    // the lower.
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const uint8_t* p = rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Drops fractions, then flips: with height 480, y = 0.9 reads row 479.
Color Image::AtScreen(Vector3 screen) const { return At(int(screen.x), height - 1 - int(screen.y)); }

std::string SavePng(const Image& image, const std::string& name) {
    const std::filesystem::path folder = TAPEWISE_RENDER_IMAGES;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string path = (folder / (name + ".png")).string();
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) ? path : "";
}

float Luminance(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

}  // namespace Engine::RenderTest
