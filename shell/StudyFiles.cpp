#include "shell/StudyFiles.h"

#include "platform/SaveFile.h"
#include "shell/Files.h"

#include <QFile>

namespace {

qsizetype LastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

} // namespace

QString WithStudyExtension(const QString& path, const QString& pattern)
{
    const QString extension = pattern.right(4).toUpper();
    if (path.right(4).toUpper() == extension)
        return path;
    return path + extension;
}

QString BareStudyName(const QString& path, const QString& whenNone)
{
    if (path.isEmpty() || LastSeparator(path) < 0)
        return whenNone;
    const QString cut = path.left(std::max<qsizetype>(0, path.size() - 4));
    const qsizetype separator = LastSeparator(cut);
    return separator < 0 ? cut : cut.mid(separator + 1);
}

void StudyNameFromPath(StudyState& s)
{
    if (s.FileName.isEmpty() || LastSeparator(s.FileName) < 0)
        return;
    s.StudyName = BareStudyName(s.FileName);
    s.FileName = s.StudyName;
}

QStringList StudyCompanionPaths(const QString& studyPath, int16_t isSummer, int16_t isWinter)
{
    if (studyPath.size() <= 4)
        return {};
    const QString base = studyPath.left(studyPath.size() - 4);
    QStringList paths = {base + QStringLiteral(".GND"), base + QStringLiteral(".MDF"),
                         base + QStringLiteral(".SWC")};
    if (isSummer != 0)
        paths << base + QStringLiteral(".SWL");
    else if (isWinter != 0)
        paths << base + QStringLiteral(".WWL");
    return paths;
}

void DeleteStudyCompanions(const QString& studyPath, int16_t isSummer, int16_t isWinter)
{
    for (const QString& path : StudyCompanionPaths(studyPath, isSummer, isWinter))
        QFile::remove(path);
}

platform::SaveTogetherResult SaveFilesTogetherWithOutcome(const std::vector<std::pair<QString, QByteArray>>& files)
{
    return platform::SaveFilesTogether(files, ProgramFolderPath() + kSaveJournalFile);
}

bool SaveFilesTogether(const std::vector<std::pair<QString, QByteArray>>& files)
{
    return SaveFilesTogetherWithOutcome(files).ok;
}

void CompleteInterruptedStudySave()
{
    platform::CompleteInterruptedSaveTogether(ProgramFolderPath() + kSaveJournalFile);
}
