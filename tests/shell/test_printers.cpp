// The printer list file, the program's default printer and the printer dialog,
// with a printer list given by the test.
#include "TestSupport.h"

#include "platform/CodePage1253.h"
#include "platform/Printers.h"
#include "platform/Settings.h"
#include "shell/Printers.h"
#include "shell/StudyState.h"

#include <QComboBox>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>
#include <QtEndian>

namespace {

const QString kAlpha = QStringLiteral("Alpha");
// A Greek name makes the encoding matter: in the list file it takes one byte for each character in
// code page 1253, 11 in all, so 1013 blanks fill the rest of its 1024-byte field.
const QString kBeta = QStringLiteral("Εκτυπωτής Β");
const QString kGamma = QStringLiteral("Gamma");

// The printer list and Study live outside the fixture object, so they are set anew before every
// test and the list is cleared after it. googletest builds a new fixture object, and with it a new
// TestFolder, for each test.
class PrintersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStudyState();
        // The three port texts cover the cases of the colon search: text after the colon, no colon
        // at all, and a colon as the last character. The system default is the second entry, so
        // picking the default cannot be mistaken for picking the first.
        platform::SetTestPrinters({{kAlpha, QStringLiteral("ink,USB001:,15,45")},
                                   {kBeta, QStringLiteral("no colon here")},
                                   {kGamma, QStringLiteral("laser,LPT1:")}},
                                  kBeta);
        // Called for what it leaves in Study, the Windows family fields; the two strings are
        // dropped. It follows the reset so that the tests start with the values it sets.
        QString major, minor;
        GetOSVersion(major, minor);
    }
    void TearDown() override { platform::ClearTestPrinters(); }

    QByteArray ListFile() const { return ReadFileBytes(folder.file(kPrinterListFile)); }
    // The name of the program's default printer as the printouts read it.
    static QString DefaultName() { return PrinterNameOnly(GetDefaultPrinterName()); }

    TestFolder folder;
};

QByteArray Padded(const QByteArray& bytes, int width)
{
    // The last argument also cuts a text longer than the width, so the result has exactly that
    // many bytes: "ab" at width 4 gives "ab" and two blanks.
    return bytes.leftJustified(width, ' ', true);
}

TEST_F(PrintersTest, VersionFiveFamilyRebuildsTheListRecordByRecord)
{
    EXPECT_EQ(Study.WinFamilyNT, -1);
    EXPECT_EQ(Study.WinFamily9x, 0);
    ASSERT_TRUE(BuildPrinterList());

    const QByteArray file = ListFile();
    // The offsets below add up to one record: 2 bytes of number, 1024 of name, 512 of driver, 512
    // of ports, 4 of colon position and 116 zero bytes, 2170 in all. Three printers therefore take
    // 6510 bytes.
    ASSERT_EQ(file.size(), 3 * kPrinterRecordSize);
    struct Expected {
        QString name, ports, driver;
        // The position just after the first colon, counted from 1. In "ink,USB001:,15,45" the
        // colon is character 11, which gives 12; without a colon the value is 1. The driver text
        // is what stands before this position, so 11 characters or none.
        int32_t colon;
    };
    const Expected expected[] = {
        {kAlpha, QStringLiteral("ink,USB001:,15,45"), QStringLiteral("ink,USB001:"), 12},
        {kBeta, QStringLiteral("no colon here"), QString(), 1},
        {kGamma, QStringLiteral("laser,LPT1:"), QStringLiteral("laser,LPT1:"), 12},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QByteArray record = file.mid(i * kPrinterRecordSize, kPrinterRecordSize);
        // Records are numbered from 1, while the loop counts from 0.
        EXPECT_EQ(qFromLittleEndian<int16_t>(record.constData()), i + 1);
        EXPECT_EQ(record.mid(2, 1024), Padded(platform::ToCp1253(expected[i].name), 1024));
        EXPECT_EQ(record.mid(1026, 512), Padded(platform::ToCp1253(expected[i].driver), 512));
        // Unlike the name and the driver, the ports text is closed by a zero byte before the
        // blanks begin.
        EXPECT_EQ(record.mid(1538, 512),
                  Padded(platform::ToCp1253(expected[i].ports) + QByteArray(1, '\0'), 512));
        // Numbers are stored low byte first, whatever the byte order of the machine, and the colon
        // position starts at offset 2050 without alignment; qFromLittleEndian reads it from there
        // safely for both.
        EXPECT_EQ(qFromLittleEndian<int32_t>(record.constData() + 2050), expected[i].colon);
        EXPECT_EQ(record.mid(2054), QByteArray(116, '\0'));
    }
    // The last record written stays in hand.
    EXPECT_EQ(Study.PrinterRecord.PrinterNumber, 3);
    EXPECT_EQ(Study.PrinterRecord.PrinterName, kGamma);
}

