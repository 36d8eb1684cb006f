// Shared set-up of the printout tests: the templates in the test's program
// folder, a study state of known values, the "PDF" printer, and the pictures
// of the printed pages in the build folder.
#pragma once

#include "ResultsFixture.h"
#include "platform/FileDialogs.h"
#include "platform/Printers.h"
#include "platform/Sheet.h"
#include "shell/LoadUnits.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>

// Copies the templates of the source tree into `folder`.
inline void CopyTemplates(const QString& folder)
{
    const QDir source(QStringLiteral(VANTORA_SOURCE_DIR "/data/templates"));
    for (const QString& name : source.entryList({QStringLiteral("*.json")}, QDir::Files))
        QFile::copy(source.filePath(name), folder + QChar('/') + name);
}

// The folder of the printed pages' pictures, beside the test program in the
// build folder.
inline QString PrintoutPicturesFolder() { return PicturesFolder(QStringLiteral("printouts")); }

// Saves the page of `sheet` as a picture of the build folder.
inline void SavePagePicture(const platform::Sheet& sheet, const QString& name)
{
    EXPECT_TRUE(sheet.PageImage(110).save(PrintoutPicturesFolder() + QChar('/') + name + QStringLiteral(".png")))
        << name.toStdString();
}

// A modal step that answers the Save As dialog with `path`.
inline ModalScript::Step SaveAs(const QString& path)
{
    return [path](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        ASSERT_NE(files, nullptr) << dialog.objectName().toStdString();
        // The name box of the dialog, as a user types into it.
        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(path);
        QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
    };
}

// A summer study of known values in load unit `unit` (1 W, 2 kcal/h, 3 kW,
// 4 RT, 5 Btu/h with °C, 6 Btu/h with °F): metric values for the metric
// units, English ones for unit 6.
inline void KnownSummerStudy(int16_t unit)
{
    StudyState& s = Study;
    s.IsSummer = 1;
    s.IsWinter = 0;
    SetLoadUnits(unit, nullptr);
    const bool english = unit == 6;
    s.StudyTitle = QStringLiteral("  Κτίριο Γραφείων, Αθήνα  ");
    s.DesignerName = QStringLiteral("  Ι. Παπαδόπουλος ");
    s.FileName = QStringLiteral("/srv/AIRFiles/Μελέτη.AIR");
    s.KindMixing = 1;
    s.FreshAirKind = QStringLiteral("C");
    s.OutDB = english ? 95.0f : 35.0f;
    s.OutWB = english ? 75.0f : 24.0f;
    s.OutRH = 40.5f;
    s.RoomDB = english ? 78.0f : 25.0f;
    s.RoomWB = english ? 65.0f : 18.5f;
    s.RoomRH = 52.6f;
    s.SensLoad = english ? 100000.0f : 10000.0f;
    s.LatLoad = english ? 20000.0f : 2000.0f;
    s.FreshAirGiven = english ? 1000.0f : 1700.0f;
    s.FreshAirFlow = s.FreshAirGiven;
    s.FreshAirSensLoad = english ? 18000.0f : 3000.0f;
    s.FreshAirLatLoad = english ? 9000.0f : 1500.0f;
    s.MixDB = english ? 80.9f : 27.1f;
    s.MixWB = english ? 68.4f : 20.2f;
    s.MixH = english ? 32.55f : 13.7f;
    s.CoilDB = english ? 55.8f : 13.2f;
    s.CoilWB = english ? 54.7f : 12.6f;
    s.CoilH = english ? 23.1f : 8.5f;
    s.SupplyDB = s.CoilDB;
    s.SupplyWB = s.CoilWB;
    s.SupplyH = s.CoilH;
    s.SupplyFlow = english ? 4500.0f : 3500.0f;
    s.CoilLoad = english ? 150000.0f : 20000.0f;
}

// A winter study of known values, metric in load unit `unit`, or English.
inline void KnownWinterStudy(int16_t unit)
{
    KnownSummerStudy(unit);
    StudyState& s = Study;
    s.IsSummer = 0;
    s.IsWinter = 1;
    const bool english = unit == 6;
    s.FileName = QStringLiteral("/srv/AIRFiles/Μελέτη.WIR");
    s.OutDB = english ? 28.4f : -2.0f;
    s.OutWB = english ? 26.6f : -3.0f;
    s.MixDB = english ? 60.8f : 16.0f;
    s.MixWB = english ? 50.0f : 10.0f;
    s.MixH = english ? 20.3f : 7.0f;
    s.CoilDB = english ? 95.0f : 35.0f;
    s.CoilWB = english ? 62.6f : 17.0f;
    s.CoilH = english ? 28.2f : 11.4f;
    s.SupplyDB = english ? 89.6f : 32.0f;
    s.SupplyWB = english ? 64.4f : 18.0f;
    s.SupplyH = s.CoilH;
    s.SummerAirFlow = english ? 2000.0f : 3400.0f;
    // The humidifier water: kg/h in the results file, lb/h shown in English.
    s.HumidifierWaterKg = s.HighRHResults[26] = 12.5f;
    s.HumidifierWater = english ? static_cast<float>(12.5 * 2.2046) : 12.5f;
}

class PrintoutTest : public ResultsTest {
protected:
    void SetUp() override
    {
        ResultsTest::SetUp();
        CopyTemplates(folder.path());
        platform::SetTestPrinters({{QStringLiteral("Office"), QStringLiteral("CUPS,Office:")},
                                   {platform::kPdfPrinterName, QStringLiteral("PDF,FILE:")}},
                                  platform::kPdfPrinterName);
    }
    void TearDown() override
    {
        platform::ClearTestPrinters();
        ResultsTest::TearDown();
    }
};
