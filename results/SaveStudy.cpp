#include "results/SaveStudy.h"

#include "results/ResultsReading.h"

#include "platform/MessageBox.h"
#include "shell/Entries.h"
#include "shell/Files.h"
#include "shell/Messages.h"
#include "shell/StudyFiles.h"
#include "shell/StudyOpen.h"
#include "shell/StudyTitleFile.h"
#include "shell/RecordFiles.h"

#include <QFile>

namespace {

// The fresh air of the study as it was given: an amount, or a percentage.
void KeepFreshAirAsGiven(StudyState& s)
{
    if (s.FreshAirKind == QLatin1String("C")) {
        s.FreshAirPercent = 0;
    } else if (s.FreshAirKind == QLatin1String("P")) {
        s.FreshAirAmount = 0;
        s.FreshAirPercent = s.FreshAirGiven;
    }
}

} // namespace

StudyState StudyFileValues(const ResultsWindowState& w, const StudyState& s)
{
    // Only the study file carries the loads and air states as typed; the
    // state keeps those of the calculation, which a later recalculation or
    // printout needs.
    StudyState saved = s;
    if (s.IsSummer != 0) {
        const TypedLoads typed = LoadsAsTyped(s, w.ResultsUnitCode);
        saved.SensLoad = static_cast<float>(typed.Sens);
        saved.LatLoad = static_cast<float>(typed.Lat);
    }
    if (w.TypedAir) {
        saved.OutDB = w.TypedAir->OutDB;
        saved.OutWB = w.TypedAir->OutWB;
        saved.OutRH = w.TypedAir->OutRH;
        saved.RoomDB = w.TypedAir->RoomDB;
        saved.RoomWB = w.TypedAir->RoomWB;
        saved.RoomRH = w.TypedAir->RoomRH;
    }
    // The title file names the load unit the file's values are in.
    saved.LoadUnitName = OpenedStudyUnitWord(s.LoadUnitName, w.ResultsUnitCode);
    return saved;
}

bool WriteStudyFiles(const QString& studyPath, const ResultsWindowState& w, StudyState& s,
                     platform::SaveTogetherResult* outcome)
{
    KeepFreshAirAsGiven(s);
    const StudyState saved = StudyFileValues(w, s);
    const QString titlePath = StudyTitleFilePath(studyPath, s.IsSummer, s.IsWinter);
    const QByteArray study = StudyResultsFileBytes(w.StudyKindWord, w.ResultsUnitCode, saved);
    platform::SaveTogetherResult result;
    if (titlePath.isEmpty())
        result.error = QStringLiteral("Το όνομα και η εποχή της Μελέτης δεν δίνουν Αρχείο Τίτλου");
    else
        result = SaveFilesTogetherWithOutcome(
            {{studyPath, study}, {titlePath, StudyTitleFileBytes(s.StudyTitle, saved.LoadUnitName)}});
    const bool ok = result.ok;
    if (outcome)
        *outcome = std::move(result);
    return ok;
}

