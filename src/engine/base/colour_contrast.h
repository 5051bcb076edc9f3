// How well a colour reads against another: the contrast ratio of two sRGB
// colours as the web's accessibility guidelines define it, from 1 (the same
// lightness) to 21 (black on white).
#pragma once

#include <cstdint>

namespace pexo {

struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
};

// Text and the lines that carry meaning (walls, frames) read well from this
// ratio against their background on.
inline constexpr double kReadableContrast = 4.5;

// The relative luminance of `colour`, 0 (black) to 1 (white): each channel
// taken out of the sRGB curve, then weighted as the eye sees it.
double RelativeLuminance(Rgb colour);

// (lighter + 0.05) / (darker + 0.05), whichever of the two is lighter.
double ContrastRatio(Rgb a, Rgb b);

}  // namespace pexo
