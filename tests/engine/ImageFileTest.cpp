/*
 * Checks PNG writing and reading, image comparison and row flipping on tiny RGBA buffers, four
 * bytes to a pixel. The file tests work in the test framework's temporary folder and remove what
 * they created there. One fixed pattern serves as the pixels for the round trip, the failing
 * writes and the comparison, so the expected figures can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/ImageFile.h"

namespace Engine {
namespace {

// Plain concatenation, so it relies on TempDir() ending in a path separator.
std::string TempPath(const std::string& name) { return ::testing::TempDir() + "tapewise_imagefile_" + name; }

// A 3 x 2 image whose every channel differs, with partial alpha.
std::vector<uint8_t> Pattern() {
    std::vector<uint8_t> rgba(3 * 2 * 4);
    // The cast keeps the value modulo 256: byte 0 is 5, byte 1 is 42, and byte 7 is 264 - 256 = 8.
    // As 37 is odd, no value repeats within the 24 bytes.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 37 + 5);
    return rgba;
}

TEST(ImageFileTest, WrittenPngReadsBackExactly) {
    const std::string path = TempPath("roundtrip.png");
    const std::vector<uint8_t> pixels = Pattern();
    std::string error;
    ASSERT_TRUE(WritePng(path, 3, 2, pixels.data(), error)) << error;
    int width = 0, height = 0;
    std::vector<uint8_t> read;
    ASSERT_TRUE(ReadPng(path, width, height, read, error)) << error;
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(read, pixels);
    std::remove(path.c_str());
}

TEST(ImageFileTest, FailuresNameTheFile) {
    const std::string notPng = TempPath("not-a-png.png");
    // This file opens normally but holds text, so the read has to fail on its contents and not on
    // a missing path.
    FILE* file = std::fopen(notPng.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("this is text", file);
    std::fclose(file);
    const std::vector<uint8_t> pixels = Pattern();

    const struct {
        const char* what;
        std::string path;
        bool write;
    } cases[] = {
        {"missing file", TempPath("missing.png"), false},
        {"not a PNG", notPng, false},
        {"folder that does not exist", TempPath("no-such-folder/shot.png"), true},
    };
    for (const auto& c : cases) {
        std::string error;
        // Non-zero sizes and a non-empty buffer go in, so the checks below prove that a failed
        // read resets them.
        int width = 7, height = 7;
        std::vector<uint8_t> read(4, 1);
        const bool ok = c.write ? WritePng(c.path, 3, 2, pixels.data(), error) : ReadPng(c.path, width, height, read, error);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_NE(error.find(c.path), std::string::npos) << c.what << ": " << error;
        if (!c.write) {
            EXPECT_TRUE(read.empty()) << c.what;
            EXPECT_EQ(width, 0) << c.what;
        }
    }
    std::string error;
    EXPECT_FALSE(WritePng(TempPath("empty.png"), 0, 5, pixels.data(), error));
    EXPECT_NE(error.find("empty.png"), std::string::npos) << error;
    std::remove(notPng.c_str());
}

TEST(ImageFileTest, ComparisonMeasuresMeanAndShareOfDifferingPixels) {
    const std::vector<uint8_t> a = Pattern();
    std::vector<uint8_t> b = a;
    ImageDifference same = CompareImages(3, 2, a, 3, 2, b, 0);
    EXPECT_TRUE(same.sameSize);
    EXPECT_EQ(same.meanAbsolute, 0);
    EXPECT_EQ(same.differingShare, 0);

    // One pixel off by 60 in one channel, another by 5 in every channel; threshold 10.
    b[0] = static_cast<uint8_t>(b[0] + 60);
    // Changes each channel of the second pixel by exactly 5 without wrapping below 0; its last
    // byte goes from 8 to 3.
    for (int c = 0; c < 4; ++c) b[4 + c] = static_cast<uint8_t>(b[4 + c] >= 5 ? b[4 + c] - 5 : b[4 + c] + 5);
    const ImageDifference off = CompareImages(3, 2, a, 3, 2, b, 10);
    EXPECT_TRUE(off.sameSize);
    // The mean runs over all 24 channels: 60 from one channel plus 4 x 5 from the other pixel. The
    // share counts pixels beyond the threshold, so the one that is off by 5 is left out and 1 of 6
    // remains.
    EXPECT_DOUBLE_EQ(off.meanAbsolute, (60.0 + 20.0) / 24.0);
    EXPECT_DOUBLE_EQ(off.differingShare, 1.0 / 6.0);
    EXPECT_EQ(off.maxChannelDifference, 60);

    // 2 x 3 needs as many bytes as 3 x 2, so the dimensions themselves must be compared. In the
    // next check they agree, but 8 bytes are too few for the 24 needed.
    EXPECT_FALSE(CompareImages(3, 2, a, 2, 3, b, 10).sameSize);
    EXPECT_FALSE(CompareImages(3, 2, a, 3, 2, std::vector<uint8_t>(8), 10).sameSize);
}

TEST(ImageFileTest, FlipRowsTurnsTheImageUpsideDown) {
    // Three rows of one pixel each: 1, 2, 3 becomes 3, 2, 1.
    std::vector<uint8_t> rgba = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
    FlipRows(1, 3, rgba.data());
    EXPECT_EQ(rgba, (std::vector<uint8_t>{3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1}));
}

}  // namespace
}  // namespace Engine
