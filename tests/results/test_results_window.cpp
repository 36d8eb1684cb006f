// The results window driven offscreen: a calculated summer study as it is
// shown in every load unit, the unit switch there and back, the change of the
// supply temperature through its dialog, and the way back to the study window.
#include "summer/SummerChecks.h"
#include "summer/SummerInputs.h"
#include <QApplication>
#include "ResultsFixture.h"
#include "SummerStudyFixture.h"
#include "results/FrmPSRes.h"
#include "results/FrmPSVee.h"
#include "platform/Window.h"
#include "results/ResultsUnits.h"
#include "results/SupplyRecalc.h"
#include "shell/Numbers.h"
#include "shell/RecordFiles.h"
#include "shell/Widgets.h"

#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <map>
#include <memory>

namespace {

QString TextOf(QWidget& window, const QString& name)
{
    QWidget* w = window.findChild<QWidget*>(name);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<QPushButton*>(w))
        return button->text();
    ADD_FAILURE() << "no control " << name.toStdString();
    return {};
}

// Every text of every box, caption and button of the window.
std::map<QString, QString> AllTexts(QWidget& window)
{
    std::map<QString, QString> texts;
    for (auto* edit : window.findChildren<QLineEdit*>())
        texts[edit->objectName()] = edit->text();
    for (auto* label : window.findChildren<QLabel*>())
        if (!label->objectName().isEmpty())
            texts[label->objectName()] = label->text();
    for (auto* button : window.findChildren<QPushButton*>())
        texts[button->objectName()] = button->text();
    return texts;
}

double Number(QWidget& window, const char* name) { return ParseNumber(TextOf(window, QString::fromLatin1(name))); }

} // namespace

class ResultsWindowTest : public ResultsTest {
protected:
    std::unique_ptr<FrmPSRes> Open()
    {
        auto window = std::make_unique<FrmPSRes>();
        EXPECT_TRUE(window->Load());
        window->show();
        return window;
    }
};

TEST_F(ResultsWindowTest, WorkedExampleIsShownWithItsResults)
{
    Calculate(EnglishWorkedExample());
    auto w = Open();

    const std::pair<const char*, QString> expected[] = {
        {"TxtEnvDB", "95,00"},   {"TxtEnvWB", "75,00"},   {"TxtSpaDB", "78,00"},     {"TxtSpaWB", "65,00"},
        {"TxtDB_M", "81,60"},    {"TxtWB_M", "67,30"},    {"TxtH_M", "31,65"},       {"TxtDB_T", "58,50"},
        {"TxtWB_T", "57,00"},    {"TxtH_T", "24,32"},     {"TxtReheat", "0,00"},      {"TxtOA", "1.000,0"},
        {"TxtSens", "100.000,00"}, {"TxtLat", "20.000,00"}, {"TxtDBUnits", "[°F]"}, {"TxtHMUn", "[Btu/Lb]"},
        {"TxtHTUn", "[Btu/Lb]"}, {"TxtFRUn", "[CFM]"},   {"TxtPUn", "[Btu/h]"},     {"TxtRehUN", "[Btu/h]"},
        {"TxtUnSens", "[Btu/h]"}, {"TxtOAUn", "[CFM]"},  {"CmdUnitsD", "Μετρικό Σύστημα"},
        {"CmdUnitsR", "Μετρικό Σύστημα"}, {"TxtKind", "Ανάμιξη Αέρα Ανακυκλοφορίας, με Νωπό Αέρα"},
        {"TxtThemaR", "Μελέτη δοκιμής"},
        {"TxtIndepR", "Ψυχρομετρικοί Υπολογισμοί Αέρος    (Περίοδος Καλοκαιριού)"},
        {"Text16", "ΑΠΑΡΑΙΤΗΤΗ ΨΥΚΤΙΚΗ ΙΣΧΥΣ ΣΤΟ ΣΤΟΙΧΕΙΟ...................................................."},
    };
    for (const auto& [name, text] : expected)
        EXPECT_EQ(TextOf(*w, QString::fromLatin1(name)), text) << name;

    // Supply flow and coil capacity of the worked example, by hand:
    // (100000 + 0.15 x 1.08 x 1000 x 17) / (1.08 x 0.85 x (78 - ADP)), and
    // 4.45 x flow x (31.65 - 24.32).
    const double flow = Number(*w, "TxtFlowRate");
    EXPECT_NEAR(flow, (100000 + 0.15 * 18360) / (1.08 * 0.85 * (78 - Study.ADP)), 0.5);
    EXPECT_NEAR(Number(*w, "TxtPower"), 4.45 * flow * (31.65 - 24.32), 250);   // enthalpies rounded
    EXPECT_NEAR(Study.ADP, 54.40, 0.005);

    EXPECT_EQ(studyWindowVisible, std::vector<bool>{false});
    EXPECT_EQ(waitHidden, 1);
    EXPECT_FALSE(w->ShpVee->isVisible());
}

