// The results printout: the template of each study, its cells, and the
// preview, print and workbook outputs.
#include "PrintoutFixture.h"
#include "WorkbookReader.h"
#include "results/ResultsPrintout.h"
#include "platform/CodePage1253.h"
#include "shell/Files.h"
#include "shell/SheetPrinting.h"

#include <QCryptographicHash>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// A power held in kcal/h is divided by this to give watts: 10000 kcal/h becomes about 11629.86 W.
constexpr double kWattDivisor = 0.8598554730415344;
// Not exactly 1000 times the watt divisor: the two part after the eighth digit, and ExpectCell
// allows only a few units in the last place. Deriving one from the other would make the kW cases
// fail.
constexpr double kKWDivisor = 859.85546875;
// 12000 Btu/h to the ton over 3.970923 Btu/h to the kcal/h gives about 3021.97 kcal/h a ton, so
// 10000 kcal/h is about 3.31 RT.
constexpr double kRTDivisor = 12000.0 / 3.970923;

// For expected values worked out in double precision; Held is for values that reach the cell
// straight from a float.
QVariant Number(double v) { return v; }

// The new states of a supply temperature raised to 17 °C.
void RaiseSupplyTemperature()
{
    // Call this after the known study is set up, since it changes only the New... fields.
    // NewReheat comes on top of Study.Reheat: with 200 already held, B42 must show 200 + 800 =
    // 1000.
    Study.NewReheat = 800;
    Study.NewSupplyDB = 17;
    Study.NewSupplyWB = 14.5f;
    Study.NewCoilDB = 12.8f;
    Study.NewCoilWB = 12.1f;
    Study.NewCoilH = 8.2f;
    Study.NewAirFlow = 3000;
    Study.NewCoilLoad = 18000;
}
QVariant Held(float v) { return static_cast<double>(v); }
QVariant Text(const char* text) { return QString::fromUtf8(text); }

// The map as cell -> value; a cell written twice would be a fault.
QMap<QString, QVariant> AsMap(const QVector<SheetWrite>& cells)
{
    // A QMap would silently replace an earlier value, so the check for a duplicate has to come
    // before the insert. The comparison goes on after a duplicate, with the later value.
    QMap<QString, QVariant> map;
    for (const SheetWrite& w : cells) {
        EXPECT_FALSE(map.contains(w.cell)) << "written twice: " << w.cell.toStdString();
        map.insert(w.cell, w.value);
    }
    return map;
}

// The ASSERT checks leave only this helper, so after a bad cell the caller's loop still goes on to
// the next cells of the case.
void ExpectCell(const QMap<QString, QVariant>& map, const QString& cell, const QVariant& expected, const char* name)
{
    ASSERT_TRUE(map.contains(cell)) << name << ": " << cell.toStdString() << " not written";
    const QVariant& got = map.value(cell);
    if (expected.typeId() == QMetaType::Double) {
        ASSERT_EQ(got.typeId(), QMetaType::Double) << name << ": " << cell.toStdString();
        EXPECT_DOUBLE_EQ(got.toDouble(), expected.toDouble()) << name << ": " << cell.toStdString();
    } else {
        // An expected empty QVariant comes here too: the cell must be in the map, but with no
        // value in it.
        EXPECT_EQ(got, expected) << name << ": " << cell.toStdString();
    }
}

struct MapCase {
    const char* name;
    // Runs after the state has been reset, so it must set up all that its case needs and may not
    // count on an earlier case.
    std::function<void()> study;
    QString templateName;
    // Only the cells that matter to the case; further cells in the map are not an error.
    std::vector<std::pair<QString, QVariant>> cells;
    // Cells that must be missing from the map altogether, so that the template's own content
    // stays. This differs from a cell listed with an empty QVariant, which is written without a
    // value.
    QStringList unwritten;
};

} // namespace

class ResultsCellMapTest : public PrintoutTest {};

