#include "winter/WinterPsychro.h"
#include <gtest/gtest.h>
TEST(WinterPsychro, Smoke) { EXPECT_FLOAT_EQ(winter::SaturationPressure(70.0f), 0.73916f); }
