#include "shell/StudyOpen.h"

#include "platform/MessageBox.h"
#include "platform/SaveFile.h"
#include "shell/FileDateTime.h"
#include "shell/Files.h"
#include "shell/LoadUnits.h"
#include "shell/Messages.h"
#include "shell/RecordFiles.h"
#include "shell/StudyFiles.h"
#include "shell/StudyTitleFile.h"

#include <QFile>
#include <cmath>

namespace {

bool AllFinite(std::initializer_list<float> values)
{
    for (const float v : values) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

// Whether what was read can be a study of the season of `pattern`.
bool PlausibleStudy(const OpenedStudy& o, const QString& pattern)
{
    const StudyState& s = o.state;
    static const QStringList kinds = {QStringLiteral("AAA_NA"), QStringLiteral("AA_100"),
                                      QStringLiteral("NA_PAF"), QStringLiteral("NA_DPF")};
    const auto unitCode = [](int16_t c) { return c == 0 || c == 1 || c == 32; };
    if (!kinds.contains(o.kindWord) || !unitCode(o.unitCode) || !unitCode(s.MetricUnits))
        return false;
    const bool winter = pattern.right(4).toUpper() == QLatin1String(".WIR");
    if (winter ? (s.IsWinter == 0 || s.IsSummer != 0) : s.IsSummer == 0)
        return false;
    if (!AllFinite({s.OutDB, s.OutWB, s.OutRH, s.RoomDB, s.RoomWB, s.RoomRH, s.MixDB, s.MixWB, s.MixH,
                    s.CoilDB, s.CoilWB, s.CoilH, s.SupplyDB, s.SupplyWB, s.SupplyH, s.SensLoad, s.LatLoad,
                    s.FreshAirAmount, s.FreshAirPercent, s.SupplyFlow, s.CoilLoad, s.FreshAirSensLoad,
                    s.FreshAirLatLoad, s.Reheat, s.GivenCoilOutDB, s.SummerAirFlow, s.FreshAirFlow,
                    s.NewSupplyDB, s.NewSupplyWB, s.NewSupplyRH, s.NewSupplyH, s.NewSupplyWgr, s.NewCoilDB,
                    s.NewCoilWB, s.NewCoilRH, s.NewCoilH, s.NewCoilWgr, s.NewReheat, s.NewAirFlow,
                    s.NewCoilLoad}))
        return false;
    for (size_t i = 1; i < s.HighRHResults.size(); ++i) {
        if (!std::isfinite(s.HighRHResults[i]))
            return false;
    }
    return true;
}

// Rewrites an older study file in the current layout, keeping its date and time.
bool UpgradeStudyFile(const OpenedStudy& o)
{
    QString dateText, timeText;
    int16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    GetFileDateTime(o.studyPath, dateText, timeText, year, month, day, hour, minute, second);
    if (!WriteStudyResultsFile(o.kindWord, o.unitCode, o.state, o.studyPath, ResultsLayout::Current))
        return false;
    if (!dateText.isEmpty()) {
        QString dateTime = dateText + QLatin1Char(' ') + timeText;
        SetFileDateTime(o.studyPath, dateTime);
    }
    return true;
}

} // namespace

OpenedStudy ReadStudyForOpen(const QString& path, const QString& pattern, const StudyState& current)
{
    OpenedStudy o;
    o.studyPath = WithStudyExtension(path, pattern);
    o.state = current;
    const bool winter = pattern.right(4).toUpper() == QLatin1String(".WIR");
    o.titlePath = StudyTitleFilePath(o.studyPath, winter ? 0 : 1, winter ? 1 : 0);

    // The layout shows in the number of items: the current layout reads whole
    // with 77, the older one with 72; nothing else is a study file.
    RecordStatus status = ReadStudyResultsFile(ResultsLayout::Current, o.kindWord, o.unitCode, o.state, o.studyPath);
    o.fileCurrent = status == RecordStatus::Ok;
    if (status == RecordStatus::EndOfFile) {
        status = ReadStudyResultsFile(ResultsLayout::Older, o.kindWord, o.unitCode, o.state, o.studyPath);
        o.studyUpgraded = status == RecordStatus::Ok;
    }
    if (status != RecordStatus::Ok || !PlausibleStudy(o, pattern)) {
        o.status = OpenedStudy::Status::StudyFileRefused;
        o.studyUpgraded = false;
        return o;
    }

    // A title file of the older layout (the title alone) belongs to a study
    // of the older layout: every program that wrote the current study layout
    // wrote the load-unit word too. Beside a study in the current layout the
    // same bytes are a title file cut after its first line, whose unit word
    // is lost: it is damaged, not older, and taking "KCAL" for it would show
    // the study's loads under another unit. A unit word that names no load
    // unit ("", "XYZ") is damaged too, beside a study of either layout.
    const StudyTitleContents title = ReadStudyTitleFile(o.titlePath);
    const bool titleRead = title.status == StudyTitleContents::Status::Ok
        || (title.status == StudyTitleContents::Status::OlderLayout && o.studyUpgraded);
    if (!titleRead) {
        o.status = OpenedStudy::Status::TitleFileRefused;
        o.studyUpgraded = false;
        return o;
    }
    o.title = title.title;
    o.unitWord = title.unitWord;
    o.titleUpgraded = title.status == StudyTitleContents::Status::OlderLayout;

    // Both files were read whole: the older layouts may now be brought up to
    // date. A file that cannot be rewritten is opened all the same. The title
    // file goes first: an older one left beside a study already rewritten
    // would read as cut, so the study stays older until its title is not.
    if (o.titleUpgraded)
        o.titleUpgraded = UpgradeStudyTitleFile(o.titlePath, o.title);
    if (o.studyUpgraded && title.status == StudyTitleContents::Status::OlderLayout && !o.titleUpgraded)
        o.studyUpgraded = false;
    if (o.studyUpgraded)
        o.fileCurrent = o.studyUpgraded = UpgradeStudyFile(o);
    o.status = OpenedStudy::Status::Ok;
    return o;
}

bool CommitOpenedStudy(OpenedStudy& opened, StudyState& s)
{
    if (opened.status != OpenedStudy::Status::Ok)
        return false;
    const QString workFile = StudyResultsFilePath();
    // The work file is a byte copy of the study file, kept only when it reads
    // back as the study that was opened (the file may have changed since it
    // was read); a file that stayed in the older layout, or one that no longer
    // holds the study read, is written out from the study read instead.
    bool written = false;
    QFile study(opened.studyPath);
    if (opened.fileCurrent && study.open(QIODevice::ReadOnly)
        && platform::SaveFile(workFile, study.readAll()).ok) {
        StudyState copy = opened.state;
        QString kind;
        int16_t code = 0;
        const QByteArray opening = StudyResultsFileBytes(opened.kindWord, opened.unitCode, opened.state);
        written = ReadStudyResultsFile(ResultsLayout::Current, kind, code, copy, workFile) == RecordStatus::Ok
            && kind == opened.kindWord && code == opened.unitCode
            && StudyResultsFileBytes(kind, code, copy) == opening;
    }
    if (!written)
        written = WriteStudyResultsFile(opened.kindWord, opened.unitCode, opened.state, workFile);
    if (!written) {
        opened.status = OpenedStudy::Status::WorkFileFailed;
        return false;
    }
    s = opened.state;
    s.StudyTitle = opened.title;
    s.LoadUnitName = OpenedStudyUnitWord(opened.unitWord, opened.unitCode);
    s.FileName = opened.studyPath;
    s.DataNotSaved = 0;
    return true;
}

QString OpenedStudyUnitWord(const QString& titleWord, int16_t unitCode)
{
    if (unitCode == 1)
        return QStringLiteral("BTU");
    if (unitCode == 32)
        return QStringLiteral("BTUh");
    static const QStringList metricWords = {QStringLiteral("WATT"), QStringLiteral("KCAL"), QStringLiteral("KW"),
                                            QStringLiteral("RT")};
    return metricWords.contains(titleWord) ? titleWord : QStringLiteral("KCAL");
}

QString TakeOpenedLoadUnit(const QString& titleWord, int16_t unitCode)
{
    const QString word = OpenedStudyUnitWord(titleWord, unitCode);
    SetLoadUnits(LoadUnitPosition(word), nullptr);
    Study.PrevLoadUnitName = Study.LoadUnitName;
    return word;
}

void ShowOpenRefusal(const OpenedStudy& opened)
{
    QString text;
    switch (opened.status) {
    case OpenedStudy::Status::Ok:
        return;
    case OpenedStudy::Status::TitleFileRefused:
        text = MessageText({QStringLiteral("... Υπάρχει σοβαρό πρόβλημα στο εν λόγω Αρχείο ..."), opened.titlePath});
        break;
    case OpenedStudy::Status::StudyFileRefused:
        text = MessageText({QStringLiteral("... Υπάρχει σοβαρό πρόβλημα στο εν λόγω Αρχείο ..."), opened.studyPath,
                            QStringLiteral("... Δεν είναι Αρχείο Μελέτης ή είναι κατεστραμμένο ...")});
        break;
    case OpenedStudy::Status::WorkFileFailed:
        text = MessageText({QStringLiteral("... ΔΕΝ ήταν δυνατή η εγγραφή του Αρχείου Εργασίας PSY_RES.TMP ..."),
                            QStringLiteral("... Η Μελέτη δεν ανοίχτηκε ...")});
        break;
    }
    platform::ShowMessageBox(text, platform::MsgButtons::OK, platform::MsgIcon::Critical,
                             QStringLiteral("...! ΠΡΟΣΟΧΗ !.."));
}
