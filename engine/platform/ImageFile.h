#pragma once
// PNG files for screenshots and the reference images of the render tests (stb_image_write and
// stb_image), and a tolerant comparison of two images. Pixels are RGBA, 8 bits per channel, rows
// from the top of the image down, as PNG stores them.

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// Writes width x height RGBA pixels to path. False, with a message naming the file, on failure.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error);
// Reads any PNG as RGBA (grey or RGB files are expanded). False, with a message naming the file,
// when it is missing, not a regular file, past MAX_READ_BYTES (read as every file is: ReadWholeFile)
// or not a readable PNG; the outputs are then empty.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba, std::string& error);

// How far apart two images are.
struct ImageDifference {
    bool sameSize = false;          // false: the sizes differ and nothing else was measured
    double meanAbsolute = 0;        // mean |a - b| over every channel of every pixel, 0..255
    double differingShare = 0;      // share of pixels (0..1) with a channel differing by more than the threshold
    int maxChannelDifference = 0;   // the largest |a - b| of any channel, 0..255
};

// Compares two RGBA images of width x height; threshold is the per-channel difference (0..255)
// above which a pixel counts as differing.
ImageDifference CompareImages(int width, int height, const uint8_t* a, const uint8_t* b, int threshold);
// The same for images that may differ in size (sameSize false then).
ImageDifference CompareImages(int widthA, int heightA, const std::vector<uint8_t>& a, int widthB, int heightB,
                              const std::vector<uint8_t>& b, int threshold);

// Flips rows in place: GL reads pixels bottom row first, PNG wants the top row first.
void FlipRows(int width, int height, uint8_t* rgba);

}  // namespace Engine
