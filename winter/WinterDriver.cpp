#include "WinterDriver.h"

#include "WinterCalc.h"
#include "WinterChecks.h"
#include "WinterInputs.h"
#include "platform/Beep.h"
#include "platform/MessageBox.h"
#include "psychro/Psychro.h"
#include "shell/Entries.h"
#include "shell/StudyDriverSteps.h"
#include "shell/Files.h"
#include "shell/Messages.h"
#include "shell/Numbers.h"
#include "shell/LoadUnits.h"
#include "shell/StudyKinds.h"
#include "shell/StudyOpen.h"
#include "shell/UnitCaches.h"
#include "shell/StudyState.h"
#include "shell/RecordFiles.h"

#include <optional>

namespace {

constexpr int kKindRecirc100 = 1;
constexpr int kKindFreshWithoutLoads = 3;
constexpr int kKindySameUnit = 1;

float Number(const QString& text) { return static_cast<float>(ParseNumber(text)); }

// Shows the message of `code` and stops; the wait box is hidden first when it
// was shown. The code is cleared afterwards; the answer of an earlier
// question stays in Study.Answer.
WinterRunResult Stop(int16_t code, StudyDriverView& view, bool hideWait)
{
    if (hideWait) view.SetWaitVisible(false);
    Study.ErrorCode = code;
    const QString focus = winter::MessagesPS();
    Study.ErrorCode = 0;
    if (!focus.isEmpty()) view.FocusControl(focus);
    return WinterRunResult::Stopped;
}

// A missing input: its message, then the stop; only the summer flow of the
// same unit, asked for first, takes the focus to its box.
WinterRunResult Missing(int16_t code, StudyDriverView& view, const QString& focus = {})
{
    Study.ErrorCode = code;
    winter::PSMessage();
    Study.ErrorCode = 0;
    if (!focus.isEmpty()) view.FocusControl(focus);
    return WinterRunResult::Stopped;
}

} // namespace

void winter::PSMessage()
{
    QString text;
    switch (Study.ErrorCode) {
    case 1: text = QStringLiteral("!! Δεν έχετε δώσει το Φορτίο των Χώρων !!"); break;
    case 2:
    case 3: text = QStringLiteral("!! Δεν έχετε δώσει την ποσότητα του Νωπού Αέρα !!"); break;
    case 4: text = QStringLiteral("!! Δεν έχετε δώσει την Θερμοκρασία Εξόδου του Αέρα από το Στοιχείο !!"); break;
    case 5: text = QStringLiteral("!! Δεν έχετε δώσει την Παροχή της Μονάδας για το Καλοκαίρι !!"); break;
    default: return;
    }
    platform::Beep();
    platform::Beep();
    DoubleBeep();
    platform::ShowMessageBox(text, platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                             QStringLiteral(" ... ΠΡΟΣΟΧΗ !... "));
}

