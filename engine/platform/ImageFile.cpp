/*
 * Saves RGBA pixels as PNG, loads them back and measures how far two images differ. Pixels are
 * 8-bit, four bytes each, in tightly packed rows, and the writer, reader, comparison and row flip
 * all rely on that layout. Encoding and decoding go through memory buffers, with file access kept
 * outside stb. Writing and reading return false on failure and set the error text only then.
 */
#include "engine/platform/ImageFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/platform/FileSystem.h"

// Only PNG is needed; the rest of stb_image stays out of the build.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace Engine {

namespace {

// stb may call this several times for one image, so each chunk is appended to the vector passed as
// context.
void AppendBytes(void* context, void* data, int size) {
    auto& bytes = *static_cast<std::vector<uint8_t>*>(context);
    const auto* begin = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), begin, begin + size);
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error) {
    if (width <= 0 || height <= 0 || !rgba) {
        error = "cannot write \"" + path + "\": the image is empty (" + std::to_string(width) + "x" + std::to_string(height) + ")";
        return false;
    }
    // Encoded in memory first, so a failed encode never leaves a half-written file behind.
    std::vector<uint8_t> png;
    if (!stbi_write_png_to_func(&AppendBytes, &png, width, height, 4, rgba, width * 4)) {
        error = "cannot write \"" + path + "\": PNG encoding failed";
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    // fwrite may only fill the stdio buffer, so the flush makes a full disk show up here. fclose
    // has its own statement so that it runs even when the write failed.
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size() && std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = "cannot write \"" + path + "\": the disk refused the data";
        std::remove(path.c_str());
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba, std::string& error) {
    // Reset first, so every failure leaves a 0x0 size and no pixels.
    width = 0;
    height = 0;
    rgba.clear();
    std::string bytes;
    if (const FileError failure = ReadWholeFile(path, bytes); failure.Failed()) {
        error = "cannot read \"" + path + "\": " + failure.Describe();
        return false;
    }
    // The final 4 makes stb expand any PNG to RGBA; channels receives the file's own count and is
    // not used. The size fits an int because ReadWholeFile stops at MAX_READ_BYTES.
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w,
                                            &h, &channels, 4);
    if (!pixels) {
        error = "cannot read \"" + path + "\": not a readable PNG (" + stbi_failure_reason() + ")";
        return false;
    }
    rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    width = w;
    height = h;
    return true;
}

ImageDifference CompareImages(int width, int height, const uint8_t* a, const uint8_t* b, int threshold) {
    ImageDifference difference;
    difference.sameSize = true;
    // An empty image returns before a or b is read, which also avoids dividing by zero below.
    const size_t pixels = width > 0 && height > 0 ? static_cast<size_t>(width) * height : 0;
    if (pixels == 0) return difference;
    uint64_t total = 0;
    size_t differing = 0;
    for (size_t p = 0; p < pixels; ++p) {
        int worst = 0;
        for (int c = 0; c < 4; ++c) {
            const int d = std::abs(static_cast<int>(a[p * 4 + c]) - static_cast<int>(b[p * 4 + c]));
            total += static_cast<uint64_t>(d);
            worst = std::max(worst, d);
        }
        // Strictly greater: channel differences 3, 0, 5, 0 add 8 to total, and with threshold 5
        // the pixel does not count as differing.
        if (worst > threshold) ++differing;
        difference.maxChannelDifference = std::max(difference.maxChannelDifference, worst);
    }
    difference.meanAbsolute = static_cast<double>(total) / static_cast<double>(pixels * 4);
    difference.differingShare = static_cast<double>(differing) / static_cast<double>(pixels);
    return difference;
}

ImageDifference CompareImages(int widthA, int heightA, const std::vector<uint8_t>& a, int widthB, int heightB,
                              const std::vector<uint8_t>& b, int threshold) {
    const size_t expected = widthA > 0 && heightA > 0 ? static_cast<size_t>(widthA) * heightA * 4 : 0;
    // Checking the buffer lengths too keeps the pointer version from reading past either vector.
    if (widthA != widthB || heightA != heightB || a.size() != expected || b.size() != expected) return {};
    return CompareImages(widthA, heightA, a.data(), b.data(), threshold);
}

void FlipRows(int width, int height, uint8_t* rgba) {
    const size_t row = static_cast<size_t>(width) * 4;
    // Swaps in place from the outside in: height 5 swaps rows 0 and 4, then 1 and 3, and row 2
    // stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba + row * y, rgba + row * (y + 1), rgba + row * (height - 1 - y));
}

}  // namespace Engine