// The number given to KnownSummerStudy and KnownWinterStudy picks the units: 1 W, 2 kcal/h, 3 kW,
// 4 RT, 5 Btu/h with °C, 6 English. Each case checks the template's name first, then its cells.
TEST_F(ResultsCellMapTest, EveryStudyGetsItsTemplateAndItsCells)
{
    // Points at the one global study that the capture-free lambdas change, so it shows the state
    // of the current case. The const keeps the checks from altering it.
    const StudyState* s = &Study;
    const MapCase cases[] = {
        {"summer, kcal/h", [] { KnownSummerStudy(2); }, "VK_PS_MS.xls",
         {{"A1", Text("Μελετητής : Ι. Παπαδόπουλος")},
          {"A4", Text("Κτίριο Γραφείων, Αθήνα")},
          {"A7", Text("Καλοκαίρι : Ανάμιξη Αέρα Ανακυκλοφορίας, με Νωπό Αέρα")},
          {"B12", Held(35)}, {"B13", Held(24)}, {"B14", Held(40.5f)},
          {"B17", Held(25)}, {"B18", Held(18.5f)}, {"B19", Held(52.6f)},
          {"B22", Number(10000)}, {"B23", Number(2000)}, {"B24", Held(1700)},
          {"B29", Held(27.1f)}, {"B30", Held(20.2f)}, {"B31", Held(13.7f)}, {"C31", Text("[Kcal/Kg]")},
          {"B34", Held(13.2f)}, {"B35", Held(12.6f)}, {"B36", Held(8.5f)}, {"C36", Text("[Kcal/Kg]")},
          {"B38", Held(1700)}, {"B39", Number(3000)}, {"B40", Number(1500)}, {"B42", Number(0)},
          {"B44", Held(13.2f)}, {"B45", Held(12.6f)}, {"B47", Held(3500)}, {"B49", Number(20000)},
          // Every unit caption as the results window writes it.
          {"C12", Text("[°C]")}, {"C22", Text("[Kcal/h]")}, {"C24", Text("[m³/h]")}, {"C42", Text("[Kcal/h]")},
          {"C47", Text("[m³/h]")}, {"C49", Text("[Kcal/h]")}},
         {"A25", "A26", "A46"}},
        {"summer, W", [] { KnownSummerStudy(1); }, "VK_PS_MSWa.xls",
         {{"B22", Number(double(10000.0f) / kWattDivisor)}, {"B23", Number(2000.0 / kWattDivisor)},
          {"B39", Number(3000.0 / kWattDivisor)}, {"B40", Number(1500.0 / kWattDivisor)},
          {"B42", Number(0)}, {"B49", Number(20000.0 / kWattDivisor)},
          // The enthalpies as the results window shows them for a study in W: kJ/kg.
          {"B31", Number(double(13.7f) * 4.18675)}, {"C31", Text("[KJ/Kg]")},
          {"B36", Number(double(8.5f) * 4.18675)}, {"C36", Text("[KJ/Kg]")},
          {"B12", Held(35)}},
         {}},
        {"summer, kW", [] { KnownSummerStudy(3); }, "VK_PS_MSKw.xls",
         {{"B22", Number(10000.0 / kKWDivisor)}, {"B49", Number(20000.0 / kKWDivisor)}, {"C31", Text("[KJ/Kg]")}},
         {}},
        {"summer, RT", [] { KnownSummerStudy(4); }, "VK_PS_MSRT.xls",
         {{"B22", Number(10000.0 / kRTDivisor)}, {"B39", Number(3000.0 / kRTDivisor)}}, {}},
        {"summer, Btu/h with °C", [] { KnownSummerStudy(5); }, "VK_PS_MSBTUH.xls",
         // Held in °C, Btu/h and kcal/kg, and printed as held: the enthalpy is
         // already in kcal/kg and gets no second conversion.
         {{"B12", Held(35)}, {"B22", Number(10000)}, {"B49", Number(20000)},
          {"B31", Held(13.7f)}, {"C31", Text("[Kcal/Kg]")}, {"B36", Held(8.5f)}},
         {}},
        {"summer, English", [] { KnownSummerStudy(6); }, "VK_PS_ES.xls",
         {{"B12", Held(95)}, {"B22", Number(100000)}, {"B23", Number(20000)}, {"B39", Number(18000)},
          {"B49", Number(150000)}, {"B31", Held(32.55f)}, {"C31", Text("[Btu/Lb]")}, {"B47", Held(4500)}},
         {}},
        {"summer in kcal/h shown in English", [] {
             // The load unit stays at kcal/h while MetricUnits is cleared, and the English
             // template must win. The sensible load is 10000 × 3.970923 = 39709.23 and is printed
             // as held. The enthalpy keeps its 13.7, which shows that printing converts nothing
             // for an English study.
             KnownSummerStudy(2);
             Study.MetricUnits = 0;
             Study.SensLoad = 39709.23f;
         }, "VK_PS_ES.xls",
         {{"B22", Held(39709.23f)}, {"C31", Text("[Btu/Lb]")}, {"B31", Held(13.7f)}}, {}},
        {"summer in Btu/h with °C shown in metric", [] {
             // The same study as in the earlier Btu/h case, where 10000 is printed unchanged. Once
             // MetricUnits is 1, the power is multiplied to 39709.23 Btu/h and the enthalpy
             // becomes 13.7 × 4.18675, about 57.36 kJ/kg.
             KnownSummerStudy(5);
             Study.MetricUnits = 1;   // switched to English and back: powers held in kcal/h
         }, "VK_PS_MSBTUH.xls",
         {{"B22", Number(10000.0 * 3.970923)}, {"B31", Number(double(13.7f) * 4.18675)}, {"C31", Text("[KJ/Kg]")}},
         {}},
        {"summer with reheat", [] {
             KnownSummerStudy(2);
             // Reheat alone moves the supply point in B44 and B45 away from the coil's leaving
             // state in B34. It is not a raise by the user, so the note in A25 and A26 must stay
             // unwritten.
             Study.Reheat = 1500;
             Study.SupplyDB = 16;
             Study.SupplyWB = 14;
         }, "VK_PS_MS.xls",
         {{"B42", Number(1500)}, {"B44", Held(16)}, {"B45", Held(14)}, {"B34", Held(13.2f)}}, {"A25", "A26"}},
        {"summer, fresh air typed as an amount", [] {
             KnownSummerStudy(1);
             // 1,000 m³/h typed; the calculation's round trip through CFM
             // leaves 999.9 as its flow. The results window shows 1,000.0.
             Study.FreshAirAmount = 1000;
             // Both flow fields hold the rounded figure, so a cell fed from either would show
             // 999.9. B24 and B38 must both take the typed amount instead.
             Study.FreshAirGiven = Study.FreshAirFlow = 999.9f;
         }, "VK_PS_MSWa.xls",
         {{"B24", Held(1000)}, {"B38", Held(1000)}, {"C24", Text("[m³/h]")}},
         {}},
        {"summer, raised supply, fresh air as a percentage", [] {
             KnownSummerStudy(1);
             // With kind "P" the given value is a share of the flow, so B24 shows 20 and its
             // caption changes from m³/h to a percent sign.
             Study.FreshAirKind = QStringLiteral("P");
             Study.FreshAirGiven = 20;
             // The coil state, supply point, air flow and coil load now come from the New...
             // fields, still converted for a study in W: 800 kcal/h of reheat is about 930.39 W
             // and 18000 kcal/h of coil load about 20933.75 W.
             RaiseSupplyTemperature();
         }, "VK_PS_MSWa.xls",
         {{"B24", Held(20)}, {"C24", Text("[ % ]")},
          // The percentage keeps its share of the new flow: the note of a raise.
          {"A25", Text("Υπάρχει Αύξηση της Θερμοκρασίας Ξ.Θ. Εξόδου του Αέρα από τη Μονάδα,")},
          {"A26", Text("με επέμβαση του χρήστη")},
          {"B34", Held(12.8f)}, {"B35", Held(12.1f)}, {"B36", Number(double(8.2f) * 4.18675)},
          {"B42", Number(800.0 / kWattDivisor)}, {"B44", Held(17)}, {"B45", Held(14.5f)},
          {"B47", Held(3000)}, {"B49", Number(18000.0 / kWattDivisor)}},
         {}},
        {"summer, raised supply, fresh air as an amount, Btu/h with °C", [] {
             KnownSummerStudy(5);
             // A reheat held before the raise, so that B42 proves the sum of the old and the new
             // reheat and not just the new one.
             Study.Reheat = 200;
             RaiseSupplyTemperature();
         }, "VK_PS_MSBTUH.xls",
         // The new states are held in °C already, as the window shows them.
         {{"A25", Text("Υπάρχει Αύξηση της Θερμοκρασίας Ξ.Θ. Εξόδου του Αέρα από τη Μονάδα,")},
          {"A26", Text("με επέμβαση του χρήστη")},
          {"B34", Held(12.8f)}, {"B44", Held(17)}, {"B42", Number(1000)}, {"B49", Number(18000)},
          {"C24", Text("[m³/h]")}, {"C49", Text("[Btu/h]")}},
         {}},
        {"winter, W, air flow of the summer unit", [] { KnownWinterStudy(1); }, "VK_PS_MWWa.xls",
         {{"A7", Text("Χειμώνας : Ανάμιξη Αέρα Ανακυκλοφορίας, με Νωπό Αέρα")},
          {"B12", Held(-2)}, {"B42", Held(12.5f)}, {"C42", Text("[Kg/h]")}, {"B44", Held(32)}, {"B45", Held(18)},
          {"A46", Text(" Η Παροχή του Αέρα, προέρχεται από τον Ανεμιστήρα του Καλοκαιριού")},
          {"B22", Number(10000.0 / kWattDivisor)}},
         {"A25", "A26"}},
        {"winter, separate unit, supply not computed", [] {
             KnownWinterStudy(2);
             // Without a summer air flow the note about the summer fan does not apply. A46 is then
             // written empty, while a summer study does not write it at all.
             Study.SummerAirFlow = 0;
             // The marker for a value not computed must not reach the page: B44 and B45 show 35
             // and 17 here, where the W case above has 32 and 18.
             Study.SupplyDB = kNotComputed;
         }, "VK_PS_MW.xls",
         {{"A46", QVariant()}, {"B44", Held(35)}, {"B45", Held(17)}},
         {}},
        {"winter, kW", [] { KnownWinterStudy(3); }, "VK_PS_MWKw.xls", {{"B49", Number(20000.0 / kKWDivisor)}}, {}},
        {"winter, RT", [] { KnownWinterStudy(4); }, "VK_PS_MWRT.xls", {}, {}},
        {"winter, Btu/h with °C", [] { KnownWinterStudy(5); }, "VK_PS_MWBTUH.xls", {{"B31", Held(7)}}, {}},
        {"winter, English", [] { KnownWinterStudy(6); }, "VK_PS_EW.xls",
         // The humidifier water as the results window shows it: lb/h.
         {{"B12", Held(28.4f)}, {"C31", Text("[Btu/Lb]")}, {"B42", Held(static_cast<float>(12.5 * 2.2046))},
          {"C42", Text("[Lb/h]")}, {"B23", QVariant()}},
         {}},
        {"100 % recirculation", [] {
             KnownSummerStudy(2);
             // The known study is a mixing one, as the first case shows, so that flag is cleared
             // before another kind is set. Otherwise two kinds would be set at once.
             Study.KindMixing = 0;
             Study.KindRecirc100 = 1;
         }, "VK_PS_MS.xls", {{"A7", Text("Καλοκαίρι : Ανακυκλοφορία Αέρα, κατά 100%")}}, {}},
        {"100 % fresh air without the loads", [] {
             KnownSummerStudy(2);
             Study.KindMixing = 0;
             Study.KindFresh100 = 1;
             // 1 means that the fresh air does not take up the loads, 2 in the next case that it
             // does; only the wording of A7 tells them apart.
             Study.FreshAirLoads = 1;
         }, "VK_PS_MS.xls", {{"A7", Text("Καλοκαίρι : 100% Νωπός Αέρας, που ΔΕΝ παραλαμβάνει Φορτία")}}, {}},
        {"100 % fresh air with the loads", [] {
             KnownSummerStudy(2);
             Study.KindMixing = 0;
             Study.KindFresh100 = 1;
             Study.FreshAirLoads = 2;
         }, "VK_PS_MS.xls", {{"A7", Text("Καλοκαίρι : 100% Νωπός Αέρας, που παραλαμβάνει Φορτία")}}, {}},
    };
    for (const MapCase& c : cases) {
        // Many cases change single fields, such as MetricUnits or Reheat. Without the reset these
        // would leak into the cases after them.
        ResetStudyState();
        UseGreekSeparators();
        c.study();
        EXPECT_EQ(ResultsTemplateName(*s), c.templateName) << c.name;
        // Built after the case's own setup, and once for both loops, so the cells expected and the
        // cells ruled out are checked against the same result.
        const auto map = AsMap(ResultsCellMap(*s));
        for (const auto& [cell, value] : c.cells)
            ExpectCell(map, cell, value, c.name);
        for (const QString& cell : c.unwritten)
            EXPECT_FALSE(map.contains(cell)) << c.name << ": " << cell.toStdString();
    }
}