// One study typed in each load unit: the same air states, the powers in the
// unit typed, with its captions and decimals.
TEST_F(ResultsWindowTest, EveryLoadUnitShowsTheSameStudyInItsOwnUnit)
{
    struct Case {
        int16_t unit;
        QString sens, lat;
        double kcalPerUnit;       // kcal/h per shown unit of power
        QString loadCaption, enthalpyCaption;
        int powerDecimals;
    } cases[] = {
        {kKcal, "50000", "10000", 1.0, "[Kcal/h]", "[Kcal/Kg]", 2},
        {kWatt, "58149,18", "11629,84", 0.8598554730415344, "[Watts]", "[KJ/Kg]", 2},
        {kKW, "58,14918", "11,62984", 859.85546875, "[Kw]", "[KJ/Kg]", 3},
        {kRT, "16,54444", "3,308888", 12000 / 3.970923, "[RT]", "[KJ/Kg]", 3},
        {kBtuhC, "198546,15", "39709,23", 1 / 3.970923, "[Btu/h]", "[Kcal/Kg]", 2},
    };
    std::map<QString, QString> kcalTexts;
    double kcalPower = 0, kcalMixH = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loadCaption.toStdString());
        Calculate(MetricStudy(c.unit, c.sens, c.lat));
        auto w = Open();
        auto texts = AllTexts(*w);
        if (c.unit == kKcal) {
            kcalTexts = texts;
            kcalPower = Number(*w, "TxtPower");
            kcalMixH = Number(*w, "TxtH_M");
        }
        for (const char* same : {"TxtEnvDB", "TxtSpaWB", "TxtDB_M", "TxtWB_M", "TxtDB_T", "TxtWB_T",
                                 "TxtFlowRate", "TxtOA", "TxtDBUnits", "TxtDBTUn", "TxtFRUn", "TxtFAUn"})
            EXPECT_EQ(texts[same], kcalTexts[same]) << same;
        for (const char* caption : {"TxtUnSens", "TxtUnLat", "TxtPUn", "TxtRehUN"})
            EXPECT_EQ(texts[caption], c.loadCaption) << caption;
        EXPECT_EQ(texts["TxtHMUn"], c.enthalpyCaption);
        EXPECT_EQ(texts["TxtHTUn"], c.enthalpyCaption);
        // kJ/kg where the caption says so, else the held kcal/kg.
        EXPECT_NEAR(Number(*w, "TxtH_M"), c.enthalpyCaption == "[KJ/Kg]" ? kcalMixH * 4.18675 : kcalMixH, 0.006);
        EXPECT_NEAR(Number(*w, "TxtPower") * c.kcalPerUnit, kcalPower, kcalPower * 2e-4);
        EXPECT_EQ(texts["TxtPower"].section(',', 1).size(), c.powerDecimals);
        EXPECT_EQ(texts["TxtLat"].section(',', 1).size(), c.powerDecimals);
        const bool switchable = c.unit != kBtuhC;
        EXPECT_EQ(w->CmdUnitsD->isEnabled(), switchable);
        EXPECT_EQ(w->CmdUnitsR->isEnabled(), switchable);
        if (!switchable) {   // the handlers themselves do nothing either
            const StudyState held = Study;
            w->CmdUnitsD_Click();
            w->CmdUnitsR_Click();
            EXPECT_EQ(AllTexts(*w), texts);
            EXPECT_EQ(Study.MetricUnits, held.MetricUnits);
            EXPECT_EQ(Study.OutDB, held.OutDB);
            EXPECT_EQ(Study.SensLoad, held.SensLoad);
        }
    }
}

TEST_F(ResultsWindowTest, FullRecirculationHasNoFreshAirAndTheRoomLoadAsCoilCapacity)
{
    SummerStudy study = MetricStudy(kKcal, "50000", "10000");
    study.kind = 1;
    study.kindText = QStringLiteral("Ανακυκλοφορία Αέρα 100%");
    Calculate(study);
    auto w = Open();
    EXPECT_EQ(TextOf(*w, "TxtOA"), QString());
    EXPECT_EQ(TextOf(*w, "TxtOAUn"), QString());
    EXPECT_EQ(Study.FreshAirPercent, 0.0f);
    EXPECT_EQ(Study.FreshAirFlow, 0.0f);
    EXPECT_EQ(Study.FreshAirGiven, 0.0f);
    // The summer coil carries the room's sensible and latent load, as
    // calculated (in Btu/h, then shown in kcal/h).
    EXPECT_NEAR(Study.CoilLoad, Study.SensLoad + Study.LatLoad, 0.1);
    EXPECT_EQ(TextOf(*w, "TxtPower"), "59.999,91");
    // The switch keeps the fresh-air boxes empty.
    w->CmdUnitsR->click();
    EXPECT_EQ(TextOf(*w, "TxtOA"), QString());
    EXPECT_EQ(TextOf(*w, "TxtOAUn"), QString());
}

