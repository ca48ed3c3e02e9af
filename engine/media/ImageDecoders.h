#pragma once
// Image decoders: PNG (libpng), JPEG (libjpeg) and JPEG-2000 (OpenJPEG, JP2
// files and raw code streams), each reading through the engine's file layer.
// All three deliver the same buffer: side x side 32-bit pixels (alpha in bits
// 24-31, then red, green, blue; in memory blue, green, red, alpha), rows side
// pixels apart, the image at the top-left, side the smallest power of two
// (at least 1) not below the larger image dimension. The caller owns a
// buffer handed out and releases it with the decoder's free function.
// Failures hand out no buffer and write one log line with the cause.
// Main thread only.
#include <cstdint>

struct jpeg_decompress_struct;
class TFile;

// The largest width or height a decoder accepts. Sizes come from files, so
// they are checked before anything is sized from them.
constexpr int kMaxImageSide = 4096;

// The smallest power of two, at least 1, not below n (n <= kMaxImageSide).
int ImageSide(int n);

// The PNG reader: decodes a PNG with 16-bit samples stripped, palettes, low
// bit depths and transparency chunks expanded, grey turned into RGB, a
// filler alpha of 255 and gamma corrected to 2.2 when the file has a gamma
// chunk. *pixels: a buffer it already holds is freed first; null on failure.
// hasAlpha: the file's colour type carries alpha (a palette with a
// transparency chunk counts, grey or RGB with one does not).
bool LoadPngImage(const char* fileName, uint32_t** pixels, int* width, int* height, int* channels, int* side,
                  int* hasAlpha);

// Lets libjpeg read compressed data from an open engine file in 4096-byte
// pieces; an end-of-image marker is supplied when a started file runs out,
// and a file without any data is a libjpeg error.
void JpegFileSource(jpeg_decompress_struct* cinfo, TFile* file);

// The decoders the texture loader calls; the caller frees *pixels with std::free.
bool DecodePng(const char* fileName, uint32_t** pixels, int* width, int* height, int* side, uint32_t* background,
               bool* hasAlpha);
bool DecodeJpeg(const char* fileName, uint32_t** pixels, int* width, int* height, int* side);
bool DecodeJpeg2000(const char* fileName, uint32_t** pixels, int* width, int* height, int* side, bool* hasAlpha);

// Continues the image area (width x height) of a side x side buffer to the
// whole buffer: each row repeats its last pixel, the rows below repeat the
// last image row.
void ExtendImageEdges(uint32_t* pixels, int width, int height, int side);
