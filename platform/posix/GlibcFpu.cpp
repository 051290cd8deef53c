// The x87 control word through glibc.

#include "platform/Fpu.h"

#if defined(__i386__) || defined(__x86_64__)
#include <fpu_control.h>

void SetFpuControlWord(std::uint16_t controlWord) {
  fpu_control_t word = controlWord;
  _FPU_SETCW(word);
}

std::uint16_t FpuControlWord() {
  fpu_control_t word = 0;
  _FPU_GETCW(word);
  return static_cast<std::uint16_t>(word);
}
#else
void SetFpuControlWord(std::uint16_t) {}

std::uint16_t FpuControlWord() {
  return 0;
}
#endif