// Below the row of the Close button the window shows nothing but its
// background, on both tabs and in both seasons' layouts: no mark of an edge
// or a stray control.
TEST_F(ResultsWindowTest, NothingIsDrawnBelowTheCloseRow)
{
    Calculate(EnglishWorkedExample());
    auto w = Open();
    for (int tab : {0, 1}) {
        w->SSTab1->setCurrentIndex(tab);
        QApplication::processEvents();
        const QImage image = w->grab().toImage();
        const QRgb background = w->palette().color(QPalette::Window).rgb();
        const int below = w->CmdTELOS->geometry().bottom() + 1;
        ASSERT_LT(below, image.height());
        int marked = 0;
        for (int y = below; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                marked += image.pixel(x, y) != background;
        EXPECT_EQ(marked, 0) << "tab " << tab;
    }
}

// The switch shows the study as typed in the other system, in the same
// readings: the loads as the study window would show them (in Btu/h in
// English, in kcal/h for a study typed in Btu/h with °F), powers with two
// decimals, flows with one, the values calculated from the inputs as shown
// there. Switching back shows exactly the texts shown before.
TEST_F(ResultsWindowTest, UnitSwitchThereAndBack)
{
    struct Case {
        SummerStudy study;
        std::vector<std::pair<const char*, QString>> switched;   // after the first click
        std::vector<std::pair<const char*, QString>> back;       // after the second, where not as loaded
    } cases[] = {
        {MetricStudy(kKcal, "50000", "10000"),
         {{"TxtDBUnits", "[°F]"}, {"TxtHMUn", "[Btu/Lb]"}, {"TxtFRUn", "[CFM]"}, {"TxtPUn", "[Btu/h]"},
          {"TxtUnSens", "[Btu/h]"}, {"TxtRehUN", "[Btu/h]"}, {"CmdUnitsD", "Μετρικό Σύστημα"},
          {"CmdUnitsR", "Μετρικό Σύστημα"}, {"TxtSpaDB", "77,00"}, {"TxtEnvDB", "95,00"},
          {"TxtSens", "198.546,10"}, {"TxtLat", "39.709,23"}, {"TxtReheat", "0,00"}},
         {}},
        {MetricStudy(kWatt, "58149,18", "11629,84"),
         {{"TxtHTUn", "[Btu/Lb]"}, {"TxtUnLat", "[Btu/h]"}, {"TxtOAUn", "[CFM]"}, {"TxtOA", "1.000,0"},
          {"TxtSens", "198.545,70"}},
         {}},
        {EnglishWorkedExample(),
         {{"TxtDBUnits", "[°C]"}, {"TxtHMUn", "[Kcal/Kg]"}, {"TxtFAUn", "[m³/h]"}, {"TxtPUn", "[Kcal/h]"},
          {"CmdUnitsD", "ΑγγλοΣαξωνικό Σύστημα"}, {"TxtSpaDB", "25,60"}, {"TxtOA", "1.700,0"},
          {"TxtSens", "25.183,06"}, {"TxtUnSens", "[Kcal/h]"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.study.envDB.toStdString() + " " + std::to_string(c.study.unit));
        Calculate(c.study);
        auto w = Open();
        const auto before = AllTexts(*w);
        const StudyState held = Study;
        w->CmdUnitsR->click();
        for (const auto& [name, text] : c.switched)
            EXPECT_EQ(TextOf(*w, QString::fromLatin1(name)), text) << name;
        // Powers with two decimals, the flows with one.
        for (const char* name : {"TxtPower", "TxtReheat"})
            EXPECT_EQ(TextOf(*w, QString::fromLatin1(name)).section(',', 1).size(), 2) << name;
        for (const char* name : {"TxtFA", "TxtFlowRate"})
            EXPECT_EQ(TextOf(*w, QString::fromLatin1(name)).section(',', 1).size(), 1) << name;
        EXPECT_NE(Study.MetricUnits, held.MetricUnits);
        // No supply point or new supply temperature appears.
        EXPECT_EQ(Study.NewSupplyDB, kNotComputed);
        EXPECT_FALSE(HasSupplyPoint(Study));

        w->CmdUnitsD->click();
        std::map<QString, QString> expected = before;
        for (const auto& [name, text] : c.back)
            expected[QString::fromLatin1(name)] = text;
        for (const auto& [name, text] : AllTexts(*w))
            EXPECT_EQ(text, expected[name]) << name.toStdString();
        EXPECT_EQ(Study.MetricUnits, held.MetricUnits);
        EXPECT_EQ(w->State().ResultsUnitCode, held.EnglishUnits);
        for (auto [got, want] : {std::pair{Study.CoilDB, held.CoilDB}, std::pair{Study.SensLoad, held.SensLoad},
                                 std::pair{Study.OutDB, held.OutDB}, std::pair{Study.CoilLoad, held.CoilLoad},
                                 std::pair{Study.SupplyFlow, held.SupplyFlow}, std::pair{Study.OutH, held.OutH},
                                 std::pair{Study.SupplyDB, held.SupplyDB},
                                 std::pair{Study.NewSupplyDB, held.NewSupplyDB}})
            EXPECT_EQ(got, want);
    }
}

// The dialog's checks: the new temperature must stay below the room by 5 °C
// (9 °F) and above the present supply temperature.
TEST_F(ResultsWindowTest, SupplyDialogRefusesTemperaturesOutsideItsRules)
{
    struct Case {
        int16_t code;
        QString room, present, typed;
        int message;   // 0: accepted
    } cases[] = {
        {kResultsMetric, "24,00", "14,00", "19", 0},   {kResultsMetric, "24,00", "14,00", "19,5", 3},
        {kResultsMetric, "24,00", "14,00", "24", 1},   {kResultsMetric, "24,00", "14,00", "14", 2},
        {kResultsMetric, "24,00", "14,00", "", 2},     {kResultsEnglish, "78,00", "58,50", "69", 0},
        {kResultsEnglish, "78,00", "58,50", "69,5", 3}, {kResultsEnglish, "78,00", "58,50", "80", 1},
        {kResultsBtuhCelsius, "24,00", "14,00", "19,5", 3},
    };
    const QString rule3[] = {"5 [°C]", "9 [°F]"};
    for (const Case& c : cases) {
        SCOPED_TRACE((c.typed + " " + QString::number(c.code)).toStdString());
        QFile::remove(SupplyChangeFilePath());
        FrmPSVee dialog(c.room, c.present, c.code);
        EXPECT_EQ(dialog.TxtUV->text(), c.code == kResultsEnglish ? "°F" : "°C");
        EXPECT_EQ(dialog.TxtXee->text(), c.room);
        QTest::keyClicks(dialog.TxtVee, c.typed + "-x");   // the filter drops "-" and "x"
        EXPECT_EQ(dialog.TxtVee->text(), c.typed);
        // The keypad's decimal key types the regional separator.
        if (c.typed.contains(QLatin1Char(','))) {
            dialog.TxtVee->clear();
            for (QChar ch : c.typed) {
                if (ch == QLatin1Char(','))
                    QTest::keyClick(dialog.TxtVee, Qt::Key_Period, Qt::KeypadModifier);
                else
                    QTest::keyClick(dialog.TxtVee, ch.toLatin1());
            }
            EXPECT_EQ(dialog.TxtVee->text(), c.typed);
        }
        messages.answers.assign(c.message ? 1 : 0, MsgAnswer::OK);
        messages.shown.clear();
        dialog.CmdOK->click();
        EXPECT_EQ(QFile::exists(SupplyChangeFilePath()), c.message == 0);
        if (c.message == 0)
            continue;
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].title, "  ***  ΠΡΟΣΟΧΗ   ***  ");
        EXPECT_EQ(messages.shown[0].icon, MsgIcon::Critical);
        if (c.message == 3) {
            EXPECT_TRUE(messages.shown[0].text.contains(rule3[c.code == kResultsEnglish]));
        }
    }
}

// Both windows open centred on the screen (a little below the middle).
TEST_F(ResultsWindowTest, WindowsOpenCentred)
{
    const QRect screen(0, 0, 1366, 768);
    platform::SetScreenArea(screen);
    Calculate(EnglishWorkedExample());
    auto w = Open();
    FrmPSVee dialog("78,00", "58,50", kResultsEnglish);
    dialog.show();
    for (QWidget* window : {static_cast<QWidget*>(w.get()), static_cast<QWidget*>(&dialog)}) {
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(screen.contains(frame)) << window->objectName().toStdString();
        EXPECT_NEAR(frame.center().x(), screen.center().x(), 4) << window->objectName().toStdString();
        if (frame.height() + 26 < screen.height()) {   // room for the 200 twips below the centre
            EXPECT_NEAR(frame.center().y(), screen.center().y() + 13, 4) << window->objectName().toStdString();
        }
    }
    platform::SetScreenArea({});
}

// The change through the window: dialog, recalculation, new boxes, the file
// and the marker; then a unit switch shows the new values in the new units.
TEST_F(ResultsWindowTest, NewSupplyTemperatureIsAppliedAndShown)
{
    Calculate(MetricStudy(kKcal, "50000", "10000"));
    auto w = Open();
    const QString present = TextOf(*w, "TxtDB_T");
    ModalScript modal{[&](QDialog& d) {
        auto& vee = dynamic_cast<FrmPSVee&>(d);
        EXPECT_EQ(vee.TxtTee->text(), present);
        EXPECT_EQ(vee.TxtXee->text(), "25,00");
        QTest::keyClicks(vee.TxtVee, "18");
        vee.CmdOK->click();
    }};
    w->CmdChangeT->click();
    ASSERT_TRUE(modal.steps.empty());
    EXPECT_TRUE(w->ShpVee->isHidden() == false);
    EXPECT_EQ(TextOf(*w, "TxtDB_T"), "18,00");
    EXPECT_EQ(TextOf(*w, "Text22"), "ΘΕΡΜΟΚΡ. < Ξ.Θ. > ΤΟΥ ΑΕΡΑ, ΣΤΗΝ ΕΞΟΔΟ ΤΗΣ ΜΟΝΑΔΑΣ..............");
    // Flow for the room sensible load over 25 - 18 °C, in m³/h.
    const double cfm = Study.SensLoad * 3.970923 / (1.08 * (77.0 - 64.4));
    EXPECT_NEAR(Number(*w, "TxtFlowRate"), cfm * 1.7, 0.5);
    EXPECT_NEAR(Number(*w, "TxtReheat"), Study.NewReheat, 0.05);
    EXPECT_FALSE(QFile::exists(SupplyChangeFilePath()));
    const ResultsFileContents results = ReadResultsFile();
    ASSERT_EQ(results.status, RecordStatus::Ok);
    EXPECT_EQ(results.unitCode, kResultsMetric);
    const StudyState& fromFile = results.s;
    EXPECT_FLOAT_EQ(fromFile.NewSupplyDB, 18.0f);

    // The coil message in the units shown.
    messages.answers = {MsgAnswer::OK};
    QTest::mouseDClick(w->Image2, Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.LastText().contains(FormatNumber(Study.NewCoilDB, "0.00") + "  [°C]"));

    // Switched to English, the new supply state is shown in °F.
    w->CmdUnitsR->click();
    EXPECT_EQ(TextOf(*w, "TxtDB_T"), "64,40");
    EXPECT_NEAR(Number(*w, "TxtFlowRate"), cfm, 0.5);
    messages.answers = {MsgAnswer::OK};
    QTest::mouseDClick(w->Image2, Qt::LeftButton);
    EXPECT_TRUE(messages.LastText().contains("  [°F]"));
    // Calculated again in °F: the coil leaving point within its roundings.
    EXPECT_NEAR(Study.NewCoilDB, fromFile.NewCoilDB * 9 / 5 + 32, 0.3);

    // Back to the study window while English is shown: the raised supply
    // temperature that the next calculation may apply again is in °C.
    messages.answers = {MsgAnswer::No};
    w->CmdRData->click();
    EXPECT_FLOAT_EQ(Study.NewSupplyDB, 18.0f);
}

// A study saved and then given a new supply temperature holds what the file
// does not: leaving the window asks to save it, as after a calculation.
TEST_F(ResultsWindowTest, NewSupplyTemperatureAfterASaveIsUnsavedData)
{
    Calculate(MetricStudy(kKcal, "50000", "10000"));
    auto w = Open();
    ASSERT_EQ(Study.IndependentStudy, -1);
    Study.DataNotSaved = 0;   // as a save leaves it
    ModalScript modal{[&](QDialog& d) {
        auto& vee = dynamic_cast<FrmPSVee&>(d);
        QTest::keyClicks(vee.TxtVee, "18");
        vee.CmdOK->click();
    }};
    w->CmdChangeT->click();
    ASSERT_TRUE(modal.steps.empty());
    EXPECT_NE(Study.DataNotSaved, 0);
    messages.answers = {MsgAnswer::Cancel};
    w->CmdRData->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.LastText().contains(QStringLiteral("ΔΕΝ έχουν < σωθεί >")));
    EXPECT_EQ(Study.BackFromResults, 0) << "Cancel keeps the window";
}