TEST_F(ResultsCellMapTest, CellsAreWrittenInTheirOrder)
{
    KnownWinterStudy(2);
    // The list of writes is walked directly, because AsMap sorts its keys and would lose the
    // order.
    QStringList order;
    for (const SheetWrite& w : ResultsCellMap(Study))
        order << w.cell;
    // The list also pins which cells belong to a winter study: A46 is there, between C45 and B47,
    // while A25 and A26 are not, as no supply temperature was raised.
    EXPECT_EQ(order.join(' '), QStringLiteral("A1 A4 A7 B12 C12 B13 C13 B14 B17 C17 B18 C18 B19 B22 C22 B23 C23 B24 "
                                              "C24 B29 C29 B30 C30 B31 C31 B34 C34 B35 C35 B36 C36 B38 C38 B39 C39 "
                                              "B40 C40 B42 C42 B44 C44 B45 C45 A46 B47 C47 B49 C49"));
}

TEST_F(ResultsCellMapTest, NoTemplateFitsAStudyWithoutSeasonOrLoadUnit)
{
    KnownSummerStudy(2);
    Study.IsSummer = 0;
    EXPECT_EQ(ResultsTemplateName(Study), QString());
    // Sets the season again, so that the missing load unit is the only reason for the next empty
    // name.
    KnownSummerStudy(2);
    Study.LoadUnitKcal = 0;
    EXPECT_EQ(ResultsTemplateName(Study), QString());
    // In English the load unit plays no part in the choice, so the same study without a unit gets
    // a template again.
    Study.MetricUnits = 0;
    EXPECT_EQ(ResultsTemplateName(Study), QStringLiteral("VK_PS_ES.xls"));
}

