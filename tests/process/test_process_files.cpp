// The process window's files and printout: saving, a new study and opening
// again in both unit systems and with both kinds of loads, damaged files, the
// cells of the printout, printing on the PDF printer and the workbook.
#include "ProcessWindowFixture.h"
#include "PrintDialogSupport.h"

#include "platform/CodePage1253.h"
#include "platform/Printers.h"
#include "platform/Sheet.h"
#include "process/ProcessFile.h"
#include "process/ProcessPrint.h"
#include "shell/Files.h"
#include "shell/SheetPrinting.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>

using namespace process;

namespace {

const QString kMarker = QStringLiteral("ΘΑ ΥΠΟΛΟΓΙΣΘΕΙ");

// Copies the templates of the source tree into the program folder.
void CopyTemplates(const QString& folder)
{
    const QDir source(QStringLiteral(VANTORA_SOURCE_DIR "/data/templates"));
    for (const QString& name : source.entryList({QStringLiteral("*.json")}, QDir::Files))
        QFile::copy(source.filePath(name), folder + QChar('/') + name);
}

QString Item(const QByteArray& file, int number) { return QString::fromLatin1(file.split('\n').value(number - 1).trimmed()); }

} // namespace

class ProcessFilesTest : public ProcessWindowTest {
protected:
    void SetTitle(const QString& title)
    {
        QTest::mouseClick(w->LblThema, Qt::LeftButton);
        w->TxtThema->clear();
        w->TxtThema->insert(title);
        QTest::keyClick(w->TxtThema, Qt::Key_Return);
    }

    QString Psy(const char* name) const { return folder.file(QStringLiteral("PSFiles/") + QString::fromLatin1(name)); }
};

TEST_F(ProcessFilesTest, MetricProcessWithWattsAndKilojoulesSavedAndOpenedAgain)
{
    TypeMetricProcess();
    SetTitle(QStringLiteral("Αίθουσα Α"));
    w->CmdCalc->click();
    const QString hin = w->TxtHin->text(), sensKcal = w->TxtSens->text();
    const QStringList calculated = BoxTexts();
    w->CmdWatts->click();
    const QString sensWatts = w->TxtSens->text();
    w->CmdCH1->click();   // enthalpies in kJ/kg
    ASSERT_EQ(w->LblUNHin->text(), QStringLiteral("KJ/Kg"));

    fileAnswers = {Psy("room")};
    w->CmdSave->click();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].folder, folder.path() + QStringLiteral("/PSFiles/"));
    EXPECT_EQ(dialogs[0].filter, QStringLiteral("Psychrometrics Files (*.psy)"));
    const QByteArray file = ReadFileBytes(Psy("room.psy"));
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(Item(file, 1), QStringLiteral("-1"));
    EXPECT_EQ(Item(file, 2), QStringLiteral("\"Metric\""));
    EXPECT_EQ(Item(file, 3) + Item(file, 4) + Item(file, 5), QStringLiteral("0-10"));
    EXPECT_EQ(Item(file, 6), QStringLiteral("\"Summer\""));
    // The enthalpy is kept in kcal/kg, the loads in watts as shown.
    EXPECT_NEAR(Item(file, 12).toDouble(), hin.toDouble(), 0.006);
    EXPECT_EQ(Item(file, 18).toDouble(), ParseNumber(RemoveThousandsSeparators(sensWatts)));
    EXPECT_EQ(Item(file, 21) + Item(file, 22), QStringLiteral("0-1"));

    Answer({MsgAnswer::Yes});
    w->CmdNew->click();
    for (const QString& text : BoxTexts()) ASSERT_TRUE(text.isEmpty());

    fileAnswers = {Psy("room.psy")};
    w->CmdOpen->click();
    EXPECT_FALSE(dialogs.back().save);
    EXPECT_EQ(w->TxtTDBin->text(), QStringLiteral("26.70"));
    EXPECT_EQ(w->TxtTWBin->text(), calculated[2]);
    EXPECT_EQ(w->TxtRHin->text(), calculated[3]);
    EXPECT_EQ(w->TxtWin->text(), calculated[4]);
    EXPECT_EQ(w->TxtHin->text(), hin);
    EXPECT_EQ(w->LblUNHin->text(), QStringLiteral("Kcal/Kg"));
    EXPECT_EQ(w->TxtRHout->text(), QStringLiteral("90.00"));
    EXPECT_EQ(w->LblUNsens->text(), QStringLiteral("Watts"));
    EXPECT_EQ(ParseNumber(RemoveThousandsSeparators(w->TxtSens->text())),
              ParseNumber(RemoveThousandsSeparators(sensWatts)));
    EXPECT_EQ(w->TxtThema->text(), QStringLiteral("Αίθουσα Α"));
    // The wet bulb was given for the initial state, the relative humidity for
    // the final one.
    EXPECT_TRUE(FrmPS::HasBackground(w->TxtRHin, FrmPS::kYellow));
    EXPECT_FALSE(FrmPS::HasBackground(w->TxtTWBin, FrmPS::kYellow));
    EXPECT_FALSE(FrmPS::HasBackground(w->TxtRHout, FrmPS::kYellow));
    EXPECT_EQ(ProcessState().InHumidityMode, kReadFromFile);
    // The loads in every unit follow from the watts read.
    EXPECT_NEAR(ProcessState().SensKcal, ParseNumber(RemoveThousandsSeparators(sensKcal)), 0.1);
    w->CmdKcalH->click();
    EXPECT_EQ(w->TxtSens->text(), FormatNumber(ProcessState().SensKcal, QStringLiteral("#,##0.0")));

    // An opened process is calculated again once an input changes.
    Type(w->TxtFlowRate, QStringLiteral("6800"));
    w->CmdCalc->click();
    EXPECT_NEAR(ParseNumber(RemoveThousandsSeparators(w->TxtSens->text())),
                2 * ParseNumber(RemoveThousandsSeparators(sensKcal)), 0.05);
}

