// Every picture of the corpus in tests/data/pictures (files written by
// independent programs): the sound ones decode to the size and colours our
// table gives and to what ImageMagick decodes from the same file, the
// damaged ones (named corrupt_*) fail with a clear message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "interchange/picture/loaded_bitmap.h"
#include "interchange/picture/picture_decoder.h"
#include "tests/picture/magick.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

fs::path CorpusRoot() { return fs::path(ZEL_TEST_DATA) / "pictures"; }

std::vector<std::string> CorpusFiles() {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(CorpusRoot(), ec)) {
    if (entry.is_regular_file() && entry.path().extension() != ".md") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool IsCorrupt(const std::string& path) { return fs::path(path).filename().string().rfind("corrupt_", 0) == 0; }

// How close our pixels must come to ImageMagick's: exactly (the JPEG files
// too, decoded by the same libjpeg-turbo), except where a partly
// transparent colour is laid over white: both round once, in different
// precisions.
int Tolerance(const std::string& path) {
  return fs::path(path).filename().string().find("alpha") != std::string::npos ? 1 : 0;
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = fs::path(info.param).parent_path().filename().string() + "_" +
                     fs::path(info.param).stem().string();
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

TEST(PictureCorpus, IsPresent) {
  const auto files = CorpusFiles();
  EXPECT_GE(files.size(), 30u) << "picture corpus not found at " << CorpusRoot();
}

// What each sound file holds. The "quad" drawing is a 37 x 23 picture in
// four blocks, red top-left, lime top-right, blue bottom-left and white
// bottom-right, in a black frame; the others are checked for size only.
struct Expected {
  const char* file;
  int width;
  int height;
  bool quadColours;
};

const Expected kExpected[] = {
    {"bmp/bmp3_1bit_mono.bmp", 37, 23, false},  // dithered to black and white
    {"bmp/bmp3_24bit_photo_320x240.bmp", 320, 240, false},
    {"bmp/bmp3_24bit_quad.bmp", 37, 23, true},
    {"bmp/bmp3_24bit_topdown_quad.bmp", 37, 23, true},
    {"bmp/bmp3_32bit_alpha.bmp", 32, 32, false},
    {"bmp/bmp3_4bit_palette.bmp", 37, 23, true},
    {"bmp/bmp3_8bit_palette.bmp", 64, 48, false},
    {"bmp/bmp3_8bit_rle8.bmp", 37, 23, true},
    {"bmp/bmp5_16bit_rgb565.bmp", 37, 23, true},
    {"bmp/bmp5_32bit_bitfields_alpha.bmp", 32, 32, false},
    {"gif/gif89a_quad.gif", 37, 23, true},
    {"gif/gif_animated_3frames.gif", 37, 23, false},
    {"gif/gif_interlaced_photo.gif", 64, 48, false},
    {"gif/gif_transparent.gif", 32, 32, false},
    {"jpeg/jpeg_640x480.jpg", 640, 480, false},
    {"jpeg/jpeg_arithmetic.jpg", 64, 48, false},
    {"jpeg/jpeg_baseline_420_photo.jpg", 64, 48, false},
    {"jpeg/jpeg_baseline_444_quad.jpg", 37, 23, true},
    {"jpeg/jpeg_cmyk_quad.jpg", 37, 23, true},
    {"jpeg/jpeg_exif_orientation6.jpg", 37, 23, false},  // stored size; the tag is not applied
    {"jpeg/jpeg_progressive_photo.jpg", 64, 48, false},
    {"png/png_grey8_photo.png", 64, 48, false},
    {"png/png_interlaced_adam7.png", 64, 48, false},
    {"png/png_palette8_photo.png", 64, 48, false},
    {"png/png_palette_trns.png", 32, 32, false},
    {"png/png_rgb16_photo.png", 64, 48, false},
    {"png/png_rgb8_640x480.png", 640, 480, false},
    {"png/png_rgb8_quad.png", 37, 23, true},
    {"png/png_rgba8_alpha.png", 32, 32, false},
};

bool Near(const uint8_t* rgb, int r, int g, int b, int tolerance) {
  return std::abs(rgb[0] - r) <= tolerance && std::abs(rgb[1] - g) <= tolerance && std::abs(rgb[2] - b) <= tolerance;
}

TEST(PictureCorpus, EverySoundFileGivesItsSizeAndColours) {
  size_t sound = 0;
  for (const std::string& path : CorpusFiles()) sound += IsCorrupt(path) ? 0 : 1;
  EXPECT_EQ(sound, std::size(kExpected)) << "a sound corpus file is missing from the table";
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(e.file);
    LoadedBitmap loaded;
    ASSERT_TRUE(loaded.Load((CorpusRoot() / e.file).string())) << loaded.error().detail;
    EXPECT_EQ(loaded.width(), e.width);
    EXPECT_EQ(loaded.height(), e.height);
    if (!e.quadColours) continue;
    const test::RgbPicture picture = test::FromDib(*loaded.bitmap());
    // JPEG and the 16-bit and 4-bit forms are close, not exact.
    const int tolerance = 40;
    EXPECT_TRUE(Near(picture.At(5, 5), 255, 0, 0, tolerance)) << "top-left is red";
    EXPECT_TRUE(Near(picture.At(28, 5), 0, 255, 0, tolerance)) << "top-right is lime";
    EXPECT_TRUE(Near(picture.At(5, 17), 0, 0, 255, tolerance)) << "bottom-left is blue";
    EXPECT_TRUE(Near(picture.At(28, 17), 255, 255, 255, tolerance)) << "bottom-right is white";
    EXPECT_TRUE(Near(picture.At(0, 0), 0, 0, 0, tolerance)) << "the frame is black";
  }
}

class CorpusPicture : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusPicture, DecodesLikeImageMagickOrFailsClearly) {
  const std::string& path = GetParam();
  LoadedBitmap loaded;
  const bool ok = loaded.Load(path);
  if (IsCorrupt(path)) {
    EXPECT_FALSE(ok) << "a damaged file must be refused";
    EXPECT_EQ(loaded.bitmap(), nullptr);
    const std::u16string& m = loaded.error().message;
    EXPECT_TRUE(m == kPictureDamaged || m == kPictureTooLarge || m == kPictureNotRecognised)
        << "unexpected message for " << path;
    EXPECT_FALSE(loaded.error().detail.empty());
    return;
  }
  ASSERT_TRUE(ok) << loaded.error().detail;
  ASSERT_NE(loaded.bitmap(), nullptr);
  const DibImage& dib = *loaded.bitmap();
  EXPECT_EQ(dib.header.bitCount, 24);
  EXPECT_GT(dib.header.height, 0) << "pictures are stored bottom-up";
  EXPECT_EQ(loaded.width(), dib.header.width);
  EXPECT_EQ(loaded.height(), dib.header.height);

  ZEL_REQUIRE_IMAGEMAGICK();
  test::RgbPicture expected;
  ASSERT_TRUE(test::MagickDecode(path, &expected)) << "ImageMagick cannot read " << path;
  EXPECT_TRUE(test::SamePixels(test::FromDib(dib), expected, Tolerance(path)));
}

INSTANTIATE_TEST_SUITE_P(Files, CorpusPicture, ::testing::ValuesIn(CorpusFiles()), TestName);

}  // namespace
}  // namespace zel