TEST_F(ResultsCellMapTest, DesignerFallsBackToTheConfiguredOne)
{
    KnownSummerStudy(2);
    Study.DesignerName.clear();
    // The spaces around the name are there on purpose: the cell must show it trimmed, after the
    // caption.
    platform::SetSettingValue(QStringLiteral("DefaultDesignerName"), QStringLiteral(" Γραφείο Μελετών "));
    EXPECT_EQ(AsMap(ResultsCellMap(Study)).value("A1").toString(), QStringLiteral("Μελετητής : Γραφείο Μελετών"));
}

TEST(WorkbookName, LosesOnlyTheExtensionOfItsLastComponent)
{
    // Spaces around the text go as well. The dot in "proj.2024" belongs to a folder and the
    // leading dot of ".hidden" starts a name, so neither marks an extension. "a.b.c" loses only
    // ".c", and the case of the extension does not matter.
    const struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"  /home/m/proj.2024/Μελέτη.xlsx ", "/home/m/proj.2024/Μελέτη"},
        {"/home/m/proj.2024/Μελέτη", "/home/m/proj.2024/Μελέτη"},
        {"Μελέτη.XLS", "Μελέτη"},
        {"a.b.c", "a.b"},
        {"/home/m/.hidden", "/home/m/.hidden"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorkbookNameFromText(QString::fromUtf8(c.text)), QString::fromUtf8(c.name)) << c.text;
}

