// The program's own files on a disk that fills up while they are saved: the
// designer-names list, the printer list, the study folder file, the program
// log and any record file report the failure and keep the old file byte for
// byte.
#include "FileSizeLimit.h"
#include "TestSupport.h"

#include "platform/Printers.h"
#include "shell/ClientList.h"
#include "shell/Files.h"
#include "shell/Printers.h"
#include "shell/Startup.h"
#include "shell/StudyState.h"
#include "shell/TextRecords.h"

namespace {

class FullDiskTest : public ::testing::Test {
protected:
    void SetUp() override { ResetStudyState(); }
    void TearDown() override { platform::ClearTestPrinters(); }
    TestFolder folder;
};

TEST_F(FullDiskTest, DesignerListOfOneAndOfManyParts)
{
    // 400 names fill several parts of Qt's write buffer.
    for (const int count : {1, 400}) {
        SCOPED_TRACE(count);
        QStringList names;
        for (int i = 0; i < count; ++i)
            names.append(QStringLiteral("Μελετητής %1").arg(i));
        const ClientList list{names, MakePasswordField(QString())};
        ExpectFullDiskKeepsTheOldFile(ClientListPath(), QByteArray(300, 'o'),
                                      [&] { return WriteClientList(ClientListPath(), list); });
    }
}

TEST_F(FullDiskTest, PrinterListOfOneAndOfManyParts)
{
    // 20 records of 2170 bytes fill three parts of Qt's write buffer.
    for (const int count : {1, 20}) {
        SCOPED_TRACE(count);
        QList<platform::InstalledPrinter> printers;
        for (int i = 0; i < count; ++i)
            printers.append({QStringLiteral("Printer %1").arg(i), QStringLiteral("drv,LPT%1:").arg(i)});
        platform::SetTestPrinters(printers, printers.front().name);
        ExpectFullDiskKeepsTheOldFile(folder.file(kPrinterListFile), QByteArray(2170, 'o'),
                                      [] { return BuildPrinterList(); });
    }
}

TEST_F(FullDiskTest, StudyFolderFileMissingOrEmpty)
{
    const QString path = folder.file(kStudyFolderFile);
    ProgramFolderPath();
    ExpectFullDiskKeepsTheOldFile(path, {}, [] { return EnsureStudyFolderFile(); });
    ExpectFullDiskKeepsTheOldFile(path, {}, [] { return EnsureStudyFolderFile(); },
                                  /*oldMissing=*/true);
}

TEST_F(FullDiskTest, ProgramLog)
{
    const QByteArray other = QByteArray("Thermo").leftJustified(250, ' ');
    ExpectFullDiskKeepsTheOldFile(ProgramLogPath(), other + other, [] {
        return RegisterProgramInLog(kProgramName, kProgramFileName);
    });
}

TEST_F(FullDiskTest, RecordWriter)
{
    TextRecordWriter writer;
    writer.text(QStringLiteral("ΨΥΞΗ")).integer(-3).single(1.5f).dbl(2.25).endRecord();
    const QString path = folder.file(QStringLiteral("PSY_VEE.TMP"));
    ExpectFullDiskKeepsTheOldFile(path, "\"old\",1\r\n", [&] { return writer.save(path); });
}

} // namespace
