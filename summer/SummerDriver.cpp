#include "SummerDriver.h"

#include "SummerPsychro.h"
#include "shell/RecordFiles.h"
#include "SummerCalc.h"
#include "SummerChecks.h"
#include "SummerSoundness.h"
#include "platform/MessageBox.h"
#include "shell/Entries.h"
#include "shell/StudyDriverSteps.h"
#include "shell/Files.h"
#include "shell/LoadUnits.h"
#include "shell/Messages.h"
#include "shell/Numbers.h"
#include "shell/StudyKinds.h"
#include "shell/StudyOpen.h"
#include "shell/StudyState.h"

#include <algorithm>
#include <cmath>

namespace {

// The room humidities a refused study is tried again with, in steps up to the
// highest the window accepts.
constexpr float kRoomRHStep = 5.0f;
constexpr float kHighestRoomRH = 80.0f;

// Shows the code's message; the wait box is hidden first when it was shown.
SummerRunResult Stop(int16_t code, SummerDriverView& view, bool hideWait)
{
    if (hideWait) view.SetWaitVisible(false);
    QString focus;
    ShowCodedMessage(code, [&] { focus = MessagesPS(); });
    if (!focus.isEmpty()) view.FocusControl(focus);
    return SummerRunResult::Stopped;
}

// The fresh-air amount as the calculation counts it: rounded to the nearest
// whole number, a half to the even number. Nothing or less than nothing (a
// pasted minus sign) is no fresh air.
bool AmountGiven(const QString& text) { return std::nearbyint(ParseNumber(text)) > 0; }

// The fresh-air percentage: likewise only a positive one counts.
bool PercentGiven(const QString& text) { return ParseNumber(text) > 0; }

} // namespace

bool MoistureNotTakenUp(const StudyState& s, SummerSoundness verdict)
{
    if (verdict == SummerSoundness::LatentBalance)
        return true;
    const bool roomAtOutdoorHumidity = s.KindMixing == 1 && s.RoomWgr == s.OutWgr;
    return verdict != SummerSoundness::Sound && roomAtOutdoorHumidity && !CarriesLatentLoad(s);
}

QString UnsoundStudyText(bool moisture, UnsoundCause cause)
{
    const QString first = QStringLiteral("... ΔΕΝ είναι δυνατόν να γίνει επεξεργασία των Δεδομένων σας ...");
    if (moisture)
        return first + QChar(13) +
               QStringLiteral("... Ο Αέρας Προσαγωγής ΔΕΝ μπορεί να παραλάβει την Υγρασία (το Λανθάνον Φορτίο) "
                              "των Κλιματιζόμενων Χώρων ...") +
               QChar(13) + QStringLiteral("... Η Υγρασία των Χώρων θα ανέβαινε πάνω από την επιθυμητή ...");
    switch (cause) {
    case UnsoundCause::RoomTooDry:
        break;
    case UnsoundCause::SensibleLoad:
        return first + QChar(13) +
               QStringLiteral("... Ο Αέρας Προσαγωγής ΔΕΝ μπορεί να παραλάβει το Αισθητό Φορτίο "
                              "των Κλιματιζόμενων Χώρων ...");
    case UnsoundCause::Fog:
        return first + QChar(13) +
               QStringLiteral("... Ο Αέρας μετά το Στοιχείο θα ήταν υπέρκορος (ομίχλη) ...");
    case UnsoundCause::CoilState:
        return first + QChar(13) +
               QStringLiteral("... Το Στοιχείο ΔΕΝ μπορεί να φτάσει την Κατάσταση του Αέρα που απαιτούν τα "
                              "Φορτία ...");
    case UnsoundCause::OutdoorAirTooDry:
        return first + QChar(13) +
               QStringLiteral("... Ο Νωπός Αέρας είναι πολύ ξηρός : με 100% Νωπό Αέρα η Υγρασία των "
                              "Κλιματιζόμενων Χώρων θα έπεφτε κάτω από την επιθυμητή ...") +
               QChar(13) + QStringLiteral("... Το Στοιχείο ΔΕΝ μπορεί να υγράνει τον Αέρα ...");
    }
    return first + QChar(13) +
           QStringLiteral("... Μάλλον έχετε επιλέξει πολύ χαμηλή επιθυμητή Σχετική Υγρασία "
                          "Κλιματιζόμενων Χώρων ...") +
           QChar(13) + QStringLiteral("... Δοκιμάστε να την αυξήσετε λίγο ...");
}