// An English study switched to metric and then given new supply temperatures
// twice: the dialog works in °C, each change matches the same change made in
// °F, and the window, the results file and the study state agree throughout.
TEST_F(ResultsWindowTest, SwitchedStudyTakesNewSupplyTemperaturesInTheUnitsShown)
{
    Calculate(EnglishWorkedExample());
    auto w = Open();
    w->CmdUnitsR->click();
    ASSERT_EQ(w->State().ResultsUnitCode, kResultsMetric);
    // No change made yet: the coil message knows no units but English.
    Study.ErrorCode = -100;
    messages.answers = {MsgAnswer::OK};
    w->MessagesRPS();
    EXPECT_TRUE(messages.LastText().contains("  [°F]"));
    EXPECT_TRUE(messages.LastText().contains("  [Btu/Lb]"));

    const auto change = [&](const QString& typed, int refusals) {
        ModalScript modal{[&](QDialog& d) {
            auto& vee = dynamic_cast<FrmPSVee&>(d);
            EXPECT_EQ(vee.TxtUV->text(), "°C");
            EXPECT_EQ(vee.TxtXee->text(), "25,60");   // 78 °F shown to 0.1 °C
            if (refusals) {   // 4 °C below the room: the 5 °C rule
                messages.answers = {MsgAnswer::OK};
                QTest::keyClicks(vee.TxtVee, "21,56");
                vee.CmdOK->click();
                EXPECT_TRUE(messages.LastText().contains("5 [°C]"));
                vee.TxtVee->clear();
            }
            QTest::keyClicks(vee.TxtVee, typed);
            vee.CmdOK->click();
        }};
        w->CmdChangeT->click();
        ASSERT_TRUE(modal.steps.empty());
    };
    const auto expectAgreement = [&] {
        const ResultsFileContents results = ReadResultsFile();
        ASSERT_EQ(results.status, RecordStatus::Ok);
        EXPECT_EQ(results.unitCode, kResultsMetric);
        const StudyState& fromFile = results.s;
        EXPECT_EQ(Study.MetricUnits, 1);
        for (auto [box, held, filed] : {std::tuple{"TxtSpaDB", Study.RoomDB, fromFile.RoomDB},
                                        std::tuple{"TxtDB_T", Study.NewSupplyDB, fromFile.NewSupplyDB},
                                        std::tuple{"TxtDB_M", Study.MixDB, fromFile.MixDB},
                                        std::tuple{"TxtFlowRate", Study.NewAirFlow, fromFile.NewAirFlow}}) {
            EXPECT_FLOAT_EQ(held, filed) << box;
            EXPECT_NEAR(Number(*w, box), held, 0.006) << box;
        }
        EXPECT_FLOAT_EQ(Study.SensLoad, fromFile.SensLoad);
        EXPECT_FLOAT_EQ(Study.NewCoilLoad, fromFile.NewCoilLoad);
    };
    // The same changes typed in °F (18,3 °C is 64,9 °F, 19 °C is 66,2 °F),
    // for the room of 25,6 °C (78,08 °F) and the load of 25.183,1 kcal/h.
    const auto flowAt = [](double newF) { return 25183.1 * 3.970923 / (1.08 * (78.08 - newF)) * 1.7; };

    change("18,3", 1);
    EXPECT_EQ(TextOf(*w, "TxtDB_T"), "18,30");
    EXPECT_NEAR(Study.NewAirFlow, flowAt(64.9), 0.2);
    EXPECT_NEAR(Study.RoomDB, 25.6, 1e-3);
    expectAgreement();

    change("19", 0);
    EXPECT_EQ(TextOf(*w, "TxtDB_T"), "19,00");
    EXPECT_NEAR(Study.NewAirFlow, flowAt(66.2), 0.2);
    EXPECT_NEAR(Study.RoomDB, 25.6, 1e-3);
    expectAgreement();

    messages.answers = {MsgAnswer::OK};
    w->MessagesRPS();
    EXPECT_TRUE(messages.LastText().contains("  [°C]"));
    EXPECT_TRUE(messages.LastText().contains("  [Kcal/Kg]"));   // as the window shows enthalpies
    Study.ErrorCode = 0;
}