WinterRunResult RunWinterCalculation(WinterDriverInput in, StudyDriverView& view, bool rerun)
{
    StudyState& s = Study;
    if (s.Busy) return WinterRunResult::Stopped;

    const int kind = in.KindIndex;
    const bool sameUnit = in.KindyIndex == kKindySameUnit;
    const QString coilText = in.CoilListShown ? in.CoilText : in.TempOut;
    winter::WinterCheckInput check{in.EnvDB, in.EnvWB, in.EnvRH, in.SpaDB, in.SpaWB, in.SpaRH, in.Sens,
                                   in.UnitsIndex, kind, in.KindyIndex, coilText};
    const winter::LimitCheckResult limits = winter::CheckForLimits(check);
    if (RefuseOutOfLimits(limits, view)) return WinterRunResult::Stopped;

    winter::ZeroVariables();

    s.StudyJustOpened = 0;
    s.StudyTitle = in.Thema.trimmed();
    // A coil temperature not given yet is asked for below, not refused here.
    if (ParseNumber(coilText) == 0) check.KindyIndex = kKindySameUnit;
    winter::CheckPSValues(check);
    if (s.ErrorCode < 0) return Stop(s.ErrorCode, view, false);

    // Missing inputs, in their order.
    if (sameUnit && ParseNumber(in.SF) == 0) return Missing(5, view, QStringLiteral("TxtSF"));
    if (ParseNumber(in.Sens) == 0 && kind != kKindFreshWithoutLoads) return Missing(1, view);
    if (!(ParseNumber(in.Sens) == 0 && kind == kKindFreshWithoutLoads)) {
        bool skipRest = false;
        if (in.OptAmount && ParseNumber(in.Amount) == 0) {
            if (kind != kKindRecirc100) return Missing(2, view);
            skipRest = true;
        } else if (in.OptPerCent && ParseNumber(in.PerCent) == 0) {
            if (kind != kKindRecirc100) return Missing(3, view);
            skipRest = true;
        }
        if (!skipRest) {
            if (in.KindyIndex == 0 && ParseNumber(in.CoilText) == 0) return Missing(4, view);
            if (sameUnit && ParseNumber(in.SF) == 0) return Missing(5, view);
        }
    }

    if (RefuseMissingTitle(in.Thema, view)) return WinterRunResult::Stopped;

    view.SetWaitVisible(true);

    SetKindFlags(kind);
    SetFreshAirKind(in.OptAmount, in.OptPerCent);

    StoreDesignConditions(in);

    // The load in the study's load unit, from its cache; an empty load box
    // (all the air fresh without the room loads) is no load.
    const bool btu = s.LoadUnitBtuh || s.LoadUnitBtu;
    s.SensLoad = ParseNumber(in.Sens) == 0 ? 0.0f : s.LoadCache[btu ? 8 : 0];
    s.TypedSensLoad = ParseNumber(in.Sens);
    s.TypedLatLoad = 0.0;

    SetSeasonFromTemperatures();

    const QString kindWord = KindWord(kind);
    if (kind == kKindRecirc100) {
        in.Amount = FormatNumber(0.1, QStringLiteral("#,##0.0"));
        view.SetAmountText(in.Amount);
    }

    // Fresh air: the value given replaces both earlier ones.
    if (ParseNumber(in.Amount) != 0 && s.KindRecirc100 == 0) {
        s.FreshAirAmount = Number(in.Amount);
        s.FreshAirPercent = 0;
        s.FreshAirFlow = s.FreshAirGiven = s.FreshAirAmount;
    } else if (ParseNumber(in.PerCent) != 0 && s.KindRecirc100 == 0) {
        s.FreshAirPercent = Number(in.PerCent);
        s.FreshAirAmount = 0;
        s.FreshAirFlow = s.FreshAirGiven = s.FreshAirPercent;
    } else if (s.KindRecirc100) {
        s.FreshAirAmount = 0;
        s.FreshAirPercent = Number(in.Amount);
        s.FreshAirFlow = s.FreshAirGiven = s.FreshAirPercent;
    }

    if (s.LoadUnitBtuh) {
        s.MetricUnits = s.EnglishUnits = 32;
    } else if (s.LoadUnitBtu) {
        s.MetricUnits = 0;
        s.EnglishUnits = 1;
    } else {
        s.MetricUnits = 1;
        s.EnglishUnits = 0;
    }

    if (in.KindyIndex == 0) {
        s.SupplyDB = Number(coilText);
        s.SummerAirFlow = 0;
    } else if (sameUnit) {
        s.SupplyDB = kNotComputedWinter;
        s.SummerAirFlow = Number(in.SF);
    }

    ProgramFolderPath();
    if (!WriteStudyInputFile(kindWord)) return Stop(winter::kWorkFileUnwritable, view, true);
    const float summerAirFlow = s.SummerAirFlow;
    s.DataNotSaved = -1;

    winter::Calculate(Study, [&view](bool visible) { view.SetWaitVisible(visible); });
    if (s.ErrorCode == winter::kSupplyTooHot) {
        s.ErrorCode = 0;
        view.SetWaitVisible(false);
        return WinterRunResult::Stopped;
    }
    if (s.ErrorCode < 0) return Stop(s.ErrorCode, view, true);
    s.ErrorCode = 0;

    // The flow supplied, when it is a flow typed in m³/h (the summer flow of
    // the same unit, or all the air fresh given as an amount), shows as
    // typed: the calculation carries it in whole CFM, from which 8,000 m³/h
    // would come back as 8,000.2.
    const bool metricFlows = s.MetricUnits == 1 || s.MetricUnits == 32;
    std::optional<float> typedSupply;
    if (metricFlows && summerAirFlow != 0 && s.SupplyFlow == s.SummerAirFlow)
        typedSupply = summerAirFlow;
    else if (metricFlows && s.FreshAirLoads != 0 && s.FreshAirKind == QLatin1String("C") &&
             s.SupplyFlow == psychro::RoundWhole(s.FreshAirGiven))
        typedSupply = s.FreshAirAmount;
    s.SummerAirFlow = summerAirFlow;
    if (metricFlows) winter::Convert_Metric();
    if (typedSupply) {
        s.SupplyFlow = *typedSupply;
        // All the air fresh: the fresh air is the air supplied.
        if (s.FreshAirLoads != 0) s.FreshAirFlow = s.SupplyFlow;
    }
    // Another unit keeps the coil leaving temperature typed, which the study
    // opens with again, though all the air fresh may be supplied cooler.
    s.GivenCoilOutDB = in.KindyIndex == 0 ? Number(coilText) : s.SupplyDB;

    ProgramFolderPath();
    if (!WriteStudyResultsFile(kindWord, s.EnglishUnits)) return Stop(winter::kWorkFileUnwritable, view, true);
    s.DataNotSaved = -1;
    if (!rerun) CallEntry(Entries.ShowResultsWindow);
    return WinterRunResult::ResultsShown;
}