bool ShownWithMoreHumidRoom(const QString& kindWord, const StudyState& typed)
{
    StudyState base = typed;
    const bool metric = base.MetricUnits == 1 || base.MetricUnits == 32;
    if (metric)
        Convert_British(base);
    // The coil state is judged in the study's own units (0 °C, or 0 °F).
    const float freezing = metric ? 32.0f : 0.0f;
    if (base.FreshAirKind == QLatin1String("C"))
        base.FreshAirFlow = base.FreshAirGiven;
    for (float rh = base.RoomRH + kRoomRHStep; rh < kHighestRoomRH + kRoomRHStep; rh += kRoomRHStep) {
        StudyState probe = base;
        probe.RoomRH = std::min(rh, kHighestRoomRH);
        probe.RoomWB = psychro::Round1(psychro::AirFromRelativeHumidity(probe.RoomDB, probe.RoomRH, true).wetBulbF);
        probe.ErrorCode = 0;
        CalculateStudy(kindWord, probe);
        if (probe.ErrorCode == 0 && CheckSummerResults(probe) == SummerSoundness::Sound
            && probe.CoilDB >= freezing && probe.CoilWB >= freezing && probe.CoilH >= 0.0f)
            return true;
    }
    return false;
}

namespace {

// A study with no unit that can exist: the wait box hidden, the message shown.
SummerRunResult RefuseUnsound(bool moisture, UnsoundCause cause, SummerDriverView& view)
{
    view.SetWaitVisible(false);
    platform::ShowMessageBox(UnsoundStudyText(moisture, cause), platform::MsgButtons::OK, platform::MsgIcon::Critical,
                             QStringLiteral("...!! ΠΡΟΣΟΧΗ !!..."));
    return SummerRunResult::Stopped;
}

} // namespace

double LoadToKcalh(double typed)
{
    const StudyState& s = Study;
    if (s.LoadUnitKcal) return typed;
    if (s.LoadUnitWatt) return typed * kKcalhPerWatt;
    if (s.LoadUnitKW) return typed * kKcalhPerKW;
    if (s.LoadUnitRT) return typed * (kBtuhPerTon / kBtuhPerKcalhExact);
    return typed / kBtuhPerKcalhExact;
}