TEST_F(ProcessFilesTest, EnglishHeatingProcessKeepsItsNegativeLoads)
{
    w->OptEnglish->click();
    Type(w->TxtFlowRate, QStringLiteral("1000"));
    Type(w->TxtTDBin, QStringLiteral("55"));
    Type(w->TxtTDBout, QStringLiteral("80"));
    w->CmdWBin->click();
    Type(w->TxtTWBin, QStringLiteral("50"));
    w->CmdWBout->click();
    Type(w->TxtTWBout, QStringLiteral("67"));
    SetTitle(QStringLiteral("Heating"));
    w->CmdCalc->click();
    ProcessState().LoadInWatt = -1;   // a metric choice made earlier is not kept for English
    const QStringList shown = BoxTexts();

    fileAnswers = {Psy("heat.PSY")};
    w->CmdSave->click();
    const QByteArray file = ReadFileBytes(Psy("heat.PSY"));
    EXPECT_EQ(Item(file, 1) + Item(file, 2), QStringLiteral("0\"English\""));
    EXPECT_EQ(Item(file, 3) + Item(file, 4) + Item(file, 5), QStringLiteral("000"));
    EXPECT_EQ(Item(file, 6), QStringLiteral("\"Winter\""));
    EXPECT_EQ(Item(file, 18), QStringLiteral("-27000"));
    EXPECT_EQ(Item(file, 19), QStringLiteral("-22227.04"));
    EXPECT_EQ(ProcessState().LoadInWatt, 0);

    // The same file with a decimal comma on the desktop.
    UseGreekSeparators();
    fileAnswers = {Psy("heat.PSY")};
    w->CmdOpen->click();
    EXPECT_TRUE(w->OptEnglish->isChecked());
    EXPECT_EQ(w->TxtSens->text(), QStringLiteral("27.000,00"));
    EXPECT_EQ(w->TxtLat->text(), QStringLiteral("22.227,04"));
    EXPECT_TRUE(FrmPS::HasBackground(w->TxtSens, FrmPS::kNegativeLoad));
    EXPECT_TRUE(FrmPS::HasBackground(w->TxtLat, FrmPS::kNegativeLoad));
    EXPECT_EQ(w->LblUNsens->text(), QStringLiteral("Btu/h"));
    const ProcessWindowState& s = ProcessState();
    EXPECT_FLOAT_EQ(s.SensBtu, 27000.0f);
    EXPECT_NEAR(s.MetricValues[kSens], -27000.0 / 3.970929956, 0.01);
    EXPECT_NEAR(s.MetricValues[kDBin], (55 - 32) * 5.0 / 9.0, 1e-4);
    w->OptMetric->click();
    w->OptEnglish->click();
    const QStringList back = BoxTexts();
    EXPECT_EQ(back[11], QStringLiteral("27.000,0"));
    // The dry bulbs went through °C with one decimal.
    EXPECT_NEAR(ParseNumber(back[1]), 55.0, 0.09);
    EXPECT_NEAR(ParseNumber(back[6]), 80.0, 0.09);
    EXPECT_EQ(shown[1], QStringLiteral("55.00"));
}

