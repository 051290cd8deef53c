#include <float.h>
#include <gtest/gtest.h>

#include <limits>

#include "platform/Fpu.h"

namespace {

class FpuTest : public testing::Test {
 protected:
  ~FpuTest() override { SetFpuControlWord(saved_); }

  const std::uint16_t saved_ = FpuControlWord();
};

TEST_F(FpuTest, TheWindowsWordMasksEveryExceptionInBothUnits) {
  SetFpuControlWord(0x1372);
  SetFpuControlWord(kWindowsFpuControlWord);
  EXPECT_EQ(FpuControlWord() & ~0x40, kWindowsFpuControlWord);
  EXPECT_EQ(_controlfp(0, 0) & (_MCW_EM | _MCW_RC), static_cast<unsigned>(_MCW_EM | _RC_NEAR));
  volatile double zero = 0.0;
  EXPECT_EQ(1.0 / zero, std::numeric_limits<double>::infinity());
}

TEST_F(FpuTest, UnmaskedExceptionsAndRoundingReachTheRuntime) {
  // Division by zero and invalid operation unmasked, rounding down.
  SetFpuControlWord(0x173A);
  EXPECT_EQ(FpuControlWord() & ~0x40, 0x173A);
  const unsigned word = _controlfp(0, 0);
  SetFpuControlWord(saved_);
  EXPECT_EQ(word & (_EM_ZERODIVIDE | _EM_INVALID), 0u);
  EXPECT_EQ(word & _MCW_RC, static_cast<unsigned>(_RC_DOWN));
  EXPECT_NE(word & _EM_OVERFLOW, 0u);
}

}  // namespace