SummerRunResult RunSummerCalculation(SummerDriverInput in, SummerDriverView& view, bool rerun)
{
    StudyState& s = Study;
    if (s.Busy) return SummerRunResult::Stopped;

    SummerCheckInput check{in.EnvDB, in.EnvWB, in.EnvRH, in.SpaDB, in.SpaWB, in.SpaRH,
                           in.Sens,  in.UnitsIndex, in.KindIndex};
    const LimitCheckResult limits = CheckForLimits(check);
    if (RefuseOutOfLimits(limits, view)) return SummerRunResult::Stopped;

    if (s.NewSupplyDB > 0 && !rerun) {
        const QString answer = ShowCodedMessage(-100, [] { MessagesPS(); });
        if (answer == QLatin1String("YES")) {
            s.KeptSupplyDB = s.NewSupplyDB;
        } else {
            s.KeptSupplyDB = 0;
            if (answer != QLatin1String("NO")) return SummerRunResult::Stopped;
        }
    }

    ZeroVariables();

    if (s.IndependentStudy) {
        s.StudyJustOpened = 0;
        s.StudyTitle = in.Thema.trimmed();
        CheckPSValues(check);
        if (s.ErrorCode < 0) return Stop(s.ErrorCode, view, false);
    }

    // Missing inputs. Fresh air is asked for whenever the kind of air
    // handling takes any, so that no earlier value stands in for it.
    const int kind = in.KindIndex;
    const bool noLoads = ParseNumber(in.Sens) == 0 && ParseNumber(in.Lat) == 0;
    auto psMessage = [&](int16_t code, const QString& focus) {
        ShowCodedMessage(code, PSMessage);
        if (!focus.isEmpty()) view.FocusControl(focus);
        return SummerRunResult::Stopped;
    };
    if (noLoads && kind != 3) return psMessage(1, {});
    if (kind != 1) {
        if (in.OptAmount && !AmountGiven(in.Amount))
            return psMessage(2, QStringLiteral("TxtAmount"));
        if (in.OptPerCent && !PercentGiven(in.PerCent))
            return psMessage(3, QStringLiteral("CboPerC"));
    }

    if (RefuseMissingTitle(in.Thema, view)) return SummerRunResult::Stopped;

    view.SetWaitVisible(true);

    SetKindFlags(kind);
    SetFreshAirKind(in.OptAmount, in.OptPerCent);

    StoreDesignConditions(in);

    s.TypedSensLoad.reset();
    s.TypedLatLoad.reset();
    if (s.IndependentStudy) {
        const double sens = ParseNumber(in.Sens);
        const double lat = ParseNumber(in.Lat);
        ProgramFolderPath();
        if (!WriteLoadsFile(sens, lat)) return Stop(kWorkFileUnwritable, view, true);
        s.SensLoad = static_cast<float>(LoadToKcalh(sens));
        s.LatLoad = static_cast<float>(LoadToKcalh(lat));
        s.TypedSensLoad = sens;
        s.TypedLatLoad = lat;
    }

    SetSeasonFromTemperatures();

    const QString kindWord = KindWord(kind);
    if (kind == 1) {
        in.Amount = FormatNumber(0.1, QStringLiteral("#,##0.0"));
        view.SetAmountText(in.Amount);
    }

    // Fresh air: the value given replaces both earlier ones.
    if (s.KindRecirc100 == 0 && AmountGiven(in.Amount)) {
        s.FreshAirAmount = static_cast<float>(ParseNumber(in.Amount));
        s.FreshAirPercent = 0;
        s.FreshAirFlow = s.FreshAirGiven = s.FreshAirAmount;
    } else if (s.KindRecirc100 == 0 && PercentGiven(in.PerCent)) {
        s.FreshAirPercent = static_cast<float>(ParseNumber(in.PerCent));
        s.FreshAirAmount = 0;
        s.FreshAirFlow = s.FreshAirGiven = s.FreshAirPercent;
    } else if (s.KindRecirc100) {
        s.FreshAirAmount = 0;
        s.FreshAirPercent = static_cast<float>(ParseNumber(in.Amount));
        s.FreshAirFlow = s.FreshAirGiven = s.FreshAirPercent;
    } else {
        s.FreshAirAmount = s.FreshAirPercent = s.FreshAirFlow = s.FreshAirGiven = 0;
    }

    if (s.LoadUnitBtuh) {
        s.MetricUnits = s.EnglishUnits = 32;
    } else if (s.LoadUnitBtu) {
        s.SensLoad = static_cast<float>(s.SensLoad * psychro::kBtuhPerKcalhExact);
        s.LatLoad = static_cast<float>(s.LatLoad * psychro::kBtuhPerKcalhExact);
        s.MetricUnits = 0;
        s.EnglishUnits = 1;
    } else {
        s.MetricUnits = 1;
        s.EnglishUnits = 0;
    }

    ProgramFolderPath();
    if (!WriteStudyInputFile(kindWord)) return Stop(kWorkFileUnwritable, view, true);
    if (s.IndependentStudy) s.DataNotSaved = -1;

    const StudyState typed = s;
    // A refusal advises a higher room humidity only where one makes a unit
    // that can exist; otherwise it names the cause found.
    auto cause = [&](UnsoundCause found) {
        return ShownWithMoreHumidRoom(kindWord, typed) ? UnsoundCause::RoomTooDry : found;
    };
    UnsoundCause stopCause = UnsoundCause::CoilState;
    Calculate(Study, &stopCause);
    // A room too dry for the coil of 100 % fresh air, and any other unit of
    // 100 % fresh air taking the loads that cannot exist, name their cause.
    const bool freshAirTakesLoads = s.KindFresh100 == 1 && s.FreshAirLoads == 2;
    if (s.ErrorCode == kCalcRoomTooDryForCoil || (freshAirTakesLoads && s.ErrorCode == kCalcImpossible)) {
        s.ErrorCode = 0;
        return RefuseUnsound(false, cause(stopCause), view);
    }
    if (s.ErrorCode == kCalcExcessFreshAir || s.ErrorCode == kCalcImpossible ||
        s.ErrorCode == kCalcInputUnreadable || s.ErrorCode == kCalcNotSettled)
        return Stop(s.ErrorCode, view, true);
    s.ErrorCode = 0;

    // A unit that cannot exist (a negative reheat or capacity, a wet bulb
    // above its dry bulb, supply air that does not hold the room, a coil that
    // takes out less than the room's sensible load) is refused with the
    // message of an impossible coil state; supply air that cannot take up the
    // room's moisture, with a message that says so.
    const SummerSoundness verdict = CheckSummerResults(s);
    const bool moisture = MoistureNotTakenUp(s, verdict);
    const StudyState english = s;   // before the conversion back

    if (s.MetricUnits == 1 || s.MetricUnits == 32) Convert_Metric();

    if (verdict != SummerSoundness::Sound || !(s.CoilDB >= 0 && s.CoilWB >= 0 && s.CoilH >= 0)) {
        UnsoundCause found = CauseOfUnsound(verdict);
        if (found != UnsoundCause::Fog && freshAirTakesLoads && AllOutdoorAirDriesTheRoom(english))
            found = UnsoundCause::OutdoorAirTooDry;
        return RefuseUnsound(moisture, moisture ? UnsoundCause::RoomTooDry : cause(found), view);
    }

    ProgramFolderPath();
    if (!WriteStudyResultsFile(kindWord, s.EnglishUnits))
        return Stop(kWorkFileUnwritable, view, true);

    if (!rerun) CallEntry(Entries.ShowResultsWindow);
    return SummerRunResult::ResultsShown;
}

