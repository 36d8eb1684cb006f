// The load-unit flags and the unit captions of the study and results windows.
#include "StudyTestSupport.h"
#include "shell/LoadUnits.h"
#include "shell/StudyState.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

namespace {

// A window with caption boxes of the given names (LblAmount and Text11 are
// labels, the rest text boxes); every caption starts as "-".
class CaptionWindow {
public:
    explicit CaptionWindow(const QStringList& names)
    {
        for (const QString& name : names) {
            // The casts give both branches the one type the conditional needs. The window is the
            // parent and deletes the boxes.
            QWidget* w = name.startsWith("Lbl") || name == "Text11"
                             ? static_cast<QWidget*>(new QLabel(QStringLiteral("-"), &window))
                             : static_cast<QWidget*>(new QLineEdit(QStringLiteral("-"), &window));
            // The object name is the key by which findChild, and so operator[], finds a box.
            w->setObjectName(name);
        }
    }
    // A name the window lacks gives "<missing>", which can't be mistaken for the untouched "-" or
    // for a real caption.
    QString operator[](const QString& name) const
    {
        if (auto* e = window.findChild<QLineEdit*>(name)) return e->text();
        if (auto* l = window.findChild<QLabel*>(name)) return l->text();
        return QStringLiteral("<missing>");
    }
    QWidget window;
};

// TxtAHUnits, TxtAHUn and TxtUnLat are the boxes that the winter window further down does without.
const QStringList kSummerNames{"LblAmount", "TxtDBUnits", "TxtWBUnits", "TxtAHUnits", "TxtDBUn",
                               "TxtWBUn",   "TxtAHUn",    "TxtUnSens",  "TxtUnLat"};
// Shares several names with the summer list, so one name can be checked in both windows, but
// SetResultUnitLabels fills this one.
const QStringList kResultNames{"TxtDBUnits", "TxtWBUnits", "TxtDBUn",  "TxtWBUn",  "TxtUnSens",
                               "TxtUnLat",   "TxtOAUn",    "TxtDBMUn", "TxtWBMUn", "TxtHMUn",
                               "TxtDBTUn",   "TxtWBTUn",   "TxtHTUn",  "TxtFRUn",  "TxtPUn",
                               "Text11",     "TxtRehUN",   "TxtFAUn",  "TxtEnvDB", "TxtEnvWB",
                               "TxtEnvRH",   "TxtSpaDB",   "TxtSpaWB", "TxtSpaRH"};

class LoadUnitsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Study is global and outlives a test, so each test starts by clearing it; the separators
        // are then set on the cleared state.
        ResetStudyState();
        UseGreekSeparators();
    }
    // A copy of the six load flags and, under the same keys with an "r" in front, the six result
    // flags. Being a copy, it can be kept and compared after a later call.
    std::map<QString, int16_t> Flags() const
    {
        const StudyState& s = Study;
        return {{"W", s.LoadUnitWatt}, {"K", s.LoadUnitKcal}, {"KW", s.LoadUnitKW},
                {"RT", s.LoadUnitRT},  {"Bh", s.LoadUnitBtuh}, {"B", s.LoadUnitBtu},
                {"rW", s.ResultUnitWatt}, {"rK", s.ResultUnitKcal}, {"rKW", s.ResultUnitKW},
                {"rRT", s.ResultUnitRT},  {"rBh", s.ResultUnitBtuh}, {"rB", s.ResultUnitBtu}};
    }
};

} // namespace