TEST_F(ProcessFilesTest, SaveChecksAndFailures)
{
    // No title: the title box opens for typing.
    TypeMetricProcess();
    w->CmdCalc->click();
    Answer({MsgAnswer::OK});
    w->CmdSave->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("Θέμα της Μελέτης")));
    EXPECT_TRUE(w->TxtThema->isVisible());
    SetTitle(QStringLiteral("   "));
    Answer({MsgAnswer::OK});
    w->CmdSave->click();
    EXPECT_EQ(boxes.shown.size(), 1u);
    SetTitle(QStringLiteral("Α"));

    // A changed input: the computed humidities are gone, then the results.
    Type(w->TxtFlowRate, QStringLiteral("3500"));
    Answer({MsgAnswer::OK});
    w->CmdSave->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("ΔΕΝ θα Δημιουργηθεί Αρχείο")));
    Type(w->TxtRHin, QString());
    w->CmdWBout->click();
    Type(w->TxtTWBout, QStringLiteral("12"));
    Answer({MsgAnswer::OK});
    w->CmdSave->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(dialogs.empty());
    w->CmdCalc->click();

    // A folder that does not exist: reported, nothing left behind.
    fileAnswers = {folder.file(QStringLiteral("missing/a.psy"))};
    Answer({MsgAnswer::OK});
    w->CmdSave->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("ΔΕΝ μπόρεσε να γραφτεί")));

    // An existing file is replaced only when the question is answered Yes.
    WriteFileBytes(Psy("old.psy"), "old");
    fileAnswers = {Psy("old.psy")};
    Answer({MsgAnswer::No});
    w->CmdSave->click();
    EXPECT_EQ(ReadFileBytes(Psy("old.psy")), QByteArray("old"));
    fileAnswers = {Psy("old.psy")};
    Answer({MsgAnswer::Yes});
    w->CmdSave->click();
    EXPECT_TRUE(ReadFileBytes(Psy("old.psy")).startsWith("-1\r\n\"Metric\""));
    // The dialog offers the name of its last use.
    EXPECT_EQ(dialogs.back().preset, QStringLiteral("old.psy"));
    // A cancelled dialog writes nothing.
    fileAnswers = {QString()};
    w->CmdSave->click();
    EXPECT_TRUE(ProcessState().ProcessFilePath.isEmpty());
}

TEST_F(ProcessFilesTest, DamagedFilesAreRefusedAndTheOlderLayoutOpens)
{
    TypeMetricProcess();
    SetTitle(QStringLiteral("Α"));
    w->CmdCalc->click();
    fileAnswers = {Psy("a.psy")};
    w->CmdSave->click();
    const QByteArray good = ReadFileBytes(Psy("a.psy"));
    const QStringList shown = BoxTexts();

    // A wet bulb above its dry bulb is no process some air can go through.
    QList<QByteArray> items = good.split('\n');
    items[8] = "30\r";
    const QByteArray impossible = items.join('\n');
    for (const QByteArray& bad : {QByteArray("garbage"), good.left(good.size() / 2), QByteArray(), impossible}) {
        WriteFileBytes(Psy("bad.psy"), bad);
        fileAnswers = {Psy("bad.psy")};
        Answer({MsgAnswer::OK});
        w->CmdOpen->click();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("ΔΕΝ έγινε Ανάκληση")));
        EXPECT_EQ(BoxTexts(), shown);
    }
    fileAnswers = {Psy("none.psy")};
    Answer({MsgAnswer::OK});
    w->CmdOpen->click();
    EXPECT_EQ(boxes.shown.size(), 1u);

    // 20 items: both states by their relative humidity.
    QByteArray older = good;
    older.chop(QByteArray("0\r\n-1\r\n").size());
    WriteFileBytes(Psy("older.psy"), older);
    fileAnswers = {Psy("older.psy")};
    w->CmdOpen->click();
    EXPECT_TRUE(FrmPS::HasBackground(w->TxtTWBin, FrmPS::kYellow));
    EXPECT_TRUE(FrmPS::HasBackground(w->TxtTWBout, FrmPS::kYellow));
    EXPECT_EQ(ProcessState().InRHEntered, -1);
    EXPECT_EQ(BoxTexts().mid(0, 11), shown.mid(0, 11));

    // 21 items, the second flag missing: the same, both flags -1.
    fileAnswers = {Psy("a.psy")};
    w->CmdOpen->click();
    ASSERT_EQ(ProcessState().InRHEntered, 0);
    QByteArray twentyOne = good;
    twentyOne.chop(QByteArray("-1\r\n").size());
    WriteFileBytes(Psy("21.psy"), twentyOne);
    fileAnswers = {Psy("21.psy")};
    Answer({});
    w->CmdOpen->click();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(ProcessState().InRHEntered, -1);
    EXPECT_EQ(ProcessState().OutRHEntered, -1);
    EXPECT_TRUE(FrmPS::HasBackground(w->TxtTWBin, FrmPS::kYellow));
    EXPECT_TRUE(FrmPS::HasBackground(w->TxtTWBout, FrmPS::kYellow));
    EXPECT_EQ(BoxTexts().mid(0, 11), shown.mid(0, 11));
}

