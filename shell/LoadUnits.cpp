/*
 * Keeps the load unit of the study as flags in the shared Study state and derives the unit
 * captions of the windows from them. The caption functions only read a state and return pairs of
 * control name and text; ApplyUnitCaptions then writes these through SetControlText. SetLoadUnits
 * sets the flags first and builds the captions after, since the captions depend on the flags.
 * MetricUnits is the code that the results captions branch on: 1 for metric, 0 for English and 32
 * for metric values with loads in Btu/h.
 */
#include "LoadUnits.h"
#include "shell/ValueFormats.h"

#include "Numbers.h"
#include "StudyState.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

const QString kDegC = QStringLiteral("[°C]");
const QString kDegF = QStringLiteral("[°F]");
const QString kBtuh = QStringLiteral("[Btu/h]");
const QString kAmountM3h = QStringLiteral("Νωπός Αέρας, σε [ m³/h ]");
const QString kAmountCfm = QStringLiteral("Νωπός Αέρας, σε [ CFM ]");

// Expects n from 1 to 6, which SetLoadUnits checks. Exactly one flag of each set becomes -1 and
// the rest 0: n = 3 sets LoadUnitKW and ResultUnitKW, MetricUnits 1, EnglishUnits 0 and the name
// "KW".
void SetAllLoadFlags(int16_t n)
{
    StudyState& s = Study;
    auto flag = [n](int16_t which) { return static_cast<int16_t>(n == which ? -1 : 0); };
    s.LoadUnitWatt = s.ResultUnitWatt = flag(1);
    s.LoadUnitKcal = s.ResultUnitKcal = flag(2);
    s.LoadUnitKW = s.ResultUnitKW = flag(3);
    s.LoadUnitRT = s.ResultUnitRT = flag(4);
    s.LoadUnitBtuh = s.ResultUnitBtuh = flag(5);
    s.LoadUnitBtu = s.ResultUnitBtu = flag(6);
    if (n <= 4) {
        s.MetricUnits = 1;
        s.EnglishUnits = 0;
    } else if (n == 5) {
        // The mixed case: ResultUnitCaptions treats only code 0 as English, so 32 keeps °C and
        // m³/h beside loads in Btu/h.
        s.MetricUnits = 32;
        s.EnglishUnits = 32;
    } else {
        s.MetricUnits = 0;
        s.EnglishUnits = 1;
    }
    s.LoadUnitName = LoadUnitWord(n);
}

// Kcal/h first, then watts, kW and RT: the order of the results window.
QString ResultLoadCaption(int16_t kcal, int16_t watt, int16_t kw, int16_t rt)
{
    if (kcal) return QStringLiteral("[Kcal/h]");
    if (watt) return QStringLiteral("[Watts]");
    if (kw) return QStringLiteral("[Kw]");
    if (rt) return QStringLiteral("[RT]");
    // Callers hand this empty text to AddIfAny, which leaves the control's present caption alone.
    return {};
}

// A caption that is written only when it has a text.
void AddIfAny(UnitCaptions& captions, const char* name, const QString& text)
{
    if (!text.isEmpty()) captions.emplace_back(QString::fromLatin1(name), text);
}

// Unlike AddIfAny this also passes on an empty text, which blanks the control.
void Add(UnitCaptions& captions, std::initializer_list<const char*> names, const QString& text)
{
    for (const char* name : names) captions.emplace_back(QString::fromLatin1(name), text);
}

} // namespace

QString TemperatureCaption(bool english) { return english ? kDegF : kDegC; }

QString FlowCaption(bool english) { return english ? QStringLiteral("[CFM]") : QStringLiteral("[m³/h]"); }

QString FreshAirCaption(const StudyState& s, bool english)
{
    if (s.KindRecirc100) return {};
    // "P" and "C" decide by themselves; for another kind the amount does. An amount of 0 then
    // gives "[ % ]", while 500 gives the flow caption.
    const bool percentage = s.FreshAirKind == QLatin1String("P") ||
                            (s.FreshAirKind != QLatin1String("C") && s.FreshAirAmount == 0);
    return percentage ? QStringLiteral("[ % ]") : FlowCaption(english);
}

