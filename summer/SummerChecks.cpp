#include "SummerChecks.h"

#include "SummerCalc.h"

#include "platform/Beep.h"
#include "platform/MessageBox.h"
#include "shell/Messages.h"
#include "shell/Numbers.h"
#include "shell/StudyState.h"

#include <array>
#include <cmath>

namespace {

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

const QString kRefusedTitle = QStringLiteral("*** ΑΠΑΡΑΔΕΚΤΗ ΚΑΤΑΧΩΡΗΣΗ *** ");

// One design range: accepted from low to high, bounds included. The message
// of a refused value is built from the same numbers.
struct Range {
    double lowC, highC, lowF, highF;
};
constexpr Range kOutdoorDB{20, 54, 68, 130};
constexpr Range kOutdoorRH{18, 100, 18, 100};
constexpr Range kRoomDB{10, 33, 50, 92};
constexpr Range kRoomRH{35, 80, 35, 80};
constexpr double kMinDifferenceC = 5;
constexpr double kMinDifferenceF = 9;

QString Num(double v) { return QString::number(v); }

bool EnglishStudy() { return Study.EnglishUnits == 1 && Study.MetricUnits == 0; }

QString TemperatureRangeText(const QString& what, const Range& r)
{
    const bool f = EnglishStudy();
    const QString unit = f ? QStringLiteral("[°F]") : QStringLiteral("[°C]");
    return QStringLiteral("... %1, μεταξύ %2 %3 και %4 %3 ...")
        .arg(what, Num(f ? r.lowF : r.lowC), unit, Num(f ? r.highF : r.highC));
}

QString HumidityRangeText(const QString& what, const Range& r)
{
    return QStringLiteral("... %1, μεταξύ %2 % και %3 % ...").arg(what, Num(r.lowC), Num(r.highC));
}

void FourBeeps()
{
    platform::Beep();
    platform::Beep();
    DoubleBeep();
}

bool Outside(double v, const Range& r, bool english)
{
    return english ? (v < r.lowF || v > r.highF) : (v < r.lowC || v > r.highC);
}

} // namespace

LimitCheckResult CheckForLimits(const SummerCheckInput& in)
{
    Study.ErrorCode = 0;
    const bool fUnits = !(in.UnitsIndex >= 0 && in.UnitsIndex <= 4);
    Study.MetricUnits = fUnits ? 0 : 1;
    Study.EnglishUnits = fUnits ? 1 : 0;
    const bool english = Study.EnglishUnits == 1;

    const double envDB = ParseNumber(in.EnvDB);
    const double envRH = ParseNumber(in.EnvRH);
    const double spaDB = ParseNumber(in.SpaDB);
    const double spaRH = ParseNumber(in.SpaRH);

    LimitCheckResult r;
    if (Outside(envDB, kOutdoorDB, fUnits)) {
        r = {-10, {QStringLiteral("TxtEnvDB"), QStringLiteral("TxtEnvWB"), QStringLiteral("TxtEnvAH")},
             QStringLiteral("TxtEnvDB")};
    } else if (Outside(envRH, kOutdoorRH, fUnits)) {
        r = {-11, {QStringLiteral("TxtEnvRH"), QStringLiteral("TxtEnvWB"), QStringLiteral("TxtEnvAH")},
             QStringLiteral("TxtEnvRH")};
    } else if (Outside(spaDB, kRoomDB, fUnits)) {
        r = {-12, {QStringLiteral("TxtSpaDB"), QStringLiteral("TxtSpaWB"), QStringLiteral("TxtSpaAH")},
             QStringLiteral("TxtSpaDB")};
    } else if (Outside(spaRH, kRoomRH, fUnits)) {
        r = {-13, {QStringLiteral("TxtSpaRH"), QStringLiteral("TxtSpaWB"), QStringLiteral("TxtSpaAH")},
             QStringLiteral("TxtSpaRH")};
    } else if (envDB - spaDB < (english ? kMinDifferenceF : kMinDifferenceC)) {
        r = {-14, {}, {}};
    } else {
        return r;
    }
    Study.ErrorCode = r.code;
    MessagesPS();
    return r;
}

