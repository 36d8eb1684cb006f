// What the tests of the summer and winter study windows share: typing into a
// box as a user does, the results work file read back, the study state a
// study window opens on, and a fixture with a study window on the offscreen
// platform, a temporary program folder and a counted results window and
// program end.
#pragma once

#include "StudyTestSupport.h"
#include "shell/Entries.h"
#include "shell/RecordFiles.h"
#include "shell/StudyState.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// Types into a box as a user does: focus in, the old text deleted, the keys,
// then the focus moved on to `next`.
inline void TypeIntoBox(QLineEdit* box, const QString& keys, QWidget* next)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, keys);
    next->setFocus();
}

// What the results work file holds, read in the current layout.
struct ResultsFileContents {
    RecordStatus status = RecordStatus::CannotOpen;
    QString kind;
    int16_t unitCode = -1;
    StudyState s;
};

inline ResultsFileContents ReadResultsFile(const QString& path = StudyResultsFilePath())
{
    ResultsFileContents f;
    f.status = ReadStudyResultsFile(ResultsLayout::Current, f.kind, f.unitCode, f.s, path);
    return f;
}

// The study state a study window opens on for a study of its own: English
// separators, the data window active, the season of `seasonFlag` set, and the
// given title.
inline void UseStudyWindowStudy(const QString& title, int16_t StudyState::*seasonFlag)
{
    UseEnglishSeparators();
    Study.IndependentStudy = -1;
    Study.DataFormActive = -1;
    Study.*seasonFlag = -1;
    Study.StudyTitle = title;
}

// The window entries as the program starts, none filled.
inline void ClearWindowEntries() { Entries = WindowEntries{}; }

// A study window of the class `Window` loaded and shown active on a fresh
// study state and fresh entries; the results window is only counted, and so
// is the end of the program. The season's fixture gives the study state the
// window opens on.
template <class Window>
class StudyWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStudyState();
        ClearWindowEntries();
        UseStudy();
        Entries.ShowResultsWindow = [this] {
            ++resultsShown;
            ResultsShown();
        };
        Window::SetProgramEndHandler([this] { ++programEnded; });
        Open();
    }

    void TearDown() override
    {
        if (w) {
            Study.SeasonChanging = -1;   // closing the test window ends nothing
            w->close();
        }
        w.reset();
        Window::SetProgramEndHandler({});
        ClearWindowEntries();
    }

    // The study state the window opens on.
    virtual void UseStudy() = 0;
    // Runs when the results window would open, after it is counted.
    virtual void ResultsShown() {}

    // Closes the window (without ending the program) and loads a new one.
    void Reopen()
    {
        Study.SeasonChanging = -1;
        w->close();
        w.reset();
        Open();
    }

    void Open()
    {
        w = std::make_unique<Window>();
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }

    // Types into a box, then moves the focus to `next`, or to the kind list
    // when none is given.
    void Type(QLineEdit* box, const QString& keys, QWidget* next = nullptr)
    {
        TypeIntoBox(box, keys, next ? next : static_cast<QWidget*>(w->CboKind));
    }

    void Enter(QWidget* box) { QTest::keyClick(box, Qt::Key_Return); }

    TestFolder folder;
    std::unique_ptr<Window> w;
    int resultsShown = 0;
    int programEnded = 0;
};
