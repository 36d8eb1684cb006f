// Saving a whole file: a full disk or a file-size limit anywhere in the file
// is reported with its reason and leaves the old file byte for byte; what an
// interrupted save left behind is cleared.
#include "FileSizeLimit.h"
#include "TestSupport.h"

#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Bytes that show any shift or cut: every value, in a pattern that does not
// repeat within Qt's write buffer.
QByteArray Pattern(qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    return bytes;
}

TEST(SaveFile, AFullDiskAnywhereInTheFileKeepsTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("LIST.DAT"));
    // One part of Qt's buffer, and several parts with a short last one.
    for (const qsizetype size : {qsizetype(37), qsizetype(3 * kQtWriteBufferSize + 123)}) {
        SCOPED_TRACE(size);
        const QByteArray contents = Pattern(size);
        ExpectFullDiskKeepsTheOldFile(path, "the old list\r\n",
                                      [&] { return platform::SaveFile(path, contents).ok; });
        ExpectFullDiskKeepsTheOldFile(path, {},
                                      [&] { return platform::SaveFile(path, contents).ok; },
                                      /*oldMissing=*/true);
    }
}

TEST(SaveFile, GivesTheSystemsReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("F.TMP"));
    WriteFileBytes(path, "old");
    // The reason travels from the child as the exit code: 0 when it names the
    // file-size limit.
    EXPECT_EQ(SaveUnderFileSizeLimit(10, [&] {
                  const platform::SaveResult r = platform::SaveFile(path, Pattern(100));
                  return !r.ok && r.error.contains(QStringLiteral("too large"), Qt::CaseInsensitive);
              }),
              LimitedSave::Succeeded);

    const platform::SaveResult missing =
        platform::SaveFile(dir.filePath(QStringLiteral("no-such-folder/F.TMP")), "x");
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.isEmpty());

    // A folder in the file's place cannot be replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("D.TMP")));
    EXPECT_FALSE(platform::SaveFile(dir.filePath(QStringLiteral("D.TMP")), "x").ok);

    const platform::SaveResult saved = platform::SaveFile(path, "new");
    EXPECT_TRUE(saved.ok);
    EXPECT_TRUE(saved.error.isEmpty());
    EXPECT_EQ(ReadFileBytes(path), "new");
    EXPECT_TRUE(platform::SaveFile(path, {}).ok);
    EXPECT_EQ(ReadFileBytes(path, "missing"), QByteArray());
}

TEST(SaveFile, RemovesWhatAnInterruptedSaveLeftAndNothingElse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList leftovers = {"PSY_RES.TMP.a1B2c3", "~quon.psy.ZZZZZZ", "CLIENTS.QUN.000000"};
    const QStringList kept = {"PSY_RES.TMP",        "PSY_RES.TMP.abc",     "PSY_RES.TMP.a1B2c3d",
                              "PSY_RES.TMP.a1-2c3", "OTHER.TMP.a1B2c3",    "psy_res.tmp.a1B2c3",
                              "CLIENTS.QUN",        "XPSY_RES.TMP.a1B2c3"};
    for (const QString& name : leftovers + kept)
        WriteFileBytes(dir.filePath(name), "x");
    platform::RemoveInterruptedSaves(dir.path(), {"PSY_RES.TMP", "~quon.psy", "CLIENTS.QUN"});
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

} // namespace