// A winter study in English units: humidifier water in lb/h, the winter
// headings and special data, a "not computed" supply point showing the coil
// point, no supply-temperature change; in kg/h after a switch to metric.
TEST_F(ResultsWindowTest, WinterStudyShowsTheHumidifierInItsUnits)
{
    StudyState& s = Study;
    SetLoadUnits(kBtuF, nullptr);
    s.IsSummer = 0;
    s.IsWinter = 1;
    s.OutDB = 23;
    s.OutWB = 20;
    s.RoomDB = 70;
    s.RoomWB = 55;
    s.MixDB = 60;
    s.MixWB = 48;
    s.MixH = kNotComputedWinter;   // shown as dashes, never converted
    s.CoilDB = 95;
    s.CoilWB = 62;
    s.CoilH = 27.75f;
    s.SupplyDB = s.SupplyWB = s.SupplyH = kNotComputedWinter;
    s.SensLoad = 80000;
    s.SupplyFlow = 3000;
    s.CoilLoad = 110000;
    s.OutRH = 70;
    s.RoomRH = 40;
    s.StudyTitle = QStringLiteral("Μελέτη χειμώνα");
    s.FreshAirAmount = s.FreshAirFlow = s.FreshAirGiven = 600;
    s.FreshAirKind = QStringLiteral("C");
    s.KindMixing = 1;
    s.SummerAirFlow = 3200;
    s.HighRHResults[26] = 10;   // humidifier water, kg/h
    ASSERT_TRUE(WriteStudyInputFile(QStringLiteral("AAA_NA"), s));
    ASSERT_TRUE(WriteStudyResultsFile(QStringLiteral("AAA_NA"), kResultsEnglish, s));
    Entries.StudyWindow(Season::Winter).SensText = [] { return QStringLiteral("80.000"); };
    Entries.StudyWindow(Season::Winter).KindText = [] { return QStringLiteral("Ανάμιξη Αέρα Ανακυκλοφορίας, με Νωπό Αέρα"); };
    Entries.StudyWindow(Season::Winter).KindyIndex = [] { return 1; };

    auto w = Open();
    EXPECT_EQ(TextOf(*w, "TxtReheat"), "22,0");
    EXPECT_EQ(TextOf(*w, "TxtRehUN"), "[Lb/h]");
    EXPECT_TRUE(TextOf(*w, "Text11").startsWith("Ικανότητα Υγραντήρων, σε παροχή"));
    EXPECT_EQ(TextOf(*w, "TxtDB_T"), "95,00");
    EXPECT_EQ(TextOf(*w, "TxtH_M"), "----");
    EXPECT_EQ(TextOf(*w, "Text22"), "ΘΕΡΜΟΚΡΑΣΙΑ ΞΗΡΟΥ ΘΕΡΜΟΜΕΤΡΟΥ ΜΕΤΑ ΤΗΝ ΚΛ. ΜΟΝΑΔΑ...........");
    EXPECT_EQ(TextOf(*w, "TxtIndepR"), "Ψυχρομετρικοί Υπολογισμοί Αέρος    (Περίοδος Χειμώνα)");
    EXPECT_EQ(TextOf(*w, "TxtIndepWD"), "Ψυχρομετρικοί Υπολογισμοί για Χειμώνα");
    EXPECT_FALSE(w->FrameW->isHidden());
    EXPECT_EQ(TextOf(*w, "LblSpecial"), "Παροχή Αέρα από την Περίοδο του Καλοκαιριού, σε [ CFM ] :");
    EXPECT_EQ(TextOf(*w, "TxtSpecial"), "3.200,0");
    EXPECT_EQ(w->Frame8->title(), " Παροχή Αέρα και Θερμική Ισχύς Κλιματιστικής Μονάδας ");
    // A separate unit shows its coil leaving temperature; not computed: dashes.
    Entries.StudyWindow(Season::Winter).KindyIndex = [] { return 0; };
    w->Form_Activate();
    EXPECT_EQ(TextOf(*w, "LblSpecial"), "Θερμoκρασία  Εξόδου του Αέρα από το Στοιχείο, σε [°F ] :");
    EXPECT_EQ(TextOf(*w, "TxtSpecial"), "----");

    ModalScript noDialog;
    w->CmdChangeT->click();
    EXPECT_TRUE(noDialog.shown.empty());
    // A winter study has no change of supply temperature: the button says so
    // by being greyed, rather than doing nothing when clicked.
    EXPECT_FALSE(w->CmdChangeT->isEnabled());

    // In metric units the study is calculated again there: the water in kg/h,
    // the summer flow in m³/h.
    Entries.StudyWindow(Season::Winter).KindyIndex = [] { return 1; };
    w->CmdUnitsR->click();
    EXPECT_EQ(w->State().ResultsUnitCode, kResultsMetric);
    EXPECT_EQ(TextOf(*w, "TxtReheat"), FormatNumber(Study.HumidifierWaterKg, "#,##0.0"));
    EXPECT_EQ(TextOf(*w, "TxtRehUN"), "[Kg/h]");
    EXPECT_EQ(TextOf(*w, "LblSpecial"), "Παροχή Αέρα από την Περίοδο του Καλοκαιριού, σε [ m³/h ] :");
    EXPECT_EQ(TextOf(*w, "TxtSpecial"), "5.440,0");
    EXPECT_EQ(Study.TypedLatLoad, 0.0);
}