TEST_F(ProcessFilesTest, TheTitleBoxTakesNoDoubleQuoteSoTheSaveNeverFailsOnIt)
{
    TypeMetricProcess();
    w->CmdCalc->click();
    QTest::mouseClick(w->LblThema, Qt::LeftButton);
    w->TxtThema->clear();
    QTest::keyClicks(w->TxtThema, QStringLiteral("Room \"A\""));
    EXPECT_EQ(w->TxtThema->text(), QStringLiteral("Room A"));
    // Pasted text loses its quotes too.
    QApplication::clipboard()->setText(QStringLiteral(" \"2\""));
    w->TxtThema->end(false);
    QTest::keySequence(w->TxtThema, QKeySequence::Paste);
    EXPECT_EQ(w->TxtThema->text(), QStringLiteral("Room A 2"));
    QTest::keyClick(w->TxtThema, Qt::Key_Return);

    fileAnswers = {Psy("quote.psy")};
    Answer({});
    w->CmdSave->click();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(Item(ReadFileBytes(Psy("quote.psy")), 20), QStringLiteral("\"Room A 2\""));
}

// The process file is in code page 1253: a letter it has no place for would
// be saved as "?". Such letters are refused as they are typed, and dropped
// from a paste, as the double quote is.
TEST_F(ProcessFilesTest, TheTitleBoxTakesOnlyLettersTheCodePageHolds)
{
    TypeMetricProcess();
    w->CmdCalc->click();
    QTest::mouseClick(w->LblThema, Qt::LeftButton);
    w->TxtThema->clear();
    TypeText(w->TxtThema, QStringLiteral("Αίθουσα Łódź €5 😀"));
    EXPECT_EQ(w->TxtThema->text(), QStringLiteral("Αίθουσα d €5 "));
    QApplication::clipboard()->setText(QStringLiteral(" Ångström 😀 ☃ Ώρα"));
    w->TxtThema->end(false);
    QTest::keySequence(w->TxtThema, QKeySequence::Paste);
    EXPECT_EQ(w->TxtThema->text(), QStringLiteral("Αίθουσα d €5  ngstrm   Ώρα"));
    EXPECT_EQ(w->TxtThema->cursorPosition(), w->TxtThema->text().size());
    QTest::keyClick(w->TxtThema, Qt::Key_Return);

    fileAnswers = {Psy("letters.psy")};
    Answer({});
    w->CmdSave->click();
    EXPECT_TRUE(boxes.shown.empty());
    const QByteArray saved = ReadFileBytes(Psy("letters.psy"));
    EXPECT_FALSE(saved.contains('?'));
    EXPECT_EQ(saved.split('\n').value(19).trimmed(),
              "\"" + platform::ToCp1253(QStringLiteral("Αίθουσα d €5  ngstrm   Ώρα")) + "\"");
}

TEST_F(ProcessFilesTest, TheProgramsOwnFileDialogs)
{
    TypeMetricProcess();
    SetTitle(QStringLiteral("Α"));
    w->CmdCalc->click();
    FrmPS::SetFileDialog({});
    auto typeName = [](const QString& path) {
        return [path](QDialog& d) {
            auto* files = qobject_cast<QFileDialog*>(&d);
            ASSERT_NE(files, nullptr);
            EXPECT_EQ(files->directory().absolutePath(), QFileInfo(path).absolutePath());
            files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QFileInfo(path).fileName());
            QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
        };
    };
    {
        ModalScript modal{typeName(Psy("own.psy"))};
        w->CmdSave->click();
    }
    ASSERT_TRUE(QFileInfo::exists(Psy("own.psy")));
    Answer({MsgAnswer::Yes});
    w->CmdNew->click();
    {
        ModalScript modal{typeName(Psy("own.psy"))};
        w->CmdOpen->click();
        EXPECT_EQ(modal.shown, std::vector<QString>{QStringLiteral("CommonDialog1")});
    }
    EXPECT_EQ(w->TxtTDBin->text(), QStringLiteral("26.70"));
}