// ---------------------------------------------------------------- outputs

class ResultsPrintoutTest : public PrintoutTest {
protected:
    // Taken before and after a run, the hash shows whether printing has written back into the
    // template in the test's folder.
    QByteArray TemplateHash(const QString& name)
    {
        return QCryptographicHash::hash(ReadFileBytes(folder.file(name)), QCryptographicHash::Sha256);
    }
};

TEST_F(ResultsPrintoutTest, WorkbookGoesWhereItsNameSaysWithTheCellsAndTheProtection)
{
    KnownSummerStudy(1);
    // The study's template is named with ".xls", but the file read from the folder ends in
    // ".json".
    const QByteArray before = TemplateHash(QStringLiteral("VK_PS_MSWa.json"));
    // A folder with a dot in its name shows that only the file's own extension is cut, and that
    // the workbook still lands in this folder.
    const QString folderWithDot = folder.file(QStringLiteral("proj.2024"));
    ASSERT_TRUE(QDir().mkpath(folderWithDot));
    Study.WorkbookName = WorkbookNameFromText(folderWithDot + QStringLiteral("/Έκθεση.xlsx"));
    const QString path = folderWithDot + QStringLiteral("/Έκθεση_PSS.xlsx");
    // A file already stands at the target and is no workbook, so the cells read back below can
    // only come from a new file that replaced it.
    WriteFileBytes(path, "an older workbook");

    // Variables and not literals, since the call can change what it is given: the test of the PDF
    // printer finds its copies raised.
    int16_t mode = kPrintWorkbook, copies = 0;
    QString printer;
    PrintResultsToExcel(mode, printer, copies);

    const auto cells = ReadWorkbookCells(path);
    EXPECT_EQ(cells.value("A1").value, QStringLiteral("Μελετητής : Ι. Παπαδόπουλος"));
    EXPECT_EQ(cells.value("A7").value, QStringLiteral("Καλοκαίρι : Ανάμιξη Αέρα Ανακυκλοφορίας, με Νωπό Αέρα"));
    // The number shown (two decimals), not the value behind it.
    EXPECT_EQ(cells.value("B22").value.toDouble(), std::round(10000 / kWattDivisor * 100) / 100);
    EXPECT_NEAR(cells.value("B12").value.toDouble(), 35, 1e-12);
    EXPECT_EQ(cells.value("C31").value, QStringLiteral("[KJ/Kg]"));
    EXPECT_TRUE(ReadZipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml")).contains("<sheetProtection"));
    EXPECT_EQ(TemplateHash(QStringLiteral("VK_PS_MSWa.json")), before) << "the template is never changed";
    // Making the workbook must leave the study's own name and file alone, or a later save could go
    // to the wrong place.
    EXPECT_EQ(Study.StudyName, QStringLiteral("Μελέτη"));
    EXPECT_EQ(Study.FileName, QStringLiteral("/srv/AIRFiles/Μελέτη.AIR"));
    EXPECT_EQ(Study.Busy, 0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ResultsPrintoutTest, WorkbookWithoutAFolderGoesToTheAsciiFolder)
{
    KnownWinterStudy(2);
    // No name: the folder AIRFiles/ASCII of the program folder and the study's name.
    int16_t mode = kPrintWorkbook, copies = 0;
    QString printer;
    PrintResultsToExcel(mode, printer, copies);
    EXPECT_TRUE(QFileInfo::exists(folder.file(QStringLiteral("AIRFiles/ASCII/Μελέτη_PSW.xlsx"))));

    // A bare name: the folder ASCII of the study folder.
    const QString studies = folder.file(QStringLiteral("Μελέτες"));
    ASSERT_TRUE(QDir().mkpath(studies));
    // The folder is stored in code page 1253 with a closing slash and a line end. Both must be
    // dropped, as the expected path has a single slash before ASCII. The file must exist before
    // the path is asked for.
    WriteFileBytes(folder.file(QStringLiteral("~quon.psy")), platform::ToCp1253(studies + QStringLiteral("/\r\n")));
    Study.WorkbookName = QStringLiteral("Χειμώνας");
    // Only the study folder was created above, so its ASCII folder has to be made by the print
    // call that follows.
    EXPECT_EQ(ResultsWorkbookPath(Study), studies + QStringLiteral("/ASCII/Χειμώνας_PSW.xlsx"));
    PrintResultsToExcel(mode, printer, copies);
    EXPECT_TRUE(QFileInfo::exists(studies + QStringLiteral("/ASCII/Χειμώνας_PSW.xlsx")));
    EXPECT_TRUE(messages.shown.empty());
}

// A study saved under a name of 251 bytes, Greek: its workbook takes the
// study's name shortened on whole letters, with "_PSS.xlsx" or "_PSW.xlsx"
// whole, within the system's 255 bytes, in the default folder as under a
// name given, and is written; its printout's PDF keeps the whole name.
TEST_F(ResultsPrintoutTest, ALongStudyNameGivesItsWorkbookANameTheSystemTakes)
{
    // 251 bytes and the four of ".AIR" make exactly 255, the longest name allowed.
    const QString name = GreekNameOfBytes(251);
    // The nine bytes of "_PSS.xlsx" leave 246 for the name. Greek letters take two bytes in UTF-8,
    // so cutting a name of odd length on whole letters gives 245, and 254 with the suffix.
    const QString shortened = GreekNameOfBytes(245);
    const QString given = folder.file(QStringLiteral("Έκθεση"));
    ASSERT_TRUE(QDir().mkpath(given));
    for (const bool winter : {false, true}) {
        SCOPED_TRACE(winter ? "winter" : "summer");
        winter ? KnownWinterStudy(2) : KnownSummerStudy(2);
        Study.FileName = folder.file(name + (winter ? QStringLiteral(".WIR") : QStringLiteral(".AIR")));
        const QString suffix = winter ? QStringLiteral("_PSW.xlsx") : QStringLiteral("_PSS.xlsx");
        // An empty name leads to the default folder, the other to the folder given; the name must
        // be shortened alike in both.
        for (const QString& workbook : {QString(), given + QLatin1Char('/') + name}) {
            Study.WorkbookName = workbook;
            const QString path = ResultsWorkbookPath(Study);
            EXPECT_EQ(path, (workbook.isEmpty() ? folder.file(QStringLiteral("AIRFiles/ASCII")) : given) +
                                QLatin1Char('/') + shortened + suffix);
            EXPECT_LE(NameBytes(path), kMaxFileNameBytes);
            int16_t mode = kPrintWorkbook, copies = 0;
            QString printer;
            PrintResultsToExcel(mode, printer, copies);
            // An xlsx file is a zip archive and starts with "PK", so this proves that the file was
            // really written under the shortened name.
            EXPECT_TRUE(ReadFileBytes(path).startsWith("PK")) << path.toStdString();
        }
        // ".pdf" is only four bytes, so 251 + 4 = 255 still fits and nothing is cut.
        EXPECT_EQ(QFileInfo(ProposedPdfPath(PrintoutDocumentName(Study.FileName, Study.StudyTitle))).fileName(),
                  name + QStringLiteral(".pdf"));
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ResultsPrintoutTest, AWorkbookThatCannotBeWrittenIsReportedAndTheOldOneStays)
{
    KnownSummerStudy(2);
    const QString busy = folder.file(QStringLiteral("busy"));
    // A folder that is not empty takes the place of the workbook, and a file cannot replace it.
    // This makes the write fail without relying on access rights.
    ASSERT_TRUE(QDir().mkpath(busy + QStringLiteral("_PSS.xlsx/inside")));
    Study.WorkbookName = busy;
    messages.answers = {MsgAnswer::OK};
    int16_t mode = kPrintWorkbook, copies = 0;
    QString printer;
    PrintResultsToExcel(mode, printer, copies);
    // An ASSERT, because the text of the last message is read next and there must be one.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.LastText().contains(busy + QStringLiteral("_PSS.xlsx"))) << messages.LastText().toStdString();
    EXPECT_TRUE(QFileInfo(busy + QStringLiteral("_PSS.xlsx/inside")).isDir());
}

TEST_F(ResultsPrintoutTest, PrintToThePdfPrinterRaisesNoCopiesToOne)
{
    KnownSummerStudy(2);
    const QString pdf = folder.file(QStringLiteral("results.pdf"));
    ModalScript modal{SaveAs(pdf)};
    int16_t mode = kPrintOut, copies = 0;
    QString printer = platform::kPdfPrinterName;
    PrintResultsToExcel(mode, printer, copies);
    // The raised count comes back in the caller's variable, so it must be passed as something that
    // can be changed.
    EXPECT_EQ(copies, 1);
    EXPECT_TRUE(ReadFileBytes(pdf).startsWith("%PDF"));
    // Printing leaves the same text in Answer that cell A7 shows for this study.
    EXPECT_EQ(Study.Answer, QStringLiteral("Καλοκαίρι : Ανάμιξη Αέρα Ανακυκλοφορίας, με Νωπό Αέρα"));
    EXPECT_EQ(modal.shown, std::vector<QString>{QString::fromLatin1(platform::kSaveDialogName)});

    // A PDF of that name is replaced only after a Yes.
    const QByteArray first = ReadFileBytes(pdf);
    // Known content in place of the PDF tells a file left alone from one written again.
    WriteFileBytes(pdf, "keep me");
    // The save dialog comes up for each print, so the script needs a new step before each call.
    modal.steps = {SaveAs(pdf)};
    messages.answers = {MsgAnswer::No};
    PrintResultsToExcel(mode, printer, copies);
    EXPECT_EQ(ReadFileBytes(pdf), QByteArray("keep me"));
    modal.steps = {SaveAs(pdf)};
    messages.answers = {MsgAnswer::Yes};
    PrintResultsToExcel(mode, printer, copies);
    EXPECT_TRUE(ReadFileBytes(pdf).startsWith("%PDF"));
    EXPECT_FALSE(first.isEmpty());
}

TEST_F(ResultsPrintoutTest, AFailedPrintIsReportedAndNotSentElsewhere)
{
    KnownSummerStudy(2);
    messages.answers = {MsgAnswer::OK};
    int16_t mode = kPrintOut, copies = 2;
    QString printer = QStringLiteral("Office");   // in the list, unknown to the print system
    PrintResultsToExcel(mode, printer, copies);
    // One message, and no save dialog is scripted here: the print must not turn to another printer
    // or to a PDF when the named one fails.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.LastText().contains(QStringLiteral("Η Εκτύπωση ΔΕΝ έγινε")));
    EXPECT_TRUE(messages.LastText().contains(QStringLiteral("Office")));
    EXPECT_EQ(Study.Busy, 0);
}

TEST_F(ResultsPrintoutTest, MissingOrUnreadableTemplatesAndImpossibleResultsPrintNothing)
{
    const struct {
        const char* name;
        // Gets the path of the template. The last two cases ignore it and change the study
        // instead, so this has to run after the known study is set up, or its change would be
        // overwritten.
        std::function<void(const QString&)> spoil;
        const char* text;
    } cases[] = {
        {"missing template", [](const QString& path) { QFile::remove(path); }, "Λείπει κάποιο βασικό Αρχείο"},
        {"unreadable template", [](const QString& path) { WriteFileBytes(path, "{ not json"); }, "Microsoft Excel"},
        {"no supply air", [](const QString&) { Study.SupplyFlow = 0; }, "ΔΕΝ είναι δυνατά"},
        {"a result that is no number",
         [](const QString&) { Study.CoilLoad = std::numeric_limits<float>::quiet_NaN(); }, "ΔΕΝ είναι δυνατά"},
    };
    for (const auto& c : cases) {
        // Each case needs a whole set of templates, since the one before may have removed or
        // overwritten its file.
        CopyTemplates(folder.path());
        KnownSummerStudy(2);
        Study.WorkbookName = folder.file(QStringLiteral("out"));
        // Starts as busy, so that the check for 0 at the end proves that the flag is cleared on
        // the failing paths too.
        Study.Busy = -1;
        c.spoil(folder.file(QStringLiteral("VK_PS_MS.json")));
        messages.shown.clear();
        messages.answers = {MsgAnswer::OK};
        int16_t mode = kPrintWorkbook, copies = 0;
        QString printer;
        PrintResultsToExcel(mode, printer, copies);
        ASSERT_EQ(messages.shown.size(), 1u) << c.name;
        EXPECT_TRUE(messages.LastText().contains(QString::fromUtf8(c.text))) << c.name;
        EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("out_PSS.xlsx")))) << c.name;
        EXPECT_EQ(Study.Busy, 0) << c.name;
        // Clears away a spoiled template, so that the next copy puts a good one in its place.
        QFile::remove(folder.file(QStringLiteral("VK_PS_MS.json")));
    }
}