void CheckPSValues(const SummerCheckInput& in)
{
    double dbLimit = 0, wbLimit = 0;
    if (Study.EnglishUnits == 0 && Study.MetricUnits == 1) {
        dbLimit = 25;
        wbLimit = 10;
    } else if (Study.EnglishUnits == 1 && Study.MetricUnits == 0) {
        dbLimit = 77;
        wbLimit = 50;
    } else {
        return;
    }
    if (ParseNumber(in.EnvDB) <= dbLimit) {
        Study.ErrorCode = -1;
    } else if (in.EnvWB != kComputeMarker && ParseNumber(in.EnvWB) <= wbLimit) {
        Study.ErrorCode = -2;
    } else if (in.SpaWB != kComputeMarker && ParseNumber(in.SpaWB) <= wbLimit) {
        Study.ErrorCode = -5;
    } else if (in.KindIndex != 3 && ParseNumber(in.Sens) == 0) {
        Study.ErrorCode = -7;
    }
}

QString KeptSupplyQuestion(float newSupplyDB, int16_t newSupplyEnglish)
{
    const QString first =
        QStringLiteral("... Σε προηγούμενο Υπολογισμό, έχετε αποφασίσει για ΑΥΞΗΣΗ της "
                       "Θερμοκρασίας Ξ.Θ. Εξόδου του Αέρα από τη Μονάδα, στους ") +
        FormatNumber(newSupplyDB, QStringLiteral("#.0")) +
        (newSupplyEnglish == 1 ? QStringLiteral(" [°F] ...") : QStringLiteral(" [°C] ..."));
    const QString question = QStringLiteral("Θέλετε να ισχύσει και τώρα κάτι τέτοιο ?");
    const auto half = static_cast<int>(std::floor((first.size() - question.size()) / 2.0));
    return first + QChar(13) + QString(std::max(0, 27 + half), QChar(' ')) + question;
}

