// The JPEG decoder of DWQ pictures with a JPEG main part: baseline sequential
// Huffman-coded streams of three components (Y, Cb, Cr) with the luminance
// sampled 1x1, 2x1, 1x2 or 2x2 times the chroma, restart intervals and 8- or
// 16-bit quantisation tables, decoded with a 16-bit fixed-point AAN inverse
// DCT and a fixed-point YCbCr conversion. Other streams are refused.
#pragma once

// The decoder's state and work area live from the picture system's start to
// its shutdown; tables persist from one picture to the next.
void AllocateJpegWorkArea();
void FreeJpegWorkArea();
