// Test helpers: scripted answers for message boxes and modal windows, and a
// temporary program folder with its own settings file.
#pragma once

#include "platform/Beep.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"
#include "platform/Window.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QDialog>
#include <QString>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <clocale>
#include <string>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <ostream>
#include <vector>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// The whole file, or `whenMissing` when it cannot be opened.
inline QByteArray ReadFileBytes(const QString& path, const QByteArray& whenMissing = {})
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : whenMissing;
}

// Writes the file afresh with `bytes`; a file that cannot be opened fails the test.
// Types `text` into `target` as a keyboard does: a key press and release for
// each character (a letter outside the basic plane is one key), its text the
// event's. Unlike QTest::keyClicks it takes any letter, Greek included.
inline void TypeText(QWidget* target, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString key = text.mid(i, n);
        i += n - 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, key);
        QCoreApplication::sendEvent(target, &release);
    }
}

inline void WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// A name of exactly `bytes` bytes in the file system's encoding, of Greek
// letters (two bytes each) after a Latin one when the count is odd: a name
// a few bytes too long can only be shortened between two Greek letters.
inline QString GreekNameOfBytes(int bytes) { return QString(bytes % 2, u'a') + QString(bytes / 2, u'λ'); }

// The bytes of the last part of a path in the file system's encoding.
inline qsizetype NameBytes(const QString& path)
{
    return QFile::encodeName(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1)).size();
}

// Tests name these without the namespace.
using platform::MessageRequest;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

// Records every message box shown and answers from `answers`, front first.
// A box shown once the answers have run out is an unexpected box: the test
// fails and the box gets no answer (MsgAnswer::None).
class ScriptedMessages {
public:
    ScriptedMessages() { Install(); }
    ScriptedMessages(std::initializer_list<platform::MsgAnswer> scripted) : answers(scripted) { Install(); }
    ~ScriptedMessages() { platform::SetMessageResponder({}); }
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    std::deque<platform::MsgAnswer> answers;
    std::vector<platform::MessageRequest> shown;

    // The text of the last box shown, or an empty text when none was.
    QString LastText() const { return shown.empty() ? QString() : shown.back().text; }

private:
    void Install()
    {
        platform::SetMessageResponder([this](const platform::MessageRequest& request) {
            shown.push_back(request);
            if (answers.empty()) {
                ADD_FAILURE() << "Unexpected message box \"" << request.title.toStdString()
                              << "\": " << request.text.toStdString();
                return platform::MsgAnswer::None;
            }
            const platform::MsgAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
};

// Operates the modal windows shown, one step per window, front first. A modal
// window with no step left fails the test and is rejected.
class ModalScript {
public:
    using Step = std::function<void(QDialog&)>;

    ModalScript() { Install(); }
    ModalScript(std::initializer_list<Step> scripted) : steps(scripted) { Install(); }
    ~ModalScript() { platform::SetModalHandler({}); }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    std::deque<Step> steps;
    // The object names (or window titles when unnamed) of the windows shown.
    std::vector<QString> shown;

private:
    void Install()
    {
        platform::SetModalHandler([this](QDialog& dialog) {
            shown.push_back(dialog.objectName().isEmpty() ? dialog.windowTitle() : dialog.objectName());
            if (steps.empty()) {
                ADD_FAILURE() << "Unexpected modal window " << shown.back().toStdString();
                dialog.reject();
                return;
            }
            const Step step = std::move(steps.front());
            steps.pop_front();
            step(dialog);
        });
    }
};

// A temporary folder used as program folder and user data folder, with the
// settings file inside it; beeps are silenced and counted from zero.
class TestFolder {
public:
    TestFolder()
    {
        EXPECT_TRUE(dir_.isValid());
        platform::SetProgramFolder(dir_.path());
        platform::SetUserDataFolder(dir_.path());
        platform::SetSettingsFile(dir_.path() + QStringLiteral("/settings.ini"));
        platform::SetBeepSilent(true);
        platform::ResetBeepCount();
    }
    ~TestFolder()
    {
        platform::SetSettingsFile(dir_.path() + QStringLiteral("/settings-closed.ini"));
        platform::SetProgramFolder({});
        platform::SetUserDataFolder({});
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.path() + QChar('/') + name; }

private:
    QTemporaryDir dir_;
};

// The work files go to memory where the system offers it, so that the sweep
// is not timed by the disk's syncs.
class WorkFolderInMemory {
public:
    WorkFolderInMemory()
        : dir_(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/vantora-XXXXXX")
                                                          : QDir::tempPath() + QStringLiteral("/vantora-XXXXXX"))
    {
        if (dir_.isValid()) platform::SetProgramFolder(dir_.path());
    }

    bool isValid() const { return dir_.isValid(); }

private:
    QTemporaryDir dir_;
};

// Puts the C library's numbers under a locale whose decimal point is the comma,
// as on a Greek desktop, where the application object hands the user's locale to
// the C library. The locale is made on the spot with localedef, so the test does
// not depend on the locales installed; active() is false where it cannot be made.
class CommaLocale {
public:
    CommaLocale()
    {
        const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
        if (localedef.isEmpty() || !dir_.isValid())
            return;
        QFile def(dir_.filePath(QStringLiteral("comma.def")));
        if (!def.open(QIODevice::WriteOnly))
            return;
        def.write("LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\n"
                  "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\ngrouping 3\n"
                  "END LC_NUMERIC\n");
        def.close();
        QProcess::execute(localedef, {QStringLiteral("-c"), QStringLiteral("-i"), def.fileName(),
                                      QStringLiteral("-f"), QStringLiteral("ANSI_X3.4-1968"),
                                      dir_.filePath(QStringLiteral("comma"))});
        saved_ = std::setlocale(LC_NUMERIC, nullptr);
        qputenv("LOCPATH", dir_.path().toLocal8Bit());
        active_ = std::setlocale(LC_NUMERIC, "comma") != nullptr;
    }
    ~CommaLocale()
    {
        std::setlocale(LC_NUMERIC, saved_.c_str());
        qunsetenv("LOCPATH");
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    bool active() const { return active_; }

private:
    QTemporaryDir dir_;
    std::string saved_ = "C";
    bool active_ = false;
};

// The folder of the windows' screenshots, for a look by eye: "screenshots"
// in the build folder (two levels above the test programs).
inline QString ScreenshotFolder()
{
    const QString folder =
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../../screenshots")).absolutePath();
    QDir().mkpath(folder);
    return folder;
}

// A folder `name` beside the test program, in the build folder, for the
// pictures a test leaves for a look by eye: the same folder wherever the
// test is started from, never the folder it is started in.
inline QString PicturesFolder(const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QChar('/') + name;
    QDir().mkpath(folder);
    return folder;
}

// A screen of 1366 × 768 for the placing of windows while it lives, whatever
// the offscreen platform's own screen is.
class SmallScreen {
public:
    SmallScreen() { platform::SetScreenArea(kArea); }
    ~SmallScreen() { platform::SetScreenArea({}); }
    SmallScreen(const SmallScreen&) = delete;
    SmallScreen& operator=(const SmallScreen&) = delete;
    static constexpr QRect kArea{0, 0, 1366, 768};
};

// What a user sees of a window shown on SmallScreen: all of it on the screen,
// centred across it.
inline void ExpectWholeAndCentred(QWidget& window, const char* name)
{
    QCoreApplication::processEvents();
    const QRect shown = window.frameGeometry();
    EXPECT_TRUE(SmallScreen::kArea.contains(shown))
        << name << " at " << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    EXPECT_NEAR(shown.center().x(), SmallScreen::kArea.center().x(), 1) << name;
}