TEST_F(ResultsPrintoutTest, EveryResultsTemplatePrintsAFilledPage)
{
    // One row for each of the twelve templates: the six unit systems, once for summer and once for
    // winter.
    const struct {
        const char* name;
        bool winter;
        int16_t unit;
    } studies[] = {{"VK_PS_MS", false, 2}, {"VK_PS_MSWa", false, 1}, {"VK_PS_MSKw", false, 3},
                   {"VK_PS_MSRT", false, 4}, {"VK_PS_MSBTUH", false, 5}, {"VK_PS_ES", false, 6},
                   {"VK_PS_MW", true, 2}, {"VK_PS_MWWa", true, 1}, {"VK_PS_MWKw", true, 3},
                   {"VK_PS_MWRT", true, 4}, {"VK_PS_MWBTUH", true, 5}, {"VK_PS_EW", true, 6}};
    for (const auto& study : studies) {
        ResetStudyState();
        UseGreekSeparators();
        study.winter ? KnownWinterStudy(study.unit) : KnownSummerStudy(study.unit);
        ASSERT_EQ(ResultsTemplateName(Study), QString::fromLatin1(study.name) + QStringLiteral(".xls"));
        platform::Sheet sheet;
        ASSERT_TRUE(FillResultsSheet(sheet)) << study.name;
        // One page, at its own size: nothing shrunk, nothing cut.
        const QSizeF content = sheet.ContentSize();
        // The limits are an A4 page in points less 36 mm across and 27 mm down: about 493 points
        // wide and 765 high.
        EXPECT_LE(content.width(), 595 - 36 / 25.4 * 72) << study.name;
        EXPECT_LE(content.height(), 842 - 27 / 25.4 * 72) << study.name;
        const QString pdf = PrintoutPicturesFolder() + QChar('/') + QString::fromLatin1(study.name) + QStringLiteral(".pdf");
        QString error;
        // The path is passed in, so the PDF printer needs no save dialog, and none is scripted in
        // this test.
        EXPECT_TRUE(sheet.Print(platform::kPdfPrinterName, 1, &error, pdf)) << error.toStdString();
        EXPECT_TRUE(ReadFileBytes(pdf).startsWith("%PDF"));
        SavePagePicture(sheet, QString::fromLatin1(study.name));
        // The workbook of each template, beside its picture, for a look in a spreadsheet program.
        sheet.Protect();
        const QString workbook = PrintoutPicturesFolder() + QChar('/') + QString::fromLatin1(study.name) + kWorkbookExtension;
        EXPECT_TRUE(sheet.SaveXlsx(workbook, &error)) << error.toStdString();
        // A4 holds the project's text in every template, so reading it back shows that the saved
        // workbook was filled.
        EXPECT_EQ(ReadWorkbookCells(workbook).value("A4").value, QStringLiteral("Κτίριο Γραφείων, Αθήνα"));
    }
    EXPECT_TRUE(messages.shown.empty());
}