TEST(ProcessPrintout, CellsOfTheEnglishWorkedProcess)
{
    ProcessPrintout p;
    p.MetricFlag = 0;
    const float v[] = {0, 1000, 80, 67, 51.01f, 78.05f, 31.43f, 55, 50, 70.78f, 45.37f, 20.23f, 27000, 22227.04f};
    std::copy(std::begin(v), std::end(v), p.Values.begin());
    p.Designer = QStringLiteral("Ι. Παπαδόπουλος");
    p.Title = QStringLiteral("Αίθουσα");
    QMap<QString, ProcessCell> cells;
    for (const ProcessCell& c : ProcessCellMap(p)) cells[c.at] = c;
    EXPECT_EQ(cells["A2"].value.toString(), p.Designer);
    EXPECT_EQ(cells["A5"].value.toString(), p.Title);
    EXPECT_EQ(cells["A9"].value.toString(), QStringLiteral("Ψυχρομετρικοί Υπολογισμοί Καλοκαιριού"));
    EXPECT_EQ(cells["B12"].value.toDouble(), 1000.0);
    EXPECT_EQ(cells["C12"].value.toString(), QStringLiteral(" [CFM]"));
    EXPECT_EQ(cells["C16"].value.toString(), QStringLiteral(" [°F]"));
    EXPECT_EQ(cells["B17"].value.toDouble(), double(51.01f));
    EXPECT_EQ(cells["C18"].value.toString(), QStringLiteral(" [Grains/Lib]"));
    EXPECT_EQ(cells["C26"].value.toString(), QStringLiteral(" [Btu/Lib]"));
    EXPECT_EQ(cells["B30"].value.toDouble(), 27000.0 + double(22227.04f));
    EXPECT_EQ(cells["B30"].format, QStringLiteral("#,##0"));
    EXPECT_EQ(cells["C30"].value.toString(), QStringLiteral(" [Btu/h]"));

    // Equal dry bulbs: summer; a warmed air: winter.
    EXPECT_EQ(ProcessHeading(20, 20), QStringLiteral("Ψυχρομετρικοί Υπολογισμοί Καλοκαιριού"));
    EXPECT_EQ(ProcessHeading(20, 20.1f), QStringLiteral("Ψυχρομετρικοί Υπολογισμοί Χειμώνα"));
}

TEST(ProcessPrintout, MetricLoadUnitsAndEnthalpyInKilojoules)
{
    struct Case { const char* what; int16_t kcal, watt, kw; QString caption, format; double sens; };
    const Case cases[] = {
        {"kcal/h after a calculation", -1, 0, 0, QString(), QStringLiteral("#,##0"), -1000},
        {"kcal/h as the window starts", 1, 0, 0, QString(), QStringLiteral("#,##0"), -1000},
        {"watts", 0, -1, 0, QStringLiteral(" [Watts]"), QStringLiteral("#,##0"), -1163},
        {"kilowatts", 0, 0, -1, QStringLiteral(" [Kw]"), QStringLiteral("#,##0.00"), -1.163},
        {"no unit", 0, 0, 0, QString(), QString(), 0},
    };
    for (const Case& c : cases) {
        ProcessPrintout p;
        p.MetricFlag = -1;
        p.Values[kSens] = -1000;   // a heating process
        p.Values[kLat] = 500;
        p.LoadInKcal = c.kcal;
        p.LoadInWatt = c.watt;
        p.LoadInKW = c.kw;
        p.Sens = {1000, 1163, 1.163f, 3970.93f};
        p.Lat = {500, 581.5f, 0.5815f, 1985.46f};
        p.InitialEnthalpyKJ = true;
        p.InitialEnthalpyText = QStringLiteral("69.75");
        QMap<QString, ProcessCell> cells;
        for (const ProcessCell& cell : ProcessCellMap(p)) cells[cell.at] = cell;
        EXPECT_EQ(cells.value("C28").value.toString(), c.caption) << c.what;
        EXPECT_EQ(cells["B28"].format, c.format) << c.what;
        EXPECT_NEAR(cells["B28"].value.toDouble(), c.sens, 1e-3) << c.what;
        EXPECT_EQ(cells["B19"].value.toString(), QStringLiteral("69.75")) << c.what;
        EXPECT_EQ(cells["C19"].value.toString(), QStringLiteral(" [KJ/Kg]")) << c.what;
        EXPECT_EQ(cells["C26"].value.toString(), QStringLiteral(" [Kcal/Kg]")) << c.what;
        EXPECT_FALSE(cells.contains("C12")) << c.what;   // the template's metric caption stays
    }
}