WinterDriverInput OpenedWinterInput(const StudyState& s, int16_t unitCode, const QString& unitWord)
{
    const QString one = QStringLiteral("#,##0.0");
    WinterDriverInput in;
    in.EnvDB = FormatNumber(s.OutDB, one);
    in.EnvWB = FormatNumber(s.OutWB, one);
    in.EnvRH = FormatNumber(s.OutRH, one);
    in.SpaDB = FormatNumber(s.RoomDB, one);
    in.SpaWB = FormatNumber(s.RoomWB, one);
    in.SpaRH = FormatNumber(s.RoomRH, one);
    // The file holds the load as calculated, in kcal/h or Btu/h; it shows as
    // the load box shows a load when it is left.
    in.Sens = FormatNumber(OpenedStudyLoad(s.SensLoad, unitCode, unitWord), QStringLiteral("#,##0.00"));
    in.KindIndex = KindIndexOfFlags(s);
    // Choosing one option empties the other's box.
    if (s.FreshAirKind == QLatin1String("C")) {
        in.OptAmount = true;
        in.Amount = FormatNumber(s.FreshAirAmount, one);
    } else if (s.FreshAirKind == QLatin1String("P")) {
        in.OptPerCent = true;
        in.PerCent = FormatNumber(s.FreshAirPercent, one);
    }
    // The same unit shows its summer flow and empties the coil list; another
    // unit shows its coil leaving temperature, which all the air fresh without
    // the loads takes from the room dry bulb shown.
    in.KindyIndex = s.SummerAirFlow != 0 ? 1 : 0;
    if (in.KindyIndex == 1)
        in.SF = FormatNumber(s.SummerAirFlow, one);
    else
        in.CoilText = FormatNumber(s.GivenCoilOutDB, QStringLiteral("#,##0"));
    in.CoilListShown = !(in.KindIndex == 3 && in.KindyIndex == 0);
    if (in.KindIndex == 3) in.TempOut = ToLocalDecimal(ParseNumber(in.SpaDB));
    return in;
}

StudyRerun RecalculateOpenedWinterStudy(const StudyState& file, int16_t unitCode)
{
    StudyState& s = Study;
    const QString word = TakeOpenedLoadUnit(file.LoadUnitName, unitCode);
    WinterDriverInput in = OpenedWinterInput(file, unitCode, word);
    in.UnitsIndex = LoadUnitPosition(word) - 1;
    in.Thema = s.StudyTitle;
    StoreLoadCache(false, ParseNumber(in.Sens));
    StoreFlowCache(ParseNumber(in.Amount), s.FreshAirCacheM3h, s.FreshAirCacheCFM);
    StoreFlowCache(ParseNumber(in.SF), s.SummerFlowCacheM3h, s.SummerFlowCacheCFM);
    s.MetricUnits = word == QLatin1String("BTU") ? 0 : 1;
    NoStudyWindowView view;
    if (RunWinterCalculation(in, view, true) != WinterRunResult::ResultsShown) return {};
    return {true, in.Sens, {}};
}
