// A summer study window on the offscreen platform, with a temporary program
// folder, English separators, scripted message boxes and a recorded results
// window.
#pragma once

#include "SummerStudyFixture.h"
#include "StudyWindowFixture.h"
#include "summer/FrmPsyDat.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

class SummerWindowTest : public StudyWindowTest<FrmPsyDat> {
protected:
    void UseStudy() override { UseSummerWindowStudy(QStringLiteral("Μελέτη δοκιμής")); }
};
