// The results window: one calculated study, summer or winter, in two tabs
// (the inputs and the results), with the unit switch, the change of the
// supply temperature and the buttons to the chart, diagrams, printouts, the
// study title and the saving of the study.
#pragma once

#include "results/ResultsState.h"
#include "results/ResultsUnits.h"

#include <QByteArray>
#include <QDialog>
#include <optional>
#include <utility>
#include <vector>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class FrmPSRes : public QDialog {
    Q_OBJECT
public:
    explicit FrmPSRes(QWidget* parent = nullptr);

    // Reads the work files and fills the window (see Form_Load); false when
    // they cannot be read, after a message: the window is then not to be shown.
    bool Load();

    ResultsWindowState& State() { return state_; }

    // --- Tabs and headings
    QTabWidget* SSTab1;
    QLineEdit* TxtIndepSD;
    QLineEdit* TxtIndepWD;
    QLineEdit* TxtIndepR;
    QLabel* LblThemaD;
    QLineEdit* TxtThemaD;
    QLabel* LblThemaR;
    QLineEdit* TxtThemaR;

    // --- Tab "ΔΕΔΟΜΕΝΑ"
    QLineEdit *TxtEnvDB, *TxtEnvWB, *TxtEnvRH, *TxtDBUnits, *TxtWBUnits, *TxtRHUnits;
    QLineEdit *TxtSpaDB, *TxtSpaWB, *TxtSpaRH, *TxtDBUn, *TxtWBUn, *TxtRHUn;
    QLineEdit *TxtKind, *TxtSens, *TxtUnSens, *TxtLat, *TxtUnLat, *TxtOA, *TxtOAUn;
    QGroupBox* FrameW;
    QLabel* LblSpecial;
    QLineEdit* TxtSpecial;
    QPushButton *CmdThema, *CmdPrintD, *CmdSaveD, *CmdUnitsD, *CmdDData;

    // --- Tab "ΑΠΟΤΕΛΕΣΜΑΤΑ"
    QLabel *Text19, *Text18, *Text17, *Text22, *Text21, *Text20;
    QLineEdit *TxtDB_M, *TxtWB_M, *TxtH_M, *TxtDBMUn, *TxtWBMUn, *TxtHMUn;
    QLineEdit *TxtDB_T, *TxtWB_T, *TxtH_T, *TxtDBTUn, *TxtWBTUn, *TxtHTUn;
    QLabel *Text12, *Text23, *Text16, *Text13, *Text11;
    QLineEdit *TxtKindR, *TxtFA, *TxtFAUn, *TxtPower, *TxtPUn, *TxtFlowRate, *TxtFRUn, *TxtReheat,
        *TxtRehUN;
    QGroupBox* Frame8;
    QLabel* Image2;
    QFrame* ShpVee;
    QPushButton *CmdFA, *CmdPSPlot, *Cmd_Dgrm, *CmdChangeT, *CmdPrintR, *CmdUnitsR, *CmdSaveR,
        *CmdRData;
    QPushButton* CmdTELOS;

    // --- Handlers
    void Form_Activate();
    void Form_KeyDown(int keyCode, Qt::KeyboardModifiers shift);
    void SSTab1_Click(int previousTab);
    void Image2_DblClick();
    void Image2_MouseMove();
    bool TxtEnvDB_KeyPress(int keyAscii) const;
    void CmdDData_Click();
    void CmdRData_Click();
    void CmdTELOS_Click();
    void CmdFA_Click();
    void CmdPrintD_Click();
    void CmdPrintR_Click();
    void CmdThema_Click();
    void CmdPSPlot_Click();
    void Cmd_Dgrm_Click();
    void CmdChangeT_Click();
    void CmdUnitsD_Click();
    void CmdUnitsR_Click();
    void CmdSaveD_Click();
    void CmdSaveR_Click();
    // The numbered messages of the window (code in Study.ErrorCode).
    void MessagesRPS();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Esc and the close box go back to the study window like the back buttons.
    void reject() override;

private:
    bool Form_Load();
    void Form_Unload();
    void BackToStudyWindow();
    void MakeChanges();
    // What the window shows and holds, to come back to after a switch of units.
    struct Snapshot {
        StudyState study;
        ResultsWindowState window;
        QByteArray inputFile, resultsFile;
        std::vector<std::pair<QWidget*, QString>> texts;
        bool newSupplyMark = false;
    };
    Snapshot TakeSnapshot() const;
    void Restore(const Snapshot& shown);
    // The study recalculated in the other unit system and shown; false with
    // the reason when it cannot be.
    bool ShowInOtherUnits(QString& refusal);
    // Reads PSY_DAT.TMP and PSY_RES.TMP into the study state and the window's
    // own values; false, after a message, when they cannot be read whole.
    bool ReadWorkFiles();
    // Every box and caption of the study read from the work files.
    void ShowStudy();
    // The values of every box, each quantity in its one reading.
    void ShowValues();
    // The loads as typed in the study window.
    void ShowTypedLoads();
    void ShowNewSupplyValues();
    void WriteUnitCaptions();
    TypedLoads ReadTypedLoads() const;
    void BuildWindow();
    QWidget* BuildDataTab();
    QWidget* BuildResultsTab();

    ResultsWindowState state_;
    int16_t loadedUnitCode_ = 0;   // the unit code the study came in
    // The study as it came in, for the study window's units when the window
    // closes.
    std::optional<StudyState> loaded_;
    // What was shown before the last switch of units, until the switch back
    // or a new supply temperature: switching back restores it.
    std::optional<Snapshot> beforeSwitch_;
    bool unloaded_ = false;
};