// The note of a raised supply temperature (A25, A26) on the printed page,
// found by its red: it stands clear of the frame's left line and of the
// ΑΠΟΤΕΛΕΣΜΑΤΑ bar under it, descenders included, and inside its own rows.
TEST_F(ResultsPrintoutTest, RaisedSupplyNoteStandsClearOfTheFrameAndTheBar)
{
    KnownSummerStudy(2);
    RaiseSupplyTemperature();
    platform::Sheet sheet;
    ASSERT_TRUE(FillResultsSheet(sheet));
    // Makes sure that the note is there at all before its pixels are searched for.
    ASSERT_TRUE(sheet.Cell(QStringLiteral("A26")).toString().contains(QStringLiteral("χρήστη")));
    // At 300 dpi a point is about 4.17 pixels; every distance below is given in points and
    // multiplied by this.
    const double dpi = 300, px = dpi / 72;   // pixels a point
    const QImage page = sheet.PageImage(dpi);
    // A taller sheet would be shrunk to fit the page, and the row heights and distances in points
    // would no longer match the picture.
    ASSERT_LE(sheet.ContentSize().height(), 842 - 27 / 25.4 * 72);   // drawn at its own size

    // The bar: the first row of the accent colour down the middle of the page;
    // the frame: the first dark pixel from the left, half a row above the bar.
    const QRgb accent = QColor(QStringLiteral("#1f4e79")).rgb();
    const int middle = page.width() / 2;
    int barTop = -1;
    // The top quarter of the page is skipped, so that the accent colour higher up is not taken for
    // the bar.
    for (int y = 0; y < page.height() && barTop < 0; ++y)
        if (page.pixel(middle, y) == accent && y > page.height() / 4)
            barTop = y;
    ASSERT_GT(barTop, 0);
    // Holds only while rows 25 and 26 lie directly above the bar; their heights lead from its top
    // edge back to the top of the note's rows.
    const int rowsTop = barTop - int((sheet.RowHeightPoints(25) + sheet.RowHeightPoints(26)) * px);
    // All three channels must be low. The accent colour has a blue of 121, so the bar itself never
    // counts as a dark line.
    auto dark = [](QRgb c) { return qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) < 90; };
    int frame = -1;
    for (int x = 0; x < middle && frame < 0; ++x)
        if (dark(page.pixel(x, barTop - int(4 * px))))
            frame = x;
    ASSERT_GT(frame, 0);

    // Starts empty and grows by each red pixel found, ending as the smallest box around the note.
    QRect note;
    // The search reaches 4 points above the note's rows and 2 points into the bar. Looking only
    // inside the rows would never find text that runs out of them.
    for (int y = rowsTop - int(4 * px); y < barTop + int(2 * px); ++y)
        for (int x = frame; x < page.width(); ++x) {
            const QRgb c = page.pixel(x, y);
            // The loose limits also take in the darker of the blended pixels at the letters'
            // edges, while the dark blue bar and the black text stay out.
            if (qRed(c) > 120 && qGreen(c) < 100 && qBlue(c) < 100)
                note |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(note.isEmpty());
    // 4 points are about 16.7 pixels, so the gap must be at least 17 whole pixels.
    EXPECT_GE(note.left() - frame, 4 * px) << "from the frame line";
    // bottom() is the last row of pixels with red in it, so descenders count. 1.5 points are 6.25
    // pixels, which asks for at least 7.
    EXPECT_GE(barTop - note.bottom(), 1.5 * px) << "above the bar";
    EXPECT_GE(note.top(), rowsTop) << "below the row above";
}