TEST_F(ProcessFilesTest, PrintToThePdfPrinterAndSaveAWorkbook)
{
    CopyTemplates(folder.path());
    platform::SetTestPrinters({}, platform::kPdfPrinterName);
    Study.StudyTitle = QStringLiteral("Μελέτη του κτιρίου");
    TypeEnglishWorkedProcess();

    // Nothing to print before a calculation.
    Answer({MsgAnswer::OK});
    w->CmdPrint->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    w->CmdCalc->click();

    // The printer dialog asks for the PDF file, once, proposing a name of the
    // process (not the study's title the printout carries in place of the
    // placeholder).
    const QString pdf = folder.file(QStringLiteral("process.pdf"));
    {
        QString proposed;
        ModalScript modal{PdfPrinterWrites(pdf, &proposed)};
        w->CmdPrint->click();
        EXPECT_TRUE(modal.steps.empty());
        EXPECT_EQ(proposed, folder.file(QStringLiteral("PSFiles/Ψυχρομετρική Μεταβολή.pdf")));
    }
    EXPECT_TRUE(ReadFileBytes(pdf).startsWith("%PDF"));
    EXPECT_TRUE(w->LblWait->isHidden());
    {
        // The preview, too, is made for the printer of the printer dialog;
        // a cancelled dialog shows none.
        ModalScript modal{[](QDialog& d) { d.reject(); }};
        w->CmdPreview->click();
        EXPECT_TRUE(modal.steps.empty());
        modal.steps = {[](QDialog& d) { d.done(QDialog::Accepted); },
                       [](QDialog& d) { EXPECT_EQ(d.objectName(), QStringLiteral("SheetPreview")); }};
        w->CmdPreview->click();
        EXPECT_TRUE(modal.steps.empty());
    }

    // The cells of the page: the process as the window shows it.
    platform::Sheet sheet;
    ASSERT_TRUE(w->FillSheet(sheet));
    EXPECT_EQ(sheet.Cell("A5").toString(), QStringLiteral("Μελέτη του κτιρίου"));
    EXPECT_EQ(sheet.Cell("A9").toString(), QStringLiteral("Ψυχρομετρικοί Υπολογισμοί Καλοκαιριού"));
    EXPECT_EQ(sheet.DisplayText(12, 2), QStringLiteral("1,000.0"));
    EXPECT_EQ(sheet.DisplayText(17, 2), QStringLiteral("51.01"));
    EXPECT_EQ(sheet.DisplayText(18, 2), QStringLiteral("78.05"));
    EXPECT_EQ(sheet.DisplayText(19, 2), QStringLiteral("31.43"));
    EXPECT_EQ(sheet.DisplayText(26, 2), QStringLiteral("20.23"));
    EXPECT_EQ(sheet.DisplayText(28, 2), QStringLiteral("27,000"));
    EXPECT_EQ(sheet.DisplayText(29, 2), QStringLiteral("22,227"));
    EXPECT_EQ(sheet.DisplayText(30, 2), QStringLiteral("49,227"));
    EXPECT_EQ(sheet.Cell("C30").toString(), QStringLiteral(" [Btu/h]"));
    EXPECT_TRUE(sheet.PageImage(110).save(PicturesFolder(QStringLiteral("printouts")) + QStringLiteral("/PS_i.png")));

    // Without a designer list the designer button does nothing.
    {
        ModalScript none;
        w->Cmd_Client->click();
        EXPECT_TRUE(none.shown.empty());
    }

    // The workbook: the template's name is refused, any other is written.
    SetTitle(QStringLiteral("Αίθουσα"));
    fileAnswers = {folder.file(QStringLiteral("PSFiles/XLFiles/ps_I.xlsx"))};
    Answer({MsgAnswer::OK});
    w->CmdXL->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("ΔΕΝ είναι έγκυρο")));
    EXPECT_EQ(dialogs.back().folder, folder.path() + QStringLiteral("/PSFiles/XLFiles/"));

    const QString book = folder.file(QStringLiteral("PSFiles/XLFiles/room"));
    fileAnswers = {book};
    w->CmdXL->click();
    EXPECT_TRUE(ReadFileBytes(book + QStringLiteral(".xlsx")).startsWith("PK"));
    EXPECT_EQ(ProcessState().WorkbookPath, book + QStringLiteral(".xlsx"));
    // The study's title is left alone.
    EXPECT_EQ(Study.StudyTitle, QStringLiteral("Μελέτη του κτιρίου"));
    platform::ClearTestPrinters();
}

