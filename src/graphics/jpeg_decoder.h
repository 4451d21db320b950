// The JPEG decoder of DWQ pictures with a JPEG main part: baseline sequential
// Huffman-coded streams of three components (Y, Cb, Cr) with the luminance
// sampled 1x1, 2x1, 1x2 or 2x2 times the chroma, restart intervals and 8- or
// 16-bit quantisation tables, decoded with a 16-bit fixed-point AAN inverse
// DCT and a fixed-point YCbCr conversion. Other streams are refused.
#pragma once

#include <cstddef>
#include <cstdint>

class CPicture;

// Decodes `size` bytes of JPEG data into the picture, sizing it from the
// frame header. 1 once the scan is decoded (or at the end-of-image marker);
// 0 when the stream is broken, ends early or lies outside the profile above.
int DecodeJpeg(const uint8_t* data, size_t size, CPicture* picture);
// How many streams the decoder has been given since the program started
// (counting a new work area as one): while it is unchanged, the decoder's
// persisting tables are those the last stream left.
uint64_t JpegStreamsDecoded();

// The decoder's state and work area live from the picture system's start to
// its shutdown; tables persist from one picture to the next.
void AllocateJpegWorkArea();
void FreeJpegWorkArea();