TEST_F(LoadUnitsTest, EachLoadUnitSetsItsFlagsCodesAndSummerCaptions)
{
    struct Case {
        int16_t n;
        const char* word;
        const char* flag;
        // The two codes are not plain opposites: unit 5 sets both to 32, which goes with metric
        // captions and a load in Btu/h, while unit 6 sets 0 and 1 and turns all the captions
        // English.
        int16_t metric, english;
        const char* amount;
        const char* temperature;
        const char* humidity;
        const char* load;
    };
    const Case cases[] = {
        {1, "WATT", "W", 1, 0, "Νωπός Αέρας, σε [ m³/h ]", "[°C]", "[gr/Kg]", "[Watts]"},
        {2, "KCAL", "K", 1, 0, "Νωπός Αέρας, σε [ m³/h ]", "[°C]", "[gr/Kg]", "[Kcal/h]"},
        {3, "KW", "KW", 1, 0, "Νωπός Αέρας, σε [ m³/h ]", "[°C]", "[gr/Kg]", "[Kw]"},
        {4, "RT", "RT", 1, 0, "Νωπός Αέρας, σε [ m³/h ]", "[°C]", "[gr/Kg]", "[RT]"},
        {5, "BTUh", "Bh", 32, 32, "Νωπός Αέρας, σε [ m³/h ]", "[°C]", "[gr/Kg]", "[Btu/h]"},
        {6, "BTU", "B", 0, 1, "Νωπός Αέρας, σε [ CFM ]", "[°F]", "[Grains/Lb]", "[Btu/h]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        ResetStudyState();
        Study.IsSummer = 1;   // a calculation's 1 selects the summer window like -1
        CaptionWindow w(kSummerNames);
        SetLoadUnits(c.n, &w.window);
        EXPECT_EQ(Study.LoadUnitName, QString::fromLatin1(c.word));
        EXPECT_EQ(Study.MetricUnits, c.metric);
        EXPECT_EQ(Study.EnglishUnits, c.english);
        for (const auto& [name, value] : Flags()) {
            // True for two of the twelve keys: for "KW" these are "KW" and "rKW". All the others
            // must be 0, so a second unit left on would fail.
            const bool set = name == QString::fromLatin1(c.flag) || name == "r" + QString::fromLatin1(c.flag);
            EXPECT_EQ(value, set ? -1 : 0) << name.toStdString();
        }
        EXPECT_EQ(w["LblAmount"], QString::fromUtf8(c.amount));
        for (const char* name : {"TxtDBUnits", "TxtWBUnits", "TxtDBUn", "TxtWBUn"})
            EXPECT_EQ(w[name], QString::fromUtf8(c.temperature)) << name;
        EXPECT_EQ(w["TxtAHUnits"], QString::fromUtf8(c.humidity));
        EXPECT_EQ(w["TxtAHUn"], QString::fromUtf8(c.humidity));
        EXPECT_EQ(w["TxtUnSens"], QString::fromUtf8(c.load));
        EXPECT_EQ(w["TxtUnLat"], QString::fromUtf8(c.load));
    }
}

TEST_F(LoadUnitsTest, OutOfRangePositionKeepsTheUnitAndRewritesItsCaptions)
{
    Study.IsSummer = -1;
    CaptionWindow first(kSummerNames);
    SetLoadUnits(2, &first.window);
    // Taken after unit 2 is chosen, so it holds the Kcal flags that the calls below must leave
    // alone.
    const auto before = Flags();
    // The positions just outside the valid range of 1 to 6.
    for (int16_t n : {int16_t(0), int16_t(7)}) {
        // A new window whose captions are all "-", so finding [Kcal/h] in it proves that the call
        // wrote the caption again from the kept unit.
        CaptionWindow w(kSummerNames);
        SetLoadUnits(n, &w.window);
        EXPECT_EQ(Flags(), before);
        EXPECT_EQ(Study.LoadUnitName, QStringLiteral("KCAL"));
        EXPECT_EQ(w["TxtUnSens"], QStringLiteral("[Kcal/h]"));
        EXPECT_EQ(w["TxtDBUnits"], QStringLiteral("[°C]"));
    }

    // With every flag clear (after a study window unloads) nothing is written.
    ResetStudyState();
    // A season is chosen, so the missing unit alone must be what keeps the captions unwritten.
    Study.IsSummer = -1;
    CaptionWindow w(kSummerNames);
    SetLoadUnits(0, &w.window);
    for (const QString& name : kSummerNames) EXPECT_EQ(w[name], QStringLiteral("-")) << name.toStdString();
}

TEST_F(LoadUnitsTest, WinterWindowGetsItsCaptionsAndNoSeasonGetsNone)
{
    const QStringList winter{"LblAmount", "TxtDBUnits", "TxtWBUnits", "TxtDBUn", "TxtWBUn", "TxtUnSens"};
    Study.IsWinter = -1;
    CaptionWindow w(winter);
    SetLoadUnits(6, &w.window);
    EXPECT_EQ(w["LblAmount"], QStringLiteral("Νωπός Αέρας, σε [ CFM ]"));
    EXPECT_EQ(w["TxtWBUn"], QStringLiteral("[°F]"));
    EXPECT_EQ(w["TxtUnSens"], QStringLiteral("[Btu/h]"));
    // The same window goes from unit 6 to unit 3, so the English captions already written must be
    // replaced and not only the initial "-".
    SetLoadUnits(3, &w.window);
    EXPECT_EQ(w["TxtUnSens"], QStringLiteral("[Kw]"));
    EXPECT_EQ(w["TxtDBUnits"], QStringLiteral("[°C]"));

    // The summer window while the winter flag is in force (the elementary
    // process sets it) keeps every caption of its own in step.
    CaptionWindow summer(kSummerNames);
    // IsWinter is still -1 here, yet the humidity and latent load boxes, which the winter window
    // lacks, must follow each change. The explicit int16_t and the decay of the literals to const
    // char* give both tuples one type, which the braced list needs.
    for (const auto& [n, humidity, load] :
         {std::tuple{int16_t(2), "[gr/Kg]", "[Kcal/h]"}, std::tuple{int16_t(6), "[Grains/Lb]", "[Btu/h]"}}) {
        SetLoadUnits(n, &summer.window);
        EXPECT_EQ(summer["TxtUnSens"], QString::fromUtf8(load));
        EXPECT_EQ(summer["TxtUnLat"], QString::fromUtf8(load));
        EXPECT_EQ(summer["TxtAHUnits"], QString::fromUtf8(humidity));
        EXPECT_EQ(summer["TxtAHUn"], QString::fromUtf8(humidity));
    }

    // With neither season set the unit is still recorded in the flags, but no caption of the
    // window is touched.
    ResetStudyState();
    CaptionWindow none(kSummerNames);
    SetLoadUnits(1, &none.window);
    EXPECT_EQ(Study.LoadUnitWatt, -1);
    for (const QString& name : kSummerNames) EXPECT_EQ(none[name], QStringLiteral("-"));
}

TEST_F(LoadUnitsTest, ResultCaptionsFollowTheStudyUnits)
{
    struct Case {
        const char* name;
        int16_t n;          // load unit of the study
        // Set apart from the load unit because the study shown may differ from what SetLoadUnits
        // stored.
        int16_t code;       // MetricUnits of the study shown
        // Zero means that fresh air is given as a percentage: TxtOAUn then shows [ % ], while the
        // flow captions TxtFRUn and TxtFAUn keep [m³/h] or [CFM].
        float freshAir;
        const char* temperature;
        const char* load;
        const char* freshAirUnit;
        // Follows the load unit as well as the code: Kcal and the Btu/h of code 32 give [Kcal/Kg],
        // Watts and RT give [KJ/Kg], and code 0 gives [Btu/Lb].
        const char* enthalpy;
        const char* flow;
        const char* reheat;
    };
    const Case cases[] = {
        {"kcal/h", 2, 1, 1500, "[°C]", "[Kcal/h]", "[m³/h]", "[Kcal/Kg]", "[m³/h]", "[Kcal/h]"},
        {"watts", 1, 1, 1500, "[°C]", "[Watts]", "[m³/h]", "[KJ/Kg]", "[m³/h]", "[Watts]"},
        {"RT, percentage", 4, 1, 0, "[°C]", "[RT]", "[ % ]", "[KJ/Kg]", "[m³/h]", "[RT]"},
        {"Btu/h with C", 5, 32, 0, "[°C]", "[Btu/h]", "[ % ]", "[Kcal/Kg]", "[m³/h]", "[Btu/h]"},
        {"English", 6, 0, 1000, "[°F]", "[Btu/h]", "[CFM]", "[Btu/Lb]", "[CFM]", "[Btu/h]"},
        {"English, percentage", 6, 0, 0, "[°F]", "[Btu/h]", "[ % ]", "[Btu/Lb]", "[CFM]", "[Btu/h]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetStudyState();
        // The state has just been reset in this loop, so the separators of SetUp are set again.
        Study.DecimalSep = QStringLiteral(",");
        Study.DecimalSepCode = ',';
        Study.ThousandsSepCode = '.';
        Study.IsSummer = 1;
        // Only there to be written to: the call is wanted for the unit flags it sets in Study, and
        // its captions are not looked at.
        CaptionWindow scratch(kSummerNames);
        SetLoadUnits(c.n, &scratch.window);
        // Must follow SetLoadUnits, which stores a MetricUnits value of its own and would
        // overwrite this one.
        Study.MetricUnits = c.code;
        Study.FreshAirAmount = c.freshAir;
        CaptionWindow w(kResultNames);
        SetResultUnitLabels(&w.window);
        for (const char* name : {"TxtDBUnits", "TxtWBUn", "TxtDBMUn", "TxtWBTUn"})
            EXPECT_EQ(w[name], QString::fromUtf8(c.temperature)) << name;
        EXPECT_EQ(w["TxtUnSens"], QString::fromUtf8(c.load));
        EXPECT_EQ(w["TxtPUn"], QString::fromUtf8(c.load));
        EXPECT_EQ(w["TxtOAUn"], QString::fromUtf8(c.freshAirUnit));
        EXPECT_EQ(w["TxtHMUn"], QString::fromUtf8(c.enthalpy));
        EXPECT_EQ(w["TxtHTUn"], QString::fromUtf8(c.enthalpy));
        EXPECT_EQ(w["TxtFRUn"], QString::fromUtf8(c.flow));
        EXPECT_EQ(w["TxtFAUn"], QString::fromUtf8(c.flow));
        EXPECT_EQ(w["TxtRehUN"], QString::fromUtf8(c.reheat));
        EXPECT_EQ(w["Text11"], QStringLiteral("-"));   // summer keeps the reheat caption
    }
}

TEST_F(LoadUnitsTest, WinterResultsShowTheHumidifierRow)
{
    // The caption ends in a row of 49 dots, so the comparison also fixes their number.
    const QString caption = QStringLiteral("Ικανότητα Υγραντήρων, σε παροχή") + QString(49, '.');
    // No load unit is chosen in this test, so the humidifier's unit has to come from MetricUnits:
    // codes 1 and 32 give [Kg/h], code 0 gives [Lb/h].
    for (auto [code, unit] : {std::pair{int16_t(1), "[Kg/h]"}, std::pair{int16_t(32), "[Kg/h]"},
                              std::pair{int16_t(0), "[Lb/h]"}}) {
        Study.IsSummer = 0;
        Study.IsWinter = 1;
        Study.MetricUnits = code;
        CaptionWindow w(kResultNames);
        SetResultUnitLabels(&w.window);
        EXPECT_EQ(w["Text11"], caption);
        // In summer the same box carries the load unit of the reheat, so the season decides what
        // its unit stands for.
        EXPECT_EQ(w["TxtRehUN"], QString::fromLatin1(unit));
    }
}

TEST_F(LoadUnitsTest, ResultValuesUseTheRegionalDecimalSeparator)
{
    Study.MetricUnits = 7;   // no captions for an unknown code, values all the same
    Study.OutDB = 35;
    Study.OutWB = -5.5f;
    Study.OutRH = 50;
    Study.RoomDB = 1234.5f;
    Study.RoomWB = 0.25f;
    Study.RoomRH = 49.84f;
    CaptionWindow w(kResultNames);
    SetResultUnitLabels(&w.window);
    // Temperatures get two decimals and relative humidities one, so 49.84 becomes "49,8". The
    // decimal separator is the regional comma, but thousands are not grouped: 1234.5 gives
    // "1234,50".
    EXPECT_EQ(w["TxtEnvDB"], QStringLiteral("35,00"));
    EXPECT_EQ(w["TxtEnvWB"], QStringLiteral("-5,50"));
    EXPECT_EQ(w["TxtEnvRH"], QStringLiteral("50,0"));
    EXPECT_EQ(w["TxtSpaDB"], QStringLiteral("1234,50"));
    EXPECT_EQ(w["TxtSpaWB"], QStringLiteral("0,25"));
    EXPECT_EQ(w["TxtSpaRH"], QStringLiteral("49,8"));
    EXPECT_EQ(w["TxtDBUnits"], QStringLiteral("-"));
}

TEST(UnitCaptions, AreWorkedOutWithoutAWindowAndFromTheStateGiven)
{
    // The captions come from the state passed in, never the program's own.
    ResetStudyState();
    // A state of its own beside the global Study, which stays cleared, so a caption taken from
    // Study by mistake would be missing or wrong.
    StudyState s;
    EXPECT_TRUE(StudyWindowUnitCaptions(s).empty()) << "no season, no unit: nothing to write";
    s.IsWinter = 1;
    s.LoadUnitKW = -1;
    s.MetricUnits = 1;
    const UnitCaptions study = StudyWindowUnitCaptions(s);
    // The captions come as pairs of box name and text. The map allows a lookup by name, and at()
    // throws on a missing name, which fails the test.
    const std::map<QString, QString> winter(study.begin(), study.end());
    EXPECT_EQ(winter.at("TxtDBUnits"), QStringLiteral("[°C]"));
    EXPECT_EQ(winter.at("TxtUnSens"), QStringLiteral("[Kw]"));
    EXPECT_EQ(winter.at("LblAmount"), QStringLiteral("Νωπός Αέρας, σε [ m³/h ]"));
    EXPECT_TRUE(Study.IsWinter == 0 && Study.LoadUnitKW == 0) << "the global state is not read or written";

    // The same state is changed further, so IsWinter and the KW flag stay set. Code 0 must win
    // over the Kcal result flag: the load caption is [Btu/h], not [Kcal/h].
    s.MetricUnits = 0;
    s.IsSummer = 1;
    s.ResultUnitKcal = -1;
    const UnitCaptions results = ResultUnitCaptions(s);
    const std::map<QString, QString> english(results.begin(), results.end());
    EXPECT_EQ(english.at("TxtDBMUn"), QStringLiteral("[°F]"));
    EXPECT_EQ(english.at("TxtPUn"), QStringLiteral("[Btu/h]"));
    EXPECT_EQ(english.at("TxtHTUn"), QStringLiteral("[Btu/Lb]"));
    EXPECT_EQ(english.at("TxtFRUn"), QStringLiteral("[CFM]"));
    EXPECT_EQ(english.at("TxtOAUn"), QStringLiteral("[ % ]")) << "no amount of fresh air: a percentage";
    // Only the code changes; season and unit flags stay set, so the empty result is due to the
    // code alone.
    s.MetricUnits = 7;
    EXPECT_TRUE(ResultUnitCaptions(s).empty()) << "an unknown unit code writes nothing";
}