// The "PDF" printer proposes a name of the process itself: beside its file,
// under the file's name; for a process not saved, in PSFiles/ under its own
// title. Never the name of another printout: not the study's results printout
// made just before, nor the process's workbook. What is proposed is written.
TEST_F(ProcessFilesTest, ThePdfPrinterProposesTheProcessesOwnName)
{
    CopyTemplates(folder.path());
    platform::SetTestPrinters({}, platform::kPdfPrinterName);
    QDir(folder.path()).mkpath(QStringLiteral("AIRFiles"));
    Study.FileName = folder.file(QStringLiteral("AIRFiles/Kalokairi 1.AIR"));
    Study.StudyTitle = QStringLiteral("Kalokairi 1");
    const QString results = ProposedPdfPath(PrintoutDocumentName(Study.FileName, Study.StudyTitle));
    ASSERT_EQ(QFileInfo(results).fileName(), QStringLiteral("Kalokairi 1.pdf"));

    // A file printed to again is replaced after the question.
    const auto printed = [&](bool again = false) {
        if (again)
            Answer({MsgAnswer::Yes});
        const size_t asked = boxes.shown.size();
        QString proposed;
        ModalScript modal{PdfPrinterWrites({}, &proposed)};
        w->CmdPrint->click();
        EXPECT_TRUE(modal.steps.empty());
        EXPECT_EQ(boxes.shown.size(), asked + (again ? 1 : 0));
        EXPECT_TRUE(ReadFileBytes(proposed).startsWith("%PDF")) << proposed.toStdString();
        EXPECT_NE(proposed, results);
        return proposed;
    };
    TypeEnglishWorkedProcess();
    w->CmdCalc->click();
    EXPECT_EQ(printed(), folder.file(QStringLiteral("PSFiles/Ψυχρομετρική Μεταβολή.pdf")));
    SetTitle(QStringLiteral("Αίθουσα Α"));
    EXPECT_EQ(printed(), folder.file(QStringLiteral("PSFiles/Αίθουσα Α.pdf")));

    // Saved in a folder of its own: beside the file, under its name; a
    // workbook or a cancelled save dialog changes nothing of it.
    QDir(folder.path()).mkpath(QStringLiteral("Work"));
    fileAnswers = {folder.file(QStringLiteral("Work/aithousa"))};
    w->CmdSave->click();
    ASSERT_TRUE(QFile::exists(folder.file(QStringLiteral("Work/aithousa.psy"))));
    EXPECT_EQ(printed(), folder.file(QStringLiteral("Work/aithousa.pdf")));
    fileAnswers = {folder.file(QStringLiteral("PSFiles/XLFiles/room"))};
    w->CmdXL->click();
    ASSERT_TRUE(QFile::exists(folder.file(QStringLiteral("PSFiles/XLFiles/room.xlsx"))));
    fileAnswers = {QString()};
    w->CmdSave->click();
    EXPECT_EQ(printed(true), folder.file(QStringLiteral("Work/aithousa.pdf")));

    // A new process is not saved; one opened is its file's.
    Answer({MsgAnswer::Yes});
    w->CmdNew->click();
    TypeEnglishWorkedProcess();
    w->CmdCalc->click();
    EXPECT_EQ(printed(true), folder.file(QStringLiteral("PSFiles/Αίθουσα Α.pdf")));
    QDir(folder.path()).mkpath(QStringLiteral("Other"));
    ASSERT_TRUE(QFile::copy(folder.file(QStringLiteral("Work/aithousa.psy")),
                            folder.file(QStringLiteral("Other/b.psy"))));
    fileAnswers = {folder.file(QStringLiteral("Other/b.psy"))};
    w->CmdOpen->click();
    EXPECT_EQ(printed(), folder.file(QStringLiteral("Other/b.pdf")));
    platform::ClearTestPrinters();
}

