#include "platform/win32/BilinearScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// For one destination column or row: the two source samples around its
// centre and the weight of the second, in 1/256.
struct TTap {
  int First;
  int Second;
  int Weight;
};

std::vector<TTap> TapsFor(int sourceLength, int targetLength) {
  std::vector<TTap> taps(static_cast<std::size_t>(targetLength));
  const double step = static_cast<double>(sourceLength) / targetLength;
  for (int i = 0; i < targetLength; ++i) {
    const double centre = std::clamp((i + 0.5) * step - 0.5, 0.0, sourceLength - 1.0);
    const int first = static_cast<int>(centre);
    taps[static_cast<std::size_t>(i)] = {first, std::min(first + 1, sourceLength - 1),
                                         static_cast<int>(std::lround((centre - first) * 256))};
  }
  return taps;
}

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int weight) {
  std::uint32_t mixed = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 0xFF);
    const int cb = static_cast<int>((b >> shift) & 0xFF);
    const int c = (ca * (256 - weight) + cb * weight + 128) >> 8;
    mixed |= static_cast<std::uint32_t>(c) << shift;
  }
  return mixed;
}

}  // namespace

TPixels BilinearScale(const TPixels& source, TSize size) {
  TPixels target(size, source.Scale());
  if (source.Empty() || target.Empty()) {
    return target;
  }
  const std::vector<TTap> columns = TapsFor(source.Width(), target.Width());
  const std::vector<TTap> rows = TapsFor(source.Height(), target.Height());
  for (int y = 0; y < target.Height(); ++y) {
    const TTap& row = rows[static_cast<std::size_t>(y)];
    const std::uint32_t* upper = source.Row(row.First);
    const std::uint32_t* lower = source.Row(row.Second);
    std::uint32_t* out = target.Row(y);
    for (int x = 0; x < target.Width(); ++x) {
      const TTap& column = columns[static_cast<std::size_t>(x)];
      const std::uint32_t top = Mix(upper[column.First], upper[column.Second], column.Weight);
      const std::uint32_t bottom = Mix(lower[column.First], lower[column.Second], column.Weight);
      out[x] = Mix(top, bottom, row.Weight);
    }
  }
  return target;
}