TEST_F(PrintersTest, OverlongTextsAreCutToTheirFields)
{
    const QString longName(1500, u'N');
    // The colon is character 601, past the end of the 512-byte field. The position expected below
    // is still 602, because it is worked out on the whole text before the cut.
    const QString longPorts = QString(600, u'p') + QStringLiteral(":");
    const QByteArray record = EncodePrinterRecord(MakePrinterRecord(7, longName, longPorts));
    ASSERT_EQ(record.size(), kPrinterRecordSize);
    EXPECT_EQ(record.mid(2, 1024), QByteArray(1024, 'N'));
    // With the field full there is no room left for the closing zero byte, so a reader of the file
    // cannot count on finding one.
    EXPECT_EQ(record.mid(1538, 512), QByteArray(512, 'p'));
    EXPECT_EQ(qFromLittleEndian<int32_t>(record.constData() + 2050), 602);
}

TEST_F(PrintersTest, SwitchingAndRestoringTheProgramsDefaultPrinter)
{
    ASSERT_TRUE(BuildPrinterList());
    // Before any switch the program follows the system default.
    Study.SavedDefaultPrinter = DefaultName();
    EXPECT_EQ(Study.SavedDefaultPrinter, kBeta);

    // The search ignores blanks at both ends. Its result goes into Study.PrinterRecord, which is
    // where SetDefaultPrinterNT, having no arguments, finds the printer to switch to.
    ASSERT_TRUE(FindPrinterRecord(QStringLiteral("  Gamma ")));
    SetDefaultPrinterNT();
    // The setting joins name and ports with a comma: "Gamma" and "laser,LPT1:". DefaultName gives
    // back the name alone.
    EXPECT_EQ(GetDefaultPrinterName(), QStringLiteral("Gamma,laser,LPT1:"));
    EXPECT_EQ(DefaultName(), kGamma);
    // The switch stays inside the program; the default printer of the system is untouched.
    EXPECT_EQ(platform::SystemDefaultPrinterName(), kBeta);

    RestoreDefaultPrinter();
    EXPECT_EQ(DefaultName(), kBeta);
}

TEST_F(PrintersTest, RestorePutsBackAPrinterMissingFromTheList)
{
    ASSERT_TRUE(BuildPrinterList());
    platform::SetSettingValue(kDefaultPrinterSetting, QStringLiteral("Old Printer,drv,LPT9:"));
    // A printer no longer installed: the system default is the default.
    Study.SavedDefaultPrinter = DefaultName();
    // The saved name is already Beta here, not "Old Printer". Restoring from this name alone would
    // lose the user's setting, so the restore needs the setting text as it stood before the
    // switch.
    EXPECT_EQ(Study.SavedDefaultPrinter, kBeta);
    ASSERT_TRUE(FindPrinterRecord(kAlpha));
    SetDefaultPrinterNT();
    ASSERT_EQ(DefaultName(), kAlpha);

    // The setting the user had comes back as it was, and is the default
    // again once its printer is installed again.
    RestoreDefaultPrinter();
    EXPECT_EQ(platform::SettingValue(kDefaultPrinterSetting).toString(), QStringLiteral("Old Printer,drv,LPT9:"));
    EXPECT_EQ(DefaultName(), kBeta);
    // With the old printer in the list again, the restored setting wins over the system default,
    // which is now Alpha.
    platform::SetTestPrinters({{kAlpha, QStringLiteral("ink,USB001:")}, {QStringLiteral("Old Printer"), QStringLiteral("drv,LPT9:")}},
                              kAlpha);
    EXPECT_EQ(DefaultName(), QStringLiteral("Old Printer"));
}

