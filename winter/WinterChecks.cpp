/*
 * Judges the typed inputs of a winter study and turns refusal codes into Greek message boxes.
 * CheckForLimits holds the values against design ranges and shows the refusal itself, while
 * CheckPSValues applies wider plausibility limits and only stores a code. Both work through the
 * shared Study: the first clears ErrorCode and sets the two unit flags, and the second depends on
 * those flags being set already. MessagesPS reads the code, the flags and the supply temperature
 * from the state, has WinterMessageFor build the text, and hands back the name of the input box to
 * return to. A code must therefore be in the state before MessagesPS is called.
 */
#include "WinterChecks.h"

#include "WinterPsychro.h"

#include "platform/Beep.h"
#include "platform/MessageBox.h"
#include "shell/Messages.h"
#include "shell/Numbers.h"

#include <cmath>

namespace winter {
namespace {

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

const QString kRefusedTitle = QStringLiteral("*** ΑΠΑΡΑΔΕΚΤΗ ΚΑΤΑΧΩΡΗΣΗ *** ");
const QString kRefusedDataTitle = QStringLiteral("*** ΑΠΑΡΑΔΕΚΤΑ ΔΕΔΟΜΕΝΑ *** ");
const QString kNoCalculation = QStringLiteral("... Οι Υπολογισμοί ΔΕΝ θα γίνουν ...");

// One design range, bounds included, in °C and in °F.
struct Range {
    // Fahrenheit bounds are stored, not converted at run time, so a changed Celsius bound needs
    // its partner changed by hand.
    double lowC, highC, lowF, highF;
};
constexpr Range kOutdoorDB{-20, 15, -4, 59};
constexpr Range kOutdoorRH{30, 100, 30, 100};
// 33 °C is 91.4 °F, and the Fahrenheit bound is the whole number above it. A room at 91.8 °F
// therefore passes, while the same room typed as 33.2 °C is refused.
constexpr Range kRoomDB{15, 33, 59, 92};
constexpr Range kRoomRH{35, 100, 35, 100};
constexpr double kMinDifferenceC = 5;
// A difference converts by 9/5 alone, without the offset of 32: 5 degrees Celsius make 9 degrees
// Fahrenheit.
constexpr double kMinDifferenceF = 9;

// Plausibility limits, °C and °F.
struct Limit {
    // Whether the limit value itself passes is decided by the comparison in CheckPSValues: the
    // four outdoor and room limits refuse it, the coil limit accepts it.
    double c, f;
};
constexpr Limit kOutdoorDBBelow{20, 68};
constexpr Limit kOutdoorWBAbove{-12, 10.4};
constexpr Limit kRoomDBAbove{12, 53.6};
constexpr Limit kRoomWBAbove{10, 50};
constexpr Limit kCoilTempAtMost{65, 150};

constexpr int kKindFreshWithoutLoads = 3;  // "NA_DPF"
constexpr int kKindyOtherUnit = 0;

bool Outside(double v, const Range& r, bool fahrenheit)
{
    // Strict comparisons let the bounds themselves pass: 15 °C outdoors is inside the range, 15.1
    // °C is not.
    return fahrenheit ? (v < r.lowF || v > r.highF) : (v < r.lowC || v > r.highC);
}

QString Num(double v) { return QString::number(v); }

QString TemperatureRangeText(const QString& what, const Range& r, bool f)
{
    // The unit fills marker %3, which the pattern uses twice, so the arguments must stay in the
    // order name, low, unit, high. The outdoor range in Celsius reads "μεταξύ -20 [°C] και 15
    // [°C]".
    const QString unit = f ? QStringLiteral("[°F]") : QStringLiteral("[°C]");
    return QStringLiteral("... %1, μεταξύ %2 %3 και %4 %3 ...")
        .arg(what, Num(f ? r.lowF : r.lowC), unit, Num(f ? r.highF : r.highC));
}

QString HumidityRangeText(const QString& what, const Range& r)
{
    // A percent sign followed by a space is no place marker for QString::arg, so it stays in the
    // text as typed. Relative humidity has no unit system, and the Celsius bounds serve both.
    return QStringLiteral("... %1, μεταξύ %2 % και %3 % ...").arg(what, Num(r.lowC), Num(r.highC));
}

// The lines of a long message, each followed by character 13.
QString Lines(std::initializer_list<QString> lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QChar(13);
    return text;
}

// The supply temperature (°F) of the warning in °C, rounded half up to 0.1.
QString SupplyCelsiusText(float supplyDBF)
{
    // The arithmetic runs in double, so float error cannot tip a value over a rounding step. For
    // example 133 °F gives 101 * 5 / 9 = 56.11, then floor(561.1 + 0.5) / 10 = 56.1.
    const float c = static_cast<float>((double(supplyDBF) - 32.0) * 5.0 / 9.0);
    return ToLocalDecimal(static_cast<float>(std::floor(double(c) * 10.0 + 0.5) / 10.0));
}

} // namespace

// Stops at the first value out of range, so the user sees one message at a time. On a refusal the
// code stays in Study.ErrorCode after the message, until a later call or the caller clears it.
LimitCheckResult CheckForLimits(const WinterCheckInput& in)
{
    Study.ErrorCode = 0;
    const bool f = !CelsiusUnits(in.UnitsIndex);
    // The flags are set as an exact pair before any check, because the message text takes its
    // units from them and CheckPSValues does nothing without one of the two pairs.
    Study.MetricUnits = f ? 0 : 1;
    Study.EnglishUnits = f ? 1 : 0;

    const double envDB = ParseNumber(in.EnvDB);
    const double envRH = ParseNumber(in.EnvRH);
    const double spaDB = ParseNumber(in.SpaDB);
    const double spaRH = ParseNumber(in.SpaRH);

    LimitCheckResult r;
    // A range refusal names the failed box together with the wet-bulb box of the same air, then
    // the failed box again on its own. The difference rule comes last and names no box, since it
    // concerns two values. A difference of exactly the minimum passes: room 20 °C and outdoors 15
    // °C give 20 - 5 = 15, which is not below 15.
    if (Outside(envDB, kOutdoorDB, f))
        r = {kOutdoorDBRange, {QStringLiteral("TxtEnvDB"), QStringLiteral("TxtEnvWB")}, QStringLiteral("TxtEnvDB")};
    else if (Outside(envRH, kOutdoorRH, f))
        r = {kOutdoorRHRange, {QStringLiteral("TxtEnvRH"), QStringLiteral("TxtEnvWB")}, QStringLiteral("TxtEnvRH")};
    else if (Outside(spaDB, kRoomDB, f))
        r = {kRoomDBRange, {QStringLiteral("TxtSpaDB"), QStringLiteral("TxtSpaWB")}, QStringLiteral("TxtSpaDB")};
    else if (Outside(spaRH, kRoomRH, f))
        r = {kRoomRHRange, {QStringLiteral("TxtSpaRH"), QStringLiteral("TxtSpaWB")}, QStringLiteral("TxtSpaRH")};
    else if (spaDB - (f ? kMinDifferenceF : kMinDifferenceC) < envDB)
        r = {kRoomNotWarmer, {}, {}};
    else
        return r;
    Study.ErrorCode = r.code;
    // The box name MessagesPS returns is dropped here because the result already carries it.
    MessagesPS();
    return r;
}

// Writes ErrorCode only on a refusal and shows nothing. The caller must have cleared the code
// beforehand, or an old one would look like a new refusal.
void CheckPSValues(const WinterCheckInput& in)
{
    // Units come from the flags in Study, not from the units index of the input. Any pair other
    // than 0/1 or 1/0, such as MetricUnits 32, returns before a single check with ErrorCode
    // untouched.
    bool f = false;
    if (Study.EnglishUnits == 0 && Study.MetricUnits == 1)
        f = false;
    else if (Study.EnglishUnits == 1 && Study.MetricUnits == 0)
        f = true;
    else
        return;
    auto limit = [f](const Limit& l) { return f ? l.f : l.c; };
    const double envDB = ParseNumber(in.EnvDB);
    const double spaDB = ParseNumber(in.SpaDB);
    // A box holding the compute marker has no number to judge and is passed over before parsing.
    // Otherwise 0 is refused and 100 still passes.
    auto badHumidity = [](const QString& box) {
        if (box == kComputeMarker)
            return false;
        const double rh = ParseNumber(box);
        return rh == 0 || rh > 100;
    };

    // The chain keeps the first refusal only, so its order decides which message the user meets.
    // The coil temperature is judged last, and only when another unit does the heating. The
    // sensible load may be 0 only for fresh air without loads.
    if (envDB >= limit(kOutdoorDBBelow))
        Study.ErrorCode = kOutdoorDBRefused;
    else if (in.EnvWB != kComputeMarker && ParseNumber(in.EnvWB) <= limit(kOutdoorWBAbove))
        Study.ErrorCode = kOutdoorWBRefused;
    else if (badHumidity(in.EnvRH))
        Study.ErrorCode = kOutdoorRHRefused;
    else if (envDB >= spaDB || spaDB <= limit(kRoomDBAbove))
        Study.ErrorCode = kRoomDBRefused;
    else if (in.SpaWB != kComputeMarker && ParseNumber(in.SpaWB) <= limit(kRoomWBAbove))
        Study.ErrorCode = kRoomWBRefused;
    else if (badHumidity(in.SpaRH))
        Study.ErrorCode = kRoomRHRefused;
    else if (in.KindIndex != kKindFreshWithoutLoads && ParseNumber(in.Sens) == 0)
        Study.ErrorCode = kSensLoadRefused;
    else if (in.KindyIndex == kKindyOtherUnit) {
        // Another unit carries the room load with air at its coil leaving
        // temperature: that air must be warmer than the room. Fresh air that
        // takes no load is supplied at room temperature.
        // Above 65 °C (150 °F) the air lies beyond the moist-air table.
        const double coil = ParseNumber(in.CoilTemp);
        // With the room at 20 °C, a coil temperature of 20 is accepted for fresh air without loads
        // and refused for the other kinds, where air no warmer than the room would bring no heat.
        const bool refused = in.KindIndex == kKindFreshWithoutLoads ? coil < spaDB : coil <= spaDB;
        if (refused)
            Study.ErrorCode = kCoilTempRefused;
        else if (coil > limit(kCoilTempAtMost))
            Study.ErrorCode = kCoilTempTooHigh;
    }
}

void ZeroVariables(StudyState& s) { MarkResultsNotComputed(s, kNotComputedWinter); }

// Builds the message without showing it or touching any state. An unlisted code gives an empty
// message, which MessagesPS recognises by its empty title, so every case must leave a title set.
WinterMessage WinterMessageFor(int16_t code, int16_t metricUnits, int16_t englishUnits,
                               float supplyDBF)
{
    // Only the exact pair 1/0 words the limits in Fahrenheit; every other pair falls back to
    // Celsius.
    const bool f = englishUnits == 1 && metricUnits == 0;
    WinterMessage m;
    // This default title suits the refusals of single inputs; the cases further down replace it
    // with their own.
    m.title = kRefusedTitle;
    switch (code) {
    case kOutdoorDBRefused:
        m.text = QStringLiteral("... Η Θερμοκρασία Ξ.Θ. του Περιβάλλοντος, ΔΕΝ γίνεται Δεκτή ...");
        m.focus = QStringLiteral("TxtEnvDB");
        break;
    case kOutdoorWBRefused:
        m.text = QStringLiteral("... Η Θερμοκρασία Υ.Θ. του Περιβάλλοντος, ΔΕΝ γίνεται Δεκτή ...");
        m.focus = QStringLiteral("TxtEnvWB");
        break;
    case kOutdoorRHRefused:
        m.text = QStringLiteral("... Η Σχετική Υγρασία του Περιβάλλοντος, ΔΕΝ γίνεται Δεκτή ...");
        m.focus = QStringLiteral("TxtEnvRH");
        break;
    case kRoomDBRefused:
        m.text = QStringLiteral("... Η Θερμοκρασία Ξ.Θ. των Χώρων, ΔΕΝ γίνεται Δεκτή ...");
        m.focus = QStringLiteral("TxtSpaDB");
        break;
    case kRoomWBRefused:
        m.text = QStringLiteral("... Η Θερμοκρασία Υ.Θ. των Χώρων, ΔΕΝ γίνεται Δεκτή ...");
        m.focus = QStringLiteral("TxtSpaWB");
        break;
    case kRoomRHRefused:
        m.text = QStringLiteral("... Η Σχετική Υγρασία των Χώρων, ΔΕΝ γίνεται Δεκτή ...");
        m.focus = QStringLiteral("TxtSpaRH");
        break;
    case kSensLoadRefused:
        m.text = QStringLiteral("... Το Συνολικό Αισθητό Φορτίο των Χώρων, ΔΕΝ γίνεται Δεκτό ...");
        m.focus = QStringLiteral("TxtSens");
        break;
    case kCoilTempRefused:
        m.text = Lines({QStringLiteral("... Η Θερμοκρασία Εξόδου του Αέρα από το Στοιχείο, ΔΕΝ γίνεται Δεκτή ..."),
                        QStringLiteral("... Πρέπει να υπερβαίνει την Θερμοκρασία Χώρων ...")});
        m.focus = QStringLiteral("CboTo");
        break;
    case kCoilTempTooHigh:
        // The limit is taken from the constant that CheckPSValues compares with, so the text
        // follows when the constant changes.
        m.text = Lines({QStringLiteral("... Η Θερμοκρασία Εξόδου του Αέρα από το Στοιχείο, ΔΕΝ γίνεται Δεκτή ..."),
                        QStringLiteral("... Πρέπει να μην υπερβαίνει τους %1 %2 ...")
                            .arg(Num(f ? kCoilTempAtMost.f : kCoilTempAtMost.c),
                                 f ? QStringLiteral("[°F]") : QStringLiteral("[°C]"))});
        m.focus = QStringLiteral("CboTo");
        break;
    case kOutdoorDBRange:
        m.text = TemperatureRangeText(QStringLiteral("Θερμοκρασία Περιβάλλοντος"), kOutdoorDB, f);
        m.focus = QStringLiteral("TxtEnvDB");
        break;
    case kOutdoorRHRange:
        m.text = HumidityRangeText(QStringLiteral("Σχετική Υγρασία Περιβάλλοντος"), kOutdoorRH);
        m.focus = QStringLiteral("TxtEnvRH");
        break;
    case kRoomDBRange:
        m.text = TemperatureRangeText(QStringLiteral("Θερμοκρασία Χώρων"), kRoomDB, f);
        m.focus = QStringLiteral("TxtSpaDB");
        break;
    case kRoomRHRange:
        m.text = HumidityRangeText(QStringLiteral("Σχετική Υγρασία Χώρων"), kRoomRH);
        m.focus = QStringLiteral("TxtSpaRH");
        break;
    case kRoomNotWarmer:
        // No focus is set, because either of the two temperatures may be the one to correct.
        m.text = QStringLiteral("... Η Θερμοκρασία Χώρων, πρέπει να υπερβαίνει την Θερμοκρασία "
                                "Περιβάλλοντος, κατά %1 %2 ΤΟΥΛΑΧΙΣΤΟΝ ...")
                     .arg(Num(f ? kMinDifferenceF : kMinDifferenceC),
                          f ? QStringLiteral("[°F]") : QStringLiteral("[°C]"));
        break;
    case kSupplyTooHot:
        m.title = QStringLiteral("*** ΑΠΑΡΑΔΕΚΤΗ ΘΕΡΜΟΚΡΑΣΙΑ *** ");
        // The temperature is written out in this text, unlike the coil limit above, so a changed
        // constant does not reach it. The string of nine spaces forms a blank line before the
        // closing sentence.
        m.text = Lines({QStringLiteral("... Η Θερμοκρασία εξόδου του Αέρα στους Χώρους, είναι μεγαλύτερη των 65 [°C] ..."),
                        QStringLiteral("... Πρέπει να αυξήσετε την παροχή Αέρα από το Καλοκαίρι ..."),
                        QString(9, QChar(' ')), kNoCalculation});
        break;
    case kSupplyHotQuestion:
        m.title = QStringLiteral("!!  ΠΡΟΣΟΧΗ   !!");
        // This flag makes MessagesPS offer Yes and No and store the answer in the state, instead
        // of showing a plain notice.
        m.question = true;
        // The supply temperature must still be in °F here, so the question has to come before
        // Convert_Metric has run on the state.
        m.text = Lines({QStringLiteral("... Η Θερμοκρασία εξόδου του Αέρα στους Χώρους, είναι μεγαλύτερη των 54 [°C] (-> ") +
                            SupplyCelsiusText(supplyDBF) + QStringLiteral(" [°C]) ..."),
                        QStringLiteral("... Μια τέτοια Θερμοκρασία απαιτεί την τοποθέτηση των Στομίων σε ικανό ύψος, ..."),
                        QStringLiteral("... ώστε να μη βρίσκονται κοντά σε αυτά Άνθρωποι ..."),
                        QStringLiteral("... Ίσως να πρέπει να αυξήσετε την παροχή Αέρα από το Καλοκαίρι ..."),
                        QString(6, QChar(' ')),
                        QStringLiteral("... ΝΑ ΣΥΝΕΧΙΣΘΕΙ Η ΔΙΑΔΙΚΑΣΙΑ ΤΩΝ ΨΥΧΡΟΜΕΤΡΙΚΩΝ ΥΠΟΛΟΓΙΣΜΩΝ ?? ...")});
        break;
    case kFreshAirExceedsSupply:
        m.title = kRefusedDataTitle;
        m.text = QStringLiteral("... Μάλλον πρέπει να γίνεται με την ίδια Μονάδα Ψύξη και το Καλοκαίρι ...");
        m.focus = QStringLiteral("CboKindy");
        break;
    // From this case on no focus is set, so MessagesPS returns an empty name and the caller has no
    // box to go to.
    case kFoggingPoint:
        m.title = kRefusedDataTitle;
        m.text = Lines({QStringLiteral("... Ο Αέρας της Μονάδας (Ανάμιξη, Έξοδος από το Στοιχείο ή Προσαγωγή) "
                                       "περνά πέρα από τον Κορεσμό (Ομίχλη) ..."),
                        QStringLiteral("... Η Απόλυτη Υγρασία του υπερβαίνει εκείνη του Κορεσμένου Αέρα "
                                       "στη Θερμοκρασία Ξ.Θ. του ..."),
                        QStringLiteral("... Ελέγξτε την Υγρασία των Χώρων και την ποσότητα του Νωπού Αέρα ..."),
                        kNoCalculation});
        break;
    case kCoilCools:
        m.title = kRefusedDataTitle;
        m.text = Lines({QStringLiteral("... Ο Αέρας βγαίνει από το Στοιχείο Θέρμανσης ψυχρότερος από όσο μπαίνει σε αυτό ..."),
                        QStringLiteral("... Ο Νωπός Αέρας είναι πολύ υγρός για την Υγρασία των Χώρων ..."),
                        kNoCalculation});
        break;
    case kNoAirFlow:
        m.title = kRefusedDataTitle;
        m.text = Lines({QStringLiteral("... Η Παροχή Αέρα της Μονάδας ή η ποσότητα του Νωπού Αέρα, ΔΕΝ είναι θετική ..."),
                        QStringLiteral("... Ελέγξτε την Παροχή, τον Νωπό Αέρα και το Φορτίο των Χώρων ..."),
                        kNoCalculation});
        break;
    case kLoadNotCarried:
        m.title = kRefusedDataTitle;
        m.text = Lines({QStringLiteral("... Ο Αέρας Προσαγωγής ΔΕΝ καλύπτει το Αισθητό Φορτίο των Χώρων ..."),
                        QStringLiteral("... Ελέγξτε την Παροχή και το Φορτίο των Χώρων ..."),
                        kNoCalculation});
        break;
    case kCalcImpossible:
        m.title = kRefusedDataTitle;
        m.text = Lines({QStringLiteral("... ΔΕΝ είναι δυνατόν να γίνει επεξεργασία των Δεδομένων σας ..."),
                        QStringLiteral("... ΕΛΕΓΞΤΕ τα Δεδομένα της Μελέτης ...")});
        break;
    case kInputUnreadable:
        m.title = QStringLiteral("*** Π Ρ Ο Σ Ο Χ Η *** ");
        m.text = QStringLiteral("... ΔΕΝ είναι δυνατόν να διαβαστεί το Αρχείο Εργασίας PSY_DAT.TMP ...");
        break;
    case kWorkFileUnwritable:
        m.title = QStringLiteral("*** Π Ρ Ο Σ Ο Χ Η *** ");
        m.text = Lines({QStringLiteral("... ΔΕΝ είναι δυνατόν να γραφτούν τα Αρχεία Εργασίας στον Φάκελο "
                                       "του Προγράμματος ..."),
                        QStringLiteral("... Ελέγξτε τον ελεύθερο χώρο και τα δικαιώματα ...")});
        break;
    default:
        // Returns a fresh message instead of `m`, whose title is already filled and would bring up
        // a box without text.
        return {};
    }
    return m;
}

// Leaves ErrorCode as it is; clearing it after the message is up to the caller.
QString MessagesPS(StudyState& state)
{
    // The sounds come before the lookup, so they are heard even for a code that has no message.
    platform::Beep();
    platform::Beep();
    DoubleBeep();
    const WinterMessage m =
        WinterMessageFor(state.ErrorCode, state.MetricUnits, state.EnglishUnits, state.SupplyDB);
    if (m.title.isEmpty())
        return {};
    if (m.question) {
        const MsgAnswer a = platform::ShowMessageBox(m.text, MsgButtons::YesNo, MsgIcon::Critical, m.title, 2);
        // Any answer other than Yes is stored as "NO", so the study goes on only after a clear
        // consent. The empty return tells the caller nothing about the choice, which has to be
        // read from the state.
        state.Answer = a == MsgAnswer::Yes ? QStringLiteral("YES") : QStringLiteral("NO");
        return {};
    }
    platform::ShowMessageBox(m.text, MsgButtons::OK, MsgIcon::Critical, m.title);
    return m.focus;
}

} // namespace winter
