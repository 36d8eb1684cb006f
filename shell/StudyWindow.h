// The base of the summer and winter study windows: what they share as windows.
// Their frame, the controls both have and the wiring of their handlers, the
// heading, title and bottom rows, the unit and percentage lists, the event
// plumbing that runs their Form_ handlers, the window keys both take, the
// handlers both write alike, and the study resets of their unload.
#pragma once

#include "platform/Picture.h"
#include "shell/Entries.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <initializer_list>

class QColor;
class QComboBox;
class QLabel;
class QLineEdit;
class QPoint;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

class StudyWindow : public QWidget {
    Q_OBJECT
public:
    ~StudyWindow() override = default;

    // How the program ends (the window's unload and its exit button). Tests
    // put their own; an empty handler restores the default, which quits the
    // program's event loop when one runs.
    static void SetProgramEndHandler(std::function<void()> handler);

    // --- Controls both seasons have, under the same names
    QLabel *LblTitlos = nullptr, *LblThema = nullptr;
    QPushButton* CmdThema = nullptr;
    QPushButton *CmdWBn = nullptr, *CmdRHn = nullptr, *CmdWBx = nullptr, *CmdRHx = nullptr;
    QComboBox* CboKind = nullptr;
    QComboBox* CboUnits = nullptr;
    QRadioButton *OptAmount = nullptr, *OptPerCent = nullptr;
    QComboBox* CboPerC = nullptr;
    // What the percentage list's field takes: a whole number of up to two
    // digits, no sign (all the air fresh is a kind of air handling of its own).
    static constexpr const char* kPercentPattern = "[0-9]{0,2}";
    QPushButton* CmdVantora = nullptr;
    QPushButton* CmdPSOpen = nullptr;
    QPushButton* CmdPS = nullptr;
    QPushButton* CmdManual = nullptr;
    QPushButton* SSCommand3 = nullptr;
    QLabel* TxtWait = nullptr;
    QLabel* Image1 = nullptr;

    // --- Window-level values
    int16_t Activated = 0;   // the first-activation flag

    // --- The window's handlers, written by each season. The bodies here do
    // nothing: they only answer a control that signals while the window is
    // being taken down, after the season's part of it is gone.
    virtual void Form_Activate() {}
    virtual void Form_Unload() {}
    // True when the key was taken.
    virtual bool Form_KeyDown(int, Qt::KeyboardModifiers) { return false; }

    // --- Handlers of the shared controls, written by each season
    virtual void CmdThema_Click() {}
    virtual void CmdVantora_Click() {}
    virtual void CmdPSOpen_Click() {}
    virtual void SSCommand3_Click() {}
    virtual void CmdWBn_Click() {}
    virtual void CmdRHn_Click() {}
    virtual void CmdWBx_Click() {}
    virtual void CmdRHx_Click() {}
    virtual void CboKind_Click() {}
    virtual void CboUnits_Click() {}
    virtual void OptAmount_Click() {}
    virtual void OptPerCent_Click() {}

    // --- Buttons both seasons handle alike
    // The elementary process window.
    void CmdPS_Click();
    // The user manual.
    void CmdManual_Click();

    // Cleans the text of a load, fresh-air or flow box for editing (the
    // focused control when none is given).
    void RemoveCommas(QLineEdit* box = nullptr);

protected:
    // A top-level window with a title, a system menu, a minimise and a close box.
    explicit StudyWindow(QWidget* parent);

    // A box's text without blanks at either end, and the number it reads.
    static QString Trimmed(const QLineEdit* box);
    static float BoxNumber(const QLineEdit* box);
    // Whether a box's text is a number: it holds a digit. An empty box and
    // kComputeMarker read 0 too, but hold none; a 0 typed is a number like
    // any other.
    static bool HoldsNumber(const QString& text);
    // Whether a number box being left shows another number than on entry: a
    // number typed into a box that showed none (empty, or the marker) is one,
    // 0 included; a box emptied reads 0, as before. A box that now shows the
    // marker was given it by the window and has not changed.
    static bool NumberChanged(const QLineEdit* box);
    // Whether a changed dry bulb takes its air state's humidity from the wet
    // bulb typed: the wet bulb shows a number while the relative humidity,
    // locked as the one computed, shows none (it is still to come and shows
    // kComputeMarker, or was emptied for air that is none).
    static bool HumidityFromWetBulb(const QLineEdit* wb, const QLineEdit* rh);
    // Before a calculation reads the boxes: a humidity of the air state whose
    // dry bulb is `db` that still waits for its value (kComputeMarker) is
    // computed from the other one, the wet bulb by `fromRH`, the relative
    // humidity by `fromWetBulb`, whenever the other box holds a number (0
    // too); the calculation's range checks judge the values after it.
    static void ResolveComputeMarker(const QLineEdit* db, const QLineEdit* wb, const QLineEdit* rh,
                                     const std::function<void()>& fromRH, const std::function<void()>& fromWetBulb);

    // The first half of Form_Unload: the load and result unit choices, the
    // open-window mark, the first-activation flag, the work files and the
    // back-from-results and just-opened marks are reset. False when the window
    // has unloaded already, and then nothing is done.
    bool BeginUnload();
    // The second half: the other season's window is unloaded, then the program
    // ends unless a change of season is under way (whose mark is cleared).
    void FinishUnload(Season otherSeason);

    // The window keys of both seasons: A-D (or the Greek letters on the same
    // keys) press the four humidity buttons when no modifier other than
    // `allowed` is held; Ctrl+F2 shows the recent studies. True when taken.
    bool StudyKeyDown(int key, Qt::KeyboardModifiers modifiers, Qt::KeyboardModifiers allowed);

    // The top of the window: the season's heading panel `panelName` and the row
    // of the study title (caption LblTitlos, title LblThema, button CmdThema),
    // all hidden until the study is the user's own. Gives the panel.
    QLabel* AddTitleRows(QVBoxLayout* main, const char* panelName, const QString& season);
    // The bottom of the window: the calculate, open, process, manual and exit
    // buttons, the hidden wait box and the picture.
    void AddBottomRow(QVBoxLayout* main, const QString& openCaption, const QString& waitText,
                      const platform::Picture& picture);
    // Runs the handlers of the shared buttons, lists and options on their
    // clicks and changes; an option's handler when it is switched on.
    void ConnectSharedHandlers();

    // Fills the load-unit list (its six entries, without running its handler)
    // and the fresh-air percentage list (1 to 85, nothing chosen) of a window
    // being loaded.
    void FillUnitsAndPercentLists();
    // The load-unit list's handler: outside the window's loading the chosen
    // unit is taken (and the focus goes to `firstBox` unless the units are
    // being loaded); on a change of unit `changeData` re-expresses the boxes.
    void LoadUnitChosen(int index, QWidget* firstBox, const std::function<void()>& changeData);
    // Closes the window for a change of season: neither its unload nor the
    // closing of the last window ends the program.
    void CloseForSeasonChange();
    // A picture of our own for a study window: a small psychrometric chart
    // with a process drawn through `process`, a dot at each of its points.
    static platform::Picture SmallChartPicture(std::initializer_list<QPoint> process);
    // The background of an entry box or list.
    static void SetBoxBackground(QWidget* box, const QColor& color);

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool unloaded_ = false;
};