QStringList FailedStudySaveText(const QString& studyPath, const platform::SaveTogetherResult& outcome)
{
    QStringList lines = {QStringLiteral("... ΔΕΝ ήταν δυνατή η αποθήκευση της Μελέτης ..."), studyPath};
    if (!outcome.error.isEmpty())
        lines << QStringLiteral("Αιτία : ") + outcome.error;
    if (outcome.restored) {
        int16_t existed = 0;
        FileExists(studyPath, existed);
        lines << (existed != 0 ? QStringLiteral("... Το Αρχείο που υπήρχε έμεινε όπως ήταν ...")
                               : QStringLiteral("... Δεν γράφτηκε κανένα Αρχείο ..."));
        if (outcome.settledLater)
            lines << QStringLiteral("Τα προσωρινά αρχεία της αποθήκευσης που έμειναν θα διαγραφούν στην επόμενη "
                                    "εκκίνηση ή αποθήκευση της Μελέτης");
        return lines;
    }
    lines << QStringLiteral("... Τα Αρχεία ΔΕΝ ήταν δυνατό να επανέλθουν όπως ήταν ...")
          << QStringLiteral("Στον δίσκο βρίσκονται τώρα :");
    for (const platform::FileOnDisk& file : outcome.files) {
        if (file.content == platform::FileOnDisk::Content::Unseen) {
            lines << file.path + QStringLiteral("  :  δεν είναι δυνατό να φανεί τι έχει τώρα");
            lines << QStringLiteral("     (το ΝΕΟ Αρχείο περιμένει ως : ") + file.newCopy + u')';
            if (!file.oldCopy.isEmpty())
                lines << QStringLiteral("     (το Αρχείο που υπήρχε φυλάχτηκε ως : ") + file.oldCopy + u')';
        } else if (file.content == platform::FileOnDisk::Content::New) {
            lines << file.path + QStringLiteral("  :  το ΝΕΟ Αρχείο, αυτής της αποθήκευσης");
            if (!file.oldCopy.isEmpty())
                lines << QStringLiteral("     (το Αρχείο που υπήρχε φυλάχτηκε ως : ") + file.oldCopy + u')';
        } else if (file.existed) {
            lines << file.path + QStringLiteral("  :  το Αρχείο που υπήρχε, όπως ήταν");
        } else {
            lines << file.path + QStringLiteral("  :  δεν υπάρχει, όπως και πριν");
        }
    }
    if (outcome.settledLater)
        lines << QStringLiteral("... Η αποθήκευση έμεινε σε εκκρεμότητα ...")
              << (outcome.settledAsOld
                      ? QStringLiteral("Η επόμενη εκκίνηση ή αποθήκευση της Μελέτης θα επαναφέρει τα Αρχεία που υπήρχαν, "
                                       "μόλις ο δίσκος είναι ξανά διαθέσιμος, και θα διαγράψει τα προσωρινά αρχεία")
                      : QStringLiteral("Η επόμενη εκκίνηση ή αποθήκευση της Μελέτης θα ολοκληρώσει τα ΝΕΑ Αρχεία, όπου "
                                       "είναι όλα ολόκληρα, αλλιώς θα επαναφέρει τα Αρχεία που υπήρχαν, μόλις ο δίσκος "
                                       "είναι ξανά διαθέσιμος, και θα διαγράψει τα προσωρινά αρχεία"));
    return lines;
}

bool SaveStudyFromResults(const ResultsWindowState& w, StudyState& s)
{
    QString pattern;
    if (s.IsSummer != 0)
        pattern = QStringLiteral("*.AIR");
    else if (s.IsWinter != 0)
        pattern = QStringLiteral("*.WIR");
    else
        return false;
    if (!Entries.ShowStudyFileDialog)
        return false;   // no file dialog, no choice
    const QString before = s.FileName;
    s.FilePattern = pattern;
    s.SaveStudyRequest = -1;
    CallEntry(Entries.ShowStudyFileDialog);
    s.SaveStudyRequest = 0;
    if (s.FileName.trimmed() == kEscapePath || s.FileName.trimmed().isEmpty()) {
        s.FileName.clear();
        return false;
    }
    const QString studyPath = WithStudyExtension(s.FileName, pattern);
    int16_t existed = 0;
    FileExists(studyPath, existed);
    platform::SaveTogetherResult outcome;
    if (!WriteStudyFiles(studyPath, w, s, &outcome)) {
        DoubleBeep();
        platform::ShowMessageBox(MessageText(FailedStudySaveText(studyPath, outcome)), platform::MsgButtons::OK,
                                 platform::MsgIcon::Critical, QStringLiteral("...! ΠΡΟΣΟΧΗ !.."));
        s.FileName = before;
        return false;
    }
    if (existed != 0)
        DeleteStudyCompanions(studyPath, s.IsSummer, s.IsWinter);
    // The work file follows what the window shows; it is no user file, and a
    // failure here loses no saved study.
    WriteStudyResultsFile(w.StudyKindWord, w.ResultsUnitCode, s, AddBackslash(ProgramFolderPath()) +
                                                                     QStringLiteral("PSY_RES.TMP"));
    s.FileName = StudyTitleFilePath(studyPath, s.IsSummer, s.IsWinter);
    s.DataNotSaved = 0;
    return true;
}