TEST_F(ResultsWindowTest, CancelledDialogAndRefusedTemperatureChangeNothing)
{
    Calculate(EnglishWorkedExample());
    auto w = Open();
    const auto before = AllTexts(*w);
    {
        ModalScript modal{[](QDialog& d) { dynamic_cast<FrmPSVee&>(d).CmdCancel->click(); }};
        w->CmdChangeT->click();
    }
    EXPECT_EQ(AllTexts(*w), before);

    // A study whose file carries no room sensible load gets no positive air
    // flow at any new temperature: refused with a message, nothing changes.
    StudyState noLoad = Study;
    noLoad.SensLoad = 0;
    ASSERT_TRUE(WriteStudyResultsFile(QStringLiteral("AAA_NA"), kResultsEnglish, noLoad));
    const StudyState held = Study;
    ModalScript modal{[&](QDialog& d) {
        auto& vee = dynamic_cast<FrmPSVee&>(d);
        QTest::keyClicks(vee.TxtVee, "65");
        vee.CmdOK->click();
    }};
    messages.answers = {MsgAnswer::OK};
    w->CmdChangeT->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.LastText().contains("Παροχή Αέρα ΔΕΝ προκύπτει θετική"));
    EXPECT_EQ(AllTexts(*w), before);
    EXPECT_TRUE(w->ShpVee->isHidden());
    EXPECT_EQ(Study.SensLoad, held.SensLoad);
    EXPECT_EQ(Study.NewSupplyDB, held.NewSupplyDB);
    EXPECT_FALSE(QFile::exists(SupplyChangeFilePath()));
}

// A supply temperature kept from the previous calculation is applied while
// the window loads, without the dialog, and then forgotten.
TEST_F(ResultsWindowTest, KeptSupplyTemperatureIsReplayedAtLoad)
{
    Calculate(EnglishWorkedExample());
    Study.KeptSupplyDB = 65.0f;
    ModalScript noDialog;
    auto w = Open();
    EXPECT_TRUE(noDialog.shown.empty());
    EXPECT_EQ(Study.KeptSupplyDB, 0.0f);
    EXPECT_EQ(TextOf(*w, "TxtDB_T"), "65,00");
    EXPECT_NEAR(Number(*w, "TxtFlowRate"), 100000.0 / (1.08 * 13.0), 0.05);
    EXPECT_TRUE(w->ShpVee->isHidden() == false);
}

