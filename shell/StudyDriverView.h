// What the calculate buttons of the study windows do to their window while a
// study is checked and calculated: the plain-code driver clears boxes, moves
// the focus, shows the wait box and writes the fresh-air amount through it.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

// The text a wet-bulb or relative-humidity box of a study window shows
// while its value is computed from the other humidity of the same air state.
inline const QString kComputeMarker = QStringLiteral("ΘΑ ΥΠΟΛΟΓ.");

// What a study window does after a value failed its limits: the boxes to
// empty and the box that gets the focus (empty names: nothing).
struct LimitCheckResult {
    int16_t code = 0;
    QStringList clear;
    QString focus;
};

class StudyDriverView {
public:
    virtual ~StudyDriverView() = default;
    virtual void ClearBoxes(const QStringList& names) = 0;
    virtual void FocusControl(const QString& name) = 0;
    virtual void SetWaitVisible(bool visible) = 0;
    virtual void SetAmountText(const QString& text) = 0;
};

// The view of a study window that is not shown: a calculation run for the
// results window changes no control.
class NoStudyWindowView : public StudyDriverView {
public:
    void ClearBoxes(const QStringList&) override {}
    void FocusControl(const QString&) override {}
    void SetWaitVisible(bool) override {}
    void SetAmountText(const QString&) override {}
};

// The view of a study window: controls found by their object names, the wait
// box "TxtWait" and the fresh-air box "TxtAmount".
class StudyWindowDriverView : public StudyDriverView {
public:
    explicit StudyWindowDriverView(QWidget& window) : window_(window) {}
    void ClearBoxes(const QStringList& names) override;
    void FocusControl(const QString& name) override;
    void SetWaitVisible(bool visible) override;
    void SetAmountText(const QString& text) override;

private:
    QWidget& window_;
};