QString MetricLoadCaption(const StudyState& s)
{
    return ResultLoadCaption(s.LoadUnitKcal, s.LoadUnitWatt, s.LoadUnitKW, s.LoadUnitRT);
}

void ApplyUnitCaptions(QWidget* window, const UnitCaptions& captions)
{
    for (const auto& [name, text] : captions) SetControlText(window, name, text);
}

bool SetControlText(QWidget* window, const QString& name, const QString& text)
{
    if (!window) return false;
    QWidget* control = window->findChild<QWidget*>(name);
    // findChild looks only at the descendants, so the window's own name is compared separately.
    if (!control && window->objectName() == name) control = window;
    // The casts give null for a null control as well, so a name that was not found falls through
    // to the final false. A new kind of control needs a branch of its own here.
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
    } else if (auto* textEdit = qobject_cast<QTextEdit*>(control)) {
        textEdit->setPlainText(text);
    } else {
        return false;
    }
    return true;
}

QString LoadUnitWord(int16_t n)
{
    switch (n) {
    case 1: return QStringLiteral("WATT");
    case 2: return QStringLiteral("KCAL");
    case 3: return QStringLiteral("KW");
    case 4: return QStringLiteral("RT");
    case 5: return QStringLiteral("BTUh");
    case 6: return QStringLiteral("BTU");
    default: return {};
    }
}

int16_t LoadUnitPosition(const QString& word)
{
    // Searches through LoadUnitWord itself, so the two stay inverse to each other. A further unit
    // there also needs this upper bound raised, along with the one in SetLoadUnits.
    for (int16_t n = 1; n <= 6; ++n)
        if (LoadUnitWord(n) == word) return n;
    return 0;
}

// LoadUnitBtu is not tested here and yields an empty text; StudyWindowUnitCaptions supplies
// "[Btu/h]" for that unit itself. The order matters only if several flags are set, which
// SetAllLoadFlags does not do.
QString LoadUnitCaption(const StudyState& s)
{
    if (s.LoadUnitWatt) return QStringLiteral("[Watts]");
    if (s.LoadUnitKcal) return QStringLiteral("[Kcal/h]");
    if (s.LoadUnitKW) return QStringLiteral("[Kw]");
    if (s.LoadUnitRT) return QStringLiteral("[RT]");
    if (s.LoadUnitBtuh) return kBtuh;
    return {};
}

void SetLoadUnits(int16_t n, QWidget* studyWindow)
{
    // With n out of range the flags stay, but the captions are still written again from the
    // present state. A null window is harmless to the flags: they are set and no caption is
    // written.
    if (n >= 1 && n <= 6) SetAllLoadFlags(n);

    ApplyUnitCaptions(studyWindow, StudyWindowUnitCaptions(Study));
}

UnitCaptions StudyWindowUnitCaptions(const StudyState& s)
{
    UnitCaptions captions;
    const bool metricLoad =
        s.LoadUnitWatt || s.LoadUnitKcal || s.LoadUnitKW || s.LoadUnitRT || s.LoadUnitBtuh;
    // BTU counts only together with the English code 0, whereas BTUh belongs to the metric group
    // above. With BTUh in force the window therefore shows °C and m³/h, but "[Btu/h]" for the
    // loads.
    const bool englishLoad = s.MetricUnits == 0 && s.LoadUnitBtu;

    // A season in force and a load unit of either system, the metric one
    // winning; otherwise no caption is written.
    if (!(s.IsSummer || s.IsWinter) || !(metricLoad || englishLoad)) return captions;
    const bool metric = metricLoad;

    Add(captions, {"LblAmount"}, metric ? kAmountM3h : kAmountCfm);
    Add(captions, {"TxtDBUnits", "TxtWBUnits", "TxtDBUn", "TxtWBUn"}, TemperatureCaption(!metric));
    // The absolute-humidity and latent-load captions are the summer window's
    // alone (the winter window has no such boxes and skips them). They are
    // written whichever season flag is in force, so that the summer window
    // keeps whole captions after the elementary process has set the winter
    // flag.
    Add(captions, {"TxtAHUnits", "TxtAHUn"}, metric ? QStringLiteral("[gr/Kg]") : QStringLiteral("[Grains/Lb]"));
    const QString load = metric ? LoadUnitCaption(s) : kBtuh;
    AddIfAny(captions, "TxtUnSens", load);
    AddIfAny(captions, "TxtUnLat", load);
    return captions;
}