// The back buttons ask about an unsaved study; Cancel keeps the window.
TEST_F(ResultsWindowTest, BackButtonsAskAboutUnsavedDataAndShowTheStudyWindow)
{
    struct Case {
        const char* button;
        int16_t notSaved;
        std::vector<MsgAnswer> answers;
        bool back;
        bool saveCancelled = false;   // the file dialog of the Yes is cancelled
    } cases[] = {
        {"CmdDData", -1, {MsgAnswer::Cancel}, false}, {"CmdRData", -1, {MsgAnswer::No}, true},
        {"CmdTELOS", -1, {MsgAnswer::Yes}, true},     {"CmdTELOS", 0, {}, true},
        // A save that does not happen keeps the results on the screen.
        {"CmdTELOS", -1, {MsgAnswer::Yes}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.answers.size()));
        Entries.ShowStudyFileDialog = [&] {
            Study.FileName = c.saveCancelled ? QStringLiteral("Escape") : folder.file(QStringLiteral("saved"));
        };
        Calculate(EnglishWorkedExample());
        Study.DataNotSaved = c.notSaved;
        Study.FileName = QStringLiteral("x.AIR");
        studyWindowVisible.clear();
        auto w = Open();
        messages.shown.clear();
        messages.answers.assign(c.answers.begin(), c.answers.end());
        w->findChild<QPushButton*>(c.button)->click();
        EXPECT_EQ(messages.shown.size(), c.answers.size());
        if (!c.answers.empty()) {
            EXPECT_EQ(messages.shown[0].buttons, MsgButtons::YesNoCancel);
            EXPECT_EQ(messages.shown[0].defaultButton, 2);
            EXPECT_EQ(messages.shown[0].text, "!! Υπάρχουν Δεδομένα, που ΔΕΝ έχουν < σωθεί > !!\r"
                                              "        Θέλετε να < σώσω > τα Δεδομένα ?");
        }
        EXPECT_EQ(w->isVisible(), !c.back);
        EXPECT_EQ(Study.BackFromResults, c.back ? -1 : 0);
        const std::vector<bool> shownAgain{false, true}, hidden{false};
        EXPECT_EQ(studyWindowVisible, c.back ? shownAgain : hidden);
        EXPECT_EQ(Study.DataNotSaved, c.back ? 0 : c.notSaved);
        EXPECT_EQ(Study.FileName.isEmpty(), c.back || c.saveCancelled);
        EXPECT_TRUE(Study.Answer.isEmpty());
        Study.BackFromResults = 0;
    }
}

TEST_F(ResultsWindowTest, DiagnosticsNeedShiftCtrlAndAltTogether)
{
    // The dew point is given in °F for a study in Btu/h with °F (typed so or
    // switched to English), else in °C.
    struct Case {
        SummerStudy study;
        bool switched;
        QString dewPoint;
    } cases[] = {
        {MetricStudy(kKcal, "50000", "10000"), false, "°C"},
        {MetricStudy(kKcal, "50000", "10000"), true, "°F"},
        {EnglishWorkedExample(), true, "°C"},
    };
    for (const Case& c : cases) {
        Calculate(c.study);
        auto w = Open();
        if (c.switched)
            w->CmdUnitsR->click();
        messages.answers = {MsgAnswer::OK};
        QTest::keyClick(w->TxtDB_T, Qt::Key_D, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        EXPECT_TRUE(messages.LastText().contains(c.dewPoint)) << c.study.name;
        EXPECT_TRUE(messages.LastText().contains(QString("... Ο υπολογισμένος < ESHF > είναι : ") +
                                                 FormatNumber(RoundTo(Study.EshfReached, 3), "0.###")))
            << c.study.name;
        messages.shown.clear();
    }

    Calculate(EnglishWorkedExample());
    auto w = Open();
    for (Qt::KeyboardModifiers mods : {Qt::ControlModifier | Qt::AltModifier, Qt::ShiftModifier | Qt::AltModifier})
        QTest::keyClick(w->TxtDB_T, Qt::Key_D, mods);
    EXPECT_TRUE(messages.shown.empty());
    messages.answers = {MsgAnswer::OK};
    QTest::keyClick(w->TxtDB_T, Qt::Key_D, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "... BF, ESHF και Tadp...");
    EXPECT_TRUE(messages.LastText().contains("< BF > παράκαμψης του Στοιχείου είναι : 0,15"));
    EXPECT_TRUE(messages.LastText().contains("54,4 °F"));
    // The supply point was not computed (no reheat): no coil line.
    EXPECT_FALSE(messages.LastText().contains("< Τ >"));
}

// The window opens at the size that holds both tabs: changing the tab never
// makes it jump.
TEST_F(ResultsWindowTest, KeepsItsSizeWhenTheTabChanges)
{
    Calculate(EnglishWorkedExample());
    auto w = Open();
    QApplication::processEvents();
    auto* tabs = w->findChild<QTabWidget*>("SSTab1");
    ASSERT_NE(tabs, nullptr);
    const QSize opened = w->size();
    for (int tab : {1, 0, 1}) {
        tabs->setCurrentIndex(tab);
        QApplication::processEvents();
        EXPECT_EQ(w->size(), opened) << "tab " << tab;
    }
}

// A raised supply temperature kept for the next calculation is offered again
// in the units of the study: °F for a study typed in °F, whatever was shown.
TEST_F(ResultsWindowTest, KeptSupplyQuestionNamesTheStudysUnits)
{
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english ? "°F study" : "°C study");
        Calculate(english ? EnglishWorkedExample() : MetricStudy(kKcal, "50000", "10000"));
        auto w = Open();
        ModalScript modal{[&](QDialog& d) {
            auto& vee = dynamic_cast<FrmPSVee&>(d);
            QTest::keyClicks(vee.TxtVee, english ? "64" : "18");
            vee.CmdOK->click();
        }};
        w->CmdChangeT->click();
        w->CmdUnitsR->click();   // shown in the other system when leaving
        messages.answers = {MsgAnswer::No};
        w->CmdRData->click();
        w.reset();

        messages.answers = {MsgAnswer::Cancel};
        Study.ErrorCode = -100;
        MessagesPS();
        Study.ErrorCode = 0;
        ASSERT_FALSE(messages.shown.empty());
        EXPECT_TRUE(messages.LastText().contains(english ? "64,0 [°F]" : "18,0 [°C]")) << messages.LastText().toStdString();
    }
}