TEST_F(PrintersTest, RestoreGivesBackTheSettingAsItWasBeforeTheSwitch)
{
    ASSERT_TRUE(BuildPrinterList());
    // What the setting held: nothing (the system default followed), or the
    // user's own printer.
    for (const QString& own : {QString(), QStringLiteral("Alpha,ink,USB001:")}) {
        SCOPED_TRACE(own.toStdString());
        if (own.isEmpty())
            platform::RemoveSetting(kDefaultPrinterSetting);
        else
            platform::SetSettingValue(kDefaultPrinterSetting, own);
        Study.SavedDefaultPrinter = DefaultName();

        // Printed without a switch: the restore leaves the setting alone.
        RestoreDefaultPrinter();
        // A removed setting reads as an empty string, so one comparison serves both rounds of the
        // loop.
        EXPECT_EQ(platform::SettingValue(kDefaultPrinterSetting).toString(), own);

        // Two switches, one restore.
        ASSERT_TRUE(FindPrinterRecord(kGamma));
        SetDefaultPrinterNT();
        ASSERT_TRUE(FindPrinterRecord(kBeta));
        // The second switch must not take Gamma, set by the first, for the user's own setting; the
        // single restore has to reach back past both.
        SetDefaultPrinterNT();
        ASSERT_EQ(DefaultName(), kBeta);
        RestoreDefaultPrinter();
        EXPECT_EQ(platform::SettingValue(kDefaultPrinterSetting).toString(), own);
        // A further restore has nothing left to undo and must not change the setting again.
        RestoreDefaultPrinter();
        EXPECT_EQ(platform::SettingValue(kDefaultPrinterSetting).toString(), own);
    }

    // Following the system default, the program follows it whatever it has
    // become since the switch.
    platform::RemoveSetting(kDefaultPrinterSetting);
    Study.SavedDefaultPrinter = DefaultName();
    ASSERT_TRUE(FindPrinterRecord(kAlpha));
    SetDefaultPrinterNT();
    RestoreDefaultPrinter();
    // Alpha, the printer switched to, is still installed. If the restore had left it in the
    // setting, DefaultName would give Alpha and not the new system default.
    platform::SetTestPrinters({{kAlpha, QStringLiteral("ink,USB001:,15,45")}, {kGamma, QStringLiteral("laser,LPT1:")}},
                              kGamma);
    EXPECT_EQ(DefaultName(), kGamma);
}

TEST_F(PrintersTest, FindPrinterRecordComparesTrimmedAndExact)
{
    ASSERT_TRUE(BuildPrinterList());
    // Letter case counts, so "alpha" matches none of the records and the search runs to the end of
    // the file.
    EXPECT_FALSE(FindPrinterRecord(QStringLiteral("alpha")));
    // Not found: the buffer holds the last record read.
    EXPECT_EQ(Study.PrinterRecord.PrinterName, kGamma);
    EXPECT_TRUE(FindPrinterRecord(kBeta + QStringLiteral("   ")));
    // The search stops at the match: the buffer holds record 2, not the last one.
    EXPECT_EQ(Study.PrinterRecord.PrinterNumber, 2);
    EXPECT_EQ(Study.PrinterRecord.DriverAndPort, QString());

    QFile::remove(folder.file(kPrinterListFile));
    EXPECT_FALSE(FindPrinterRecord(kAlpha));
    // Without a file no record is read, so the buffer keeps Beta from the search before.
    EXPECT_EQ(Study.PrinterRecord.PrinterNumber, 2);

    // A file of more records than a list can number is none of ours: refused
    // unread, though its first record holds the printer.
    ASSERT_TRUE(BuildPrinterList());
    {
        // The inner block closes the file before the search below opens it.
        QFile file(folder.file(kPrinterListFile));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(qint64(kMaxPrinterRecords + 1) * kPrinterRecordSize));
    }
    // Emptied first, so that a name found here afterwards could only come from a record read by
    // the refused search.
    Study.PrinterRecord = {};
    EXPECT_FALSE(FindPrinterRecord(kAlpha));
    EXPECT_EQ(Study.PrinterRecord.PrinterName, QString());
}

TEST_F(PrintersTest, FamiliesWithoutDefaultPrinterServicesChangeNothing)
{
    ASSERT_TRUE(BuildPrinterList());
    platform::SetSettingValue(kDefaultPrinterSetting, QStringLiteral("Alpha,ink,USB001:"));
    Study.WinFamily9x = 0;
    // With neither family field at -1 the default printer calls do nothing. The setting and the
    // record are both valid here, so the family values alone stop them.
    Study.WinFamilyNT = -2;
    Study.SavedDefaultPrinter = kGamma;
    EXPECT_EQ(GetDefaultPrinterName(), QString());
    ASSERT_TRUE(FindPrinterRecord(kGamma));
    SetDefaultPrinterNT();
    RestoreDefaultPrinter();
    EXPECT_EQ(platform::SettingValue(kDefaultPrinterSetting).toString(),
              QStringLiteral("Alpha,ink,USB001:"));
}