UnitCaptions ResultUnitCaptions(const StudyState& s)
{
    UnitCaptions captions;
    const int16_t code = s.MetricUnits;
    if (code != 1 && code != 0 && code != 32) return captions;
    const bool english = code == 0;
    Add(captions, {"TxtDBUnits", "TxtWBUnits", "TxtDBUn", "TxtWBUn", "TxtDBMUn", "TxtWBMUn", "TxtDBTUn", "TxtWBTUn"},
        TemperatureCaption(english));
    const QString flow = FlowCaption(english);
    Add(captions, {"TxtFRUn", "TxtFAUn"}, flow);
    // Added even when empty: with 100 % recirculation this clears a caption left from an earlier
    // study.
    Add(captions, {"TxtOAUn"}, FreshAirCaption(s, english));

    // Two sets of flags are at work for code 1: load and mixEnthalpy follow the ResultUnit flags,
    // capacity and coilEnthalpy the LoadUnit flags. SetAllLoadFlags sets both alike, but they must
    // not be swapped, as each caption follows its own set.
    QString load, capacity, mixEnthalpy, coilEnthalpy;
    if (code == 1) {
        load = ResultLoadCaption(s.ResultUnitKcal, s.ResultUnitWatt, s.ResultUnitKW, s.ResultUnitRT);
        capacity = MetricLoadCaption(s);
        mixEnthalpy = s.ResultUnitKcal ? QStringLiteral("[Kcal/Kg]") : QStringLiteral("[KJ/Kg]");
        coilEnthalpy = s.LoadUnitKcal ? QStringLiteral("[Kcal/Kg]") : QStringLiteral("[KJ/Kg]");
    } else {
        load = capacity = kBtuh;
        // Code 32 has loads in Btu/h like the English code, yet its enthalpies are captioned
        // "[Kcal/Kg]".
        mixEnthalpy = coilEnthalpy = english ? QStringLiteral("[Btu/Lb]") : QStringLiteral("[Kcal/Kg]");
    }
    AddIfAny(captions, "TxtUnSens", load);
    AddIfAny(captions, "TxtUnLat", load);
    AddIfAny(captions, "TxtPUn", capacity);
    Add(captions, {"TxtHMUn"}, mixEnthalpy);
    Add(captions, {"TxtHTUn"}, coilEnthalpy);

    if (s.IsSummer) {
        QString reheat = code == 1 ? load : kBtuh;
        // Reached with code 1 when no metric result flag is set: a Btu result flag then still
        // gives the reheat a caption.
        if (reheat.isEmpty() && (s.ResultUnitBtuh || s.ResultUnitBtu)) reheat = kBtuh;
        AddIfAny(captions, "TxtRehUN", reheat);
    } else if (s.IsWinter) {
        Add(captions, {"Text11"}, QStringLiteral("Ικανότητα Υγραντήρων, σε παροχή") + QString(49, QChar('.')));
        // The same control carries a load unit in summer and a mass flow in winter, so the season
        // flag has to be right before the captions are built.
        Add(captions, {"TxtRehUN"}, english ? QStringLiteral("[Lb/h]") : QStringLiteral("[Kg/h]"));
    }
    return captions;
}

void SetResultUnitLabels(QWidget* w)
{
    const StudyState& s = Study;
    // Captions and values both come from Study, so the state must be complete before this call.
    ApplyUnitCaptions(w, ResultUnitCaptions(s));
    SetControlText(w, QStringLiteral("TxtEnvDB"), ShownText(Shown::Temperature, s.OutDB));
    SetControlText(w, QStringLiteral("TxtEnvWB"), ShownText(Shown::Temperature, s.OutWB));
    SetControlText(w, QStringLiteral("TxtEnvRH"), ShownText(Shown::RelativeHumidity, s.OutRH));
    SetControlText(w, QStringLiteral("TxtSpaDB"), ShownText(Shown::Temperature, s.RoomDB));
    SetControlText(w, QStringLiteral("TxtSpaWB"), ShownText(Shown::Temperature, s.RoomWB));
    SetControlText(w, QStringLiteral("TxtSpaRH"), ShownText(Shown::RelativeHumidity, s.RoomRH));
}