QString MessagesPS()
{
    FourBeeps();
    const int16_t code = Study.ErrorCode;
    if (code == -100) {
        const MsgAnswer a =
            platform::ShowMessageBox(KeptSupplyQuestion(Study.NewSupplyDB, Study.NewSupplyEnglish),
                                     MsgButtons::YesNoCancel, MsgIcon::Question,
                                     QStringLiteral("  ! !   ΠΡΟΣΟΧΗ   ! ! "), 3);
        Study.Answer = a == MsgAnswer::Yes  ? QStringLiteral("YES")
                       : a == MsgAnswer::No ? QStringLiteral("NO")
                                            : QStringLiteral("CANCEL");
        return {};
    }

    QString title = kRefusedTitle;
    QString text;
    QString focus;
    const bool f = EnglishStudy();
    switch (code) {
    case -15:
        title = QStringLiteral("*** Π Ρ Ο Σ Ο Χ Η *** ");
        text = QStringLiteral("... Η Ποσότητα του Νωπού Αέρα, είναι μάλλον υπερβολική : ΕΛΕΓΞΤΕ ΤΗΝ !...");
        break;
    case kWorkFileUnwritable:
        title = QStringLiteral("*** Π Ρ Ο Σ Ο Χ Η *** ");
        text = QStringLiteral("... ΔΕΝ είναι δυνατόν να γραφτούν τα Αρχεία Εργασίας στον Φάκελο "
                              "του Προγράμματος ...") +
               QChar(13) + QStringLiteral("... Ελέγξτε τον ελεύθερο χώρο και τα δικαιώματα ...");
        break;
    case kCalcInputUnreadable:
        title = QStringLiteral("*** Π Ρ Ο Σ Ο Χ Η *** ");
        text = QStringLiteral("... ΔΕΝ είναι δυνατόν να διαβαστεί το Αρχείο Εργασίας PSY_DAT.TMP ...");
        break;
    case kCalcImpossible:
        title = QStringLiteral("*** Π Ρ Ο Σ Ο Χ Η *** ");
        text = QStringLiteral("... ΔΕΝ είναι δυνατόν να γίνει επεξεργασία των Δεδομένων σας ...") +
               QChar(13) + QStringLiteral("... ΕΛΕΓΞΤΕ τα Δεδομένα της Μελέτης ...");
        break;
    case kCalcNotSettled:
        title = QStringLiteral("*** Π Ρ Ο Σ Ο Χ Η *** ");
        text = QStringLiteral("... ΔΕΝ είναι δυνατόν να υπολογιστεί η Παροχή του Αέρα, με αυτό το "
                              "Ποσοστό Νωπού Αέρα ...") +
               QChar(13) + QStringLiteral("... Δώστε άλλο Ποσοστό ή την Ποσότητα του Νωπού Αέρα ...");
        focus = QStringLiteral("CboPerC");
        break;
    case -14:
        text = QStringLiteral("... Η Θερμοκρασία Περιβάλλοντος, πρέπει να υπερβαίνει την Θερμοκρασία "
                              "Χώρων, κατά %1 %2 ΤΟΥΛΑΧΙΣΤΟΝ ...")
                   .arg(Num(f ? kMinDifferenceF : kMinDifferenceC),
                        f ? QStringLiteral("[°F]") : QStringLiteral("[°C]"));
        break;
    case -13:
        text = HumidityRangeText(QStringLiteral("Σχετική Υγρασία Χώρων"), kRoomRH);
        focus = QStringLiteral("TxtSpaRH");
        break;
    case -12:
        text = TemperatureRangeText(QStringLiteral("Θερμοκρασία Χώρων"), kRoomDB);
        focus = QStringLiteral("TxtSpaDB");
        break;
    case -11:
        text = HumidityRangeText(QStringLiteral("Σχετική Υγρασία Περιβάλλοντος"), kOutdoorRH);
        focus = QStringLiteral("TxtEnvRH");
        break;
    case -10:
        text = TemperatureRangeText(QStringLiteral("Θερμοκρασία Περιβάλλοντος"), kOutdoorDB);
        focus = QStringLiteral("TxtEnvDB");
        break;
    case -7:
        text = QStringLiteral("... Το Συνολικό Αισθητό Φορτίο των Χώρων, ΔΕΝ γίνεται Δεκτό ...");
        focus = QStringLiteral("TxtSens");
        break;
    case -5:
        text = QStringLiteral("... Η Θερμοκρασία Υ.Θ. των Χώρων, ΔΕΝ γίνεται Δεκτή ...");
        focus = QStringLiteral("TxtSpaWB");
        break;
    case -2:
        text = QStringLiteral("... Η Θερμοκρασία Υ.Θ. του Περιβάλλοντος, ΔΕΝ γίνεται Δεκτή ...");
        focus = QStringLiteral("TxtEnvWB");
        break;
    case -1:
        text = QStringLiteral("... Η Θερμοκρασία Ξ.Θ. του Περιβάλλοντος, ΔΕΝ γίνεται Δεκτή ...");
        focus = QStringLiteral("TxtEnvDB");
        break;
    default:
        return {};
    }
    platform::ShowMessageBox(text, MsgButtons::OK, MsgIcon::Critical, title);
    return focus;
}

void PSMessage()
{
    FourBeeps();
    QString text;
    switch (Study.ErrorCode) {
    case 1: text = QStringLiteral("    ... Δεν έχετε επιλέξει Χώρους ...    "); break;
    case 2:
    case 3: text = QStringLiteral("!! Δεν έχετε δώσει την ποσότητα του Νωπού Αέρα !!"); break;
    default: return;
    }
    platform::ShowMessageBox(text, MsgButtons::OK, MsgIcon::Exclamation,
                             QStringLiteral(" < ΨΥΧΡΟΜΕΤΡΙΚΟΙ  ΥΠΟΛΟΓΙΣΜΟΙ  ΑΕΡΟΣ > "));
}