// The data tab shows the loads exactly as typed, nine digits included, and a
// picture of it is left beside the test program.
TEST_F(ResultsWindowTest, DataTabShowsNineDigitLoadsAsTyped)
{
    Calculate(MetricStudy(kWatt, "123456789", "2500000"));
    auto w = Open();
    w->SSTab1->setCurrentIndex(0);
    EXPECT_EQ(TextOf(*w, "TxtSens"), "123.456.789,00");
    EXPECT_EQ(TextOf(*w, "TxtLat"), "2.500.000,00");
    // Every digit is visible in its box.
    for (const char* name : {"TxtSens", "TxtLat"}) {
        auto* box = w->findChild<QLineEdit*>(name);
        ASSERT_NE(box, nullptr);
        EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->text()) + 8) << name;
    }
    w->grab().save(QApplication::applicationDirPath() + QStringLiteral("/results_data_tab_nine_digits.png"));
}

// The result boxes of the window, which show values the calculation makes
// (the data boxes show what was typed, or what the checks bound).
const char* const kResultBoxes[] = {"TxtSens", "TxtLat",  "TxtOA",   "TxtDB_M",  "TxtWB_M",     "TxtH_M",
                                    "TxtDB_T", "TxtWB_T", "TxtH_T",  "TxtPower", "TxtFlowRate", "TxtReheat",
                                    "TxtFA",   "TxtSpecial", "TxtEnvDB", "TxtEnvWB", "TxtEnvRH", "TxtSpaDB",
                                    "TxtSpaWB", "TxtSpaRH"};

TEST_F(ResultsWindowTest, ResultBoxesShowTheLargestValuesTheChecksAdmitWhole)
{
    // Studies at the corners of what the summer checks admit, with the
    // largest loads and fresh air that the boxes take, in every load unit and
    // both unit systems of the results.
    std::map<QString, int> refusals;
    platform::SetMessageResponder([&refusals](const platform::MessageRequest& r) {
        ++refusals[r.text.left(60)];
        return r.buttons == MsgButtons::OK ? MsgAnswer::OK : MsgAnswer::No;
    });
    std::map<QString, QString> widest;
    int shown = 0;
    const char* const outdoor[][3] = {{"54", "", "100"}, {"54", "", "18"}, {"36", "", "40"}, {"35", "", "90"}};
    const char* const room[][3] = {{"33", "", "35"}, {"10", "", "80"}, {"26", "", "50"}, {"33", "", "80"}, {"21", "", "35"}};
    const char* const english[][2] = {{"130", "92"}, {"130", "50"}, {"97", "78"}, {"95", "70"}};
    for (int16_t unit = 1; unit <= 6; ++unit) {
        for (int kind = 0; kind < 4; ++kind) {
            for (const auto& out : outdoor) {
                for (const auto& in : room) {
                    SummerStudy study = MetricStudy(unit, "999999999", kind == 3 ? "0" : "999999999");
                    study.kind = kind;
                    study.envDB = QString::fromLatin1(out[0]);
                    study.envWB = {};
                    study.envRH = QString::fromLatin1(out[2]);
                    study.spaDB = QString::fromLatin1(in[0]);
                    study.spaWB = {};
                    study.spaRH = QString::fromLatin1(in[2]);
                    if (unit == 6) {
                        const int i = int(&out - outdoor);
                        study.envDB = QString::fromLatin1(english[i][0]);
                        study.spaDB = QString::fromLatin1(english[int(&in - room) % 4][1]);
                    }
                    study.amount = QStringLiteral("999999999");
                    // The wet bulbs as the window computes them.
                    const bool metric = unit != 6;
                    study.envWB = ToLocalDecimal(WetBulbFromRH(true, ParseNumber(study.envDB), ParseNumber(study.envRH), metric).WetBulb);
                    study.spaWB = ToLocalDecimal(WetBulbFromRH(false, ParseNumber(study.spaDB), ParseNumber(study.spaRH), metric).WetBulb);
                    if (!TryCalculate(study)) continue;
                    ++shown;
                    FrmPSRes w;
                    if (!w.Load()) continue;
                    for (int pass = 0; pass < 2; ++pass) {
                        for (const char* name : kResultBoxes) {
                            auto* box = w.findChild<QLineEdit*>(QString::fromLatin1(name));
                            if (!box) continue;
                            QString& kept = widest[QString::fromLatin1(name)];
                            if (box->fontMetrics().horizontalAdvance(box->text()) > box->fontMetrics().horizontalAdvance(kept))
                                kept = box->text();
                            EXPECT_GE(box->width(), WidthToShow(box, box->text()))
                                << name << " " << box->text().toStdString() << " unit " << unit << " kind " << kind;
                        }
                        if (w.CmdUnitsR->isEnabled()) w.CmdUnitsR->click();
                    }
                }
            }
        }
    }
    // The largest values seen: some 10^13 in Btu/h, with a digit to spare in
    // the boxes.
    for (const char* name : {"TxtPower", "TxtReheat", "TxtFlowRate", "TxtSens"})
        EXPECT_GE(ParseNumber(widest[QString::fromLatin1(name)]), 1e11) << name;
    EXPECT_GT(shown, 100);
    EXPECT_FALSE(refusals.empty());   // corners beyond the method are refused, not shown
    platform::SetMessageResponder({});
}