TEST_F(PrintersTest, FillPrinterComboSelectsTheDefaultPrinter)
{
    platform::SetSettingValue(kDefaultPrinterSetting, QStringLiteral("Gamma,laser,LPT1:"));
    QWidget window;
    auto* combo = new QComboBox(&window);
    // FillPrinterCombo is given the window and no combo, so the combo is made a child of that
    // window under this object name.
    combo->setObjectName(QStringLiteral("Cbo_Printers"));
    FillPrinterCombo(window);
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(1), kBeta);
    EXPECT_EQ(combo->currentText(), kGamma);
    EXPECT_EQ(Study.SelectedPrinter, kGamma);
    EXPECT_EQ(platform::CurrentPrinterName(), kGamma);

    // A setting naming a printer that is not installed: the system default.
    platform::SetSettingValue(kDefaultPrinterSetting, QStringLiteral("Gone,x,y:"));
    QWidget second;
    auto* secondCombo = new QComboBox(&second);
    secondCombo->setObjectName(QStringLiteral("Cbo_Printers"));
    FillPrinterCombo(second);
    EXPECT_EQ(secondCombo->currentText(), kBeta);
    EXPECT_EQ(Study.SelectedPrinter, kBeta);
    EXPECT_EQ(platform::CurrentPrinterName(), kBeta);

    // A default printer that is not installed at all: the current printer
    // stays and the earlier index is selected again.
    platform::SetTestPrinters(platform::InstalledPrinters(), QStringLiteral("Gone"));
    platform::SetCurrentPrinterName(kGamma);
    QWidget third;
    auto* thirdCombo = new QComboBox(&third);
    thirdCombo->setObjectName(QStringLiteral("Cbo_Printers"));
    FillPrinterCombo(third);
    EXPECT_EQ(Study.SelectedPrinter, QStringLiteral("Gone"));
    // This combo is new, so index 1 comes from the fill before it, where Beta was selected. It is
    // not the index of the current printer, Gamma, which is 2.
    EXPECT_EQ(thirdCombo->currentIndex(), 1);
    EXPECT_EQ(platform::CurrentPrinterName(), kGamma);
}

// The printer dialog as the print-setup service shows it.
class PrinterSetupTest : public PrintersTest {
protected:
    static QPrintDialog& AsPrintDialog(QDialog& dialog)
    {
        auto* print = qobject_cast<QPrintDialog*>(&dialog);
        EXPECT_NE(print, nullptr);
        return *print;
    }
};

TEST_F(PrinterSetupTest, CancelGivesTheCancelCode)
{
    // The script has to exist before ShowPrinterSetup is called, because that call does not return
    // until the dialog is closed.
    ModalScript script{[](QDialog& dialog) { dialog.reject(); }};
    // Filled beforehand to show that a cancelled dialog empties the text and does not just leave
    // it alone.
    QString chosen = QStringLiteral("left over");
    ShowPrinterSetup(nullptr, chosen);
    EXPECT_EQ(Study.ErrorCode, kPrinterDialogCancelled);
    EXPECT_EQ(chosen, QString());
    EXPECT_EQ(Study.PrinterChanged, 0);
}

TEST_F(PrinterSetupTest, AnotherPrinterBecomesCurrentWithTheSettings)
{
    ModalScript script{[](QDialog& dialog) {
        AsPrintDialog(dialog).printer()->setCopyCount(3);
        // The choice travels in a property of the dialog. Its letter case does not count here,
        // unlike in FindPrinterRecord: the caller gets "GAMMA" back as chosen, while the current
        // printer takes the installed spelling "Gamma".
        dialog.setProperty(platform::kPrintDialogPrinterProperty, QStringLiteral("GAMMA"));
        dialog.done(QDialog::Accepted);
    }};
    QString chosen;
    ShowPrinterSetup(nullptr, chosen);
    EXPECT_EQ(Study.ErrorCode, 0);
    // True is -1 in this field and false is 0.
    EXPECT_EQ(Study.PrinterChanged, -1);
    EXPECT_EQ(chosen, QStringLiteral("GAMMA"));
    EXPECT_EQ(platform::CurrentPrinterName(), kGamma);
    EXPECT_EQ(platform::CurrentPrinter().copyCount(), 3);
}

TEST_F(PrinterSetupTest, TheSamePrinterInOtherLettersIsNoChange)
{
    platform::SetCurrentPrinterName(kAlpha);
    ModalScript script{[](QDialog& dialog) {
        AsPrintDialog(dialog).printer()->setCopyCount(2);
        dialog.setProperty(platform::kPrintDialogPrinterProperty, QStringLiteral("ALPHA"));
        dialog.done(QDialog::Accepted);
    }};
    QString chosen;
    ShowPrinterSetup(nullptr, chosen);
    EXPECT_EQ(Study.PrinterChanged, 0);
    EXPECT_EQ(chosen, QString());
    EXPECT_EQ(platform::CurrentPrinterName(), kAlpha);
    // The copy count is taken over even though the printer counts as unchanged, so the settings
    // must not depend on PrinterChanged.
    EXPECT_EQ(platform::CurrentPrinter().copyCount(), 2);
}

} // namespace