// A process saved under a name of 251 bytes, Greek: the workbook's dialog
// proposes that name shortened on whole letters with ".xlsx" whole, within
// the system's 255 bytes, and the workbook is written under it; the PDF
// keeps the whole name.
TEST_F(ProcessFilesTest, ALongProcessNameGivesItsWorkbookANameTheSystemTakes)
{
    CopyTemplates(folder.path());
    platform::SetTestPrinters({}, platform::kPdfPrinterName);
    SetTitle(QStringLiteral("Αίθουσα Α"));
    TypeEnglishWorkedProcess();
    w->CmdCalc->click();
    const QString psy = folder.file(QStringLiteral("PSFiles/") + GreekNameOfBytes(251) + QStringLiteral(".psy"));
    fileAnswers = {psy};
    w->CmdSave->click();
    ASSERT_TRUE(QFile::exists(psy));

    const QString proposed = GreekNameOfBytes(249) + QStringLiteral(".xlsx");
    const QString book = folder.file(QStringLiteral("PSFiles/XLFiles/") + proposed);
    fileAnswers = {book};   // the name proposed, accepted
    w->CmdXL->click();
    EXPECT_EQ(dialogs.back().preset, proposed);
    EXPECT_LE(NameBytes(proposed), kMaxFileNameBytes);
    EXPECT_TRUE(ReadFileBytes(book).startsWith("PK"));
    QString pdf;
    {
        ModalScript modal{PdfPrinterWrites({}, &pdf)};
        w->CmdPrint->click();
    }
    EXPECT_EQ(pdf, folder.file(QStringLiteral("PSFiles/") + GreekNameOfBytes(251) + QStringLiteral(".pdf")));
    EXPECT_TRUE(ReadFileBytes(pdf).startsWith("%PDF"));
    EXPECT_TRUE(boxes.shown.empty());
    platform::ClearTestPrinters();
}

TEST_F(ProcessFilesTest, TheWindowPrintsTheTitleItShowsAndKeepsItsButtonsInPlace)
{
    CopyTemplates(folder.path());
    SetTitle(QStringLiteral("Αίθουσα Α"));
    TypeEnglishWorkedProcess();
    w->CmdCalc->click();

    const QList<QPushButton*> row{w->CmdCalc, w->CmdNew,     w->CmdSave, w->CmdOpen,
                                  w->CmdPrint, w->CmdPreview, w->CmdXL,   w->Cmd_Client};
    const auto geometry = [&] {
        QCoreApplication::processEvents();
        QList<QRect> rects;
        for (QPushButton* b : row) {
            rects << b->geometry();
            EXPECT_TRUE(w->rect().contains(b->geometry())) << b->objectName().toStdString();
        }
        return rects;
    };
    const QList<QRect> before = geometry();
    const QSize size = w->size();

    // The wait label, shown during a print or a workbook save, moves nothing.
    w->LblWait->setVisible(true);
    EXPECT_EQ(geometry(), before);
    w->LblWait->setVisible(false);
    fileAnswers = {folder.file(QStringLiteral("PSFiles/XLFiles/room"))};
    w->CmdXL->click();
    ASSERT_TRUE(QFile::exists(folder.file(QStringLiteral("PSFiles/XLFiles/room.xlsx"))));
    EXPECT_EQ(geometry(), before);
    EXPECT_EQ(w->size(), size);

    // A new study blanks the title shown; the next calculation shows the kept
    // title again, and the printout carries what the window shows.
    Answer({MsgAnswer::Yes});
    w->CmdNew->click();
    EXPECT_TRUE(w->LblThema->text().isEmpty());
    TypeEnglishWorkedProcess();
    w->CmdCalc->click();
    EXPECT_EQ(w->LblThema->text(), QStringLiteral("Αίθουσα Α"));
    w->grab().save(ScreenshotFolder() + QStringLiteral("/FrmPS.png"));
    platform::Sheet sheet;
    ASSERT_TRUE(w->FillSheet(sheet));
    EXPECT_EQ(sheet.Cell("A5").toString(), w->LblThema->text());

    // A title emptied in the window is printed empty, not some other title.
    Study.StudyTitle = QStringLiteral("Μελέτη του κτιρίου");
    QTest::mouseClick(w->LblThema, Qt::LeftButton);
    w->TxtThema->clear();
    QTest::keyClick(w->TxtThema, Qt::Key_Return);
    ASSERT_TRUE(w->LblThema->text().isEmpty());
    platform::Sheet blank;
    ASSERT_TRUE(w->FillSheet(blank));
    EXPECT_EQ(blank.Cell("A5").toString(), QString());
}