SummerDriverInput OpenedSummerInput(const StudyState& s)
{
    SummerDriverInput in;
    const QString state = QStringLiteral("#,#00.0");
    in.EnvDB = FormatNumber(s.OutDB, state);
    in.EnvWB = FormatNumber(s.OutWB, state);
    in.EnvRH = FormatNumber(s.OutRH, state);
    in.SpaDB = FormatNumber(s.RoomDB, state);
    in.SpaWB = FormatNumber(s.RoomWB, state);
    in.SpaRH = FormatNumber(s.RoomRH, state);
    // As the load boxes show a load when they are left: a decimal load
    // (5.45 RT) opens as it was typed.
    const QString loads = QStringLiteral("#,##0.00");
    in.Sens = FormatNumber(s.SensLoad, loads);
    in.Lat = FormatNumber(s.LatLoad, loads);
    in.KindIndex = KindIndexOfFlags(s);
    // Choosing one option empties the other's box.
    if (s.FreshAirKind == QLatin1String("C")) {
        in.OptAmount = true;
        in.Amount = FormatNumber(s.FreshAirAmount, state);
    } else if (s.FreshAirKind == QLatin1String("P")) {
        in.OptPerCent = true;
        in.PerCent = ToLocalDecimal(s.FreshAirPercent);
    }
    return in;
}

StudyRerun RecalculateOpenedSummerStudy(const StudyState& file, int16_t unitCode)
{
    StudyState& s = Study;
    const QString word = TakeOpenedLoadUnit(file.LoadUnitName, unitCode);
    SummerDriverInput in = OpenedSummerInput(file);
    in.UnitsIndex = LoadUnitPosition(word) - 1;
    in.Thema = s.StudyTitle;
    NoStudyWindowView view;
    if (RunSummerCalculation(in, view, true) != SummerRunResult::ResultsShown) return {};
    return {true, in.Sens, in.Lat};
}
