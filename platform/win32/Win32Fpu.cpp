#include <float.h>

#include "platform/Fpu.h"

// The C runtime's control word carries the exception masks and the rounding
// mode to both units of an x86-64 processor: SSE, which does the program's
// arithmetic, and x87. Precision and infinity control exist on x87 alone,
// and only its own instruction sets them.

namespace {

struct TBitPair {
  std::uint16_t x87;
  unsigned runtime;
};

constexpr TBitPair kExceptionMasks[] = {
    {0x0001, _EM_INVALID},  {0x0002, _EM_DENORMAL},  {0x0004, _EM_ZERODIVIDE},
    {0x0008, _EM_OVERFLOW}, {0x0010, _EM_UNDERFLOW}, {0x0020, _EM_INEXACT},
};

constexpr TBitPair kRounding[] = {
    {0x0000, _RC_NEAR}, {0x0400, _RC_DOWN}, {0x0800, _RC_UP}, {0x0C00, _RC_CHOP}};

constexpr std::uint16_t kRoundingBits = 0x0C00;

unsigned RuntimeControlWord(std::uint16_t controlWord) {
  unsigned word = 0;
  for (const TBitPair& mask : kExceptionMasks) {
    if ((controlWord & mask.x87) != 0) {
      word |= mask.runtime;
    }
  }
  for (const TBitPair& mode : kRounding) {
    if ((controlWord & kRoundingBits) == mode.x87) {
      word |= mode.runtime;
    }
  }
  return word;
}

}  // namespace

void SetFpuControlWord(std::uint16_t controlWord) {
  _controlfp(RuntimeControlWord(controlWord), _MCW_EM | _MCW_RC);
  __asm__ volatile("fldcw %0" : : "m"(controlWord));
}

std::uint16_t FpuControlWord() {
  std::uint16_t word = 0;
  __asm__ volatile("fnstcw %0" : "=m"(word));
  return word;
}
