// The winter study window: the main window of the program while the winter
// season is chosen. It holds the design conditions, the room sensible load,
// the fresh air, the kind of air handling, whether the winter unit is the
// summer unit (its summer air flow given) or another one (its coil-leaving
// temperature given), and the buttons that calculate the study, open a stored
// one, enter its title, open the elementary process, show the manual, and exit
// or change the season.
#pragma once

#include "shell/StudyWindow.h"

#include <QString>
#include <cstdint>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class FrmPsyDaW : public StudyWindow {
    Q_OBJECT
public:
    explicit FrmPsyDaW(QWidget* parent = nullptr);
    ~FrmPsyDaW() override;

    // The loaded winter window, or nullptr.
    static FrmPsyDaW* Instance();

    // --- Controls of this season (those of both are the base's)
    QLabel* SSPanWIndep = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr;
    QLabel *Text4 = nullptr, *Text7 = nullptr, *Text8 = nullptr;
    QLabel* Text5 = nullptr;
    QLineEdit *TxtEnvDB = nullptr, *TxtEnvWB = nullptr, *TxtEnvRH = nullptr;
    QLineEdit *TxtSpaDB = nullptr, *TxtSpaWB = nullptr, *TxtSpaRH = nullptr;
    QLineEdit *TxtDBUnits = nullptr, *TxtWBUnits = nullptr, *TxtRHUnits = nullptr;
    QLineEdit *TxtDBUn = nullptr, *TxtWBUn = nullptr, *TxtRHUn = nullptr;
    QLineEdit *TxtSens = nullptr, *TxtUnSens = nullptr;
    QLabel *Label2 = nullptr, *Label3 = nullptr;
    QLabel* LblAmount = nullptr;
    QLineEdit* TxtAmount = nullptr;
    QLabel* LblPerCent = nullptr;
    QComboBox* CboPerCent = nullptr;
    QComboBox* CboKindy = nullptr;
    QLabel *LblSF = nullptr, *LblSFR = nullptr;
    QLineEdit* TxtSF = nullptr;
    QLabel *LblTo = nullptr, *LblTherm = nullptr;
    QComboBox* CboTo = nullptr;
    QLineEdit* TxtTempOut = nullptr;

    // --- The window
    void Form_Load();
    void Form_Activate() override;
    void Form_Unload() override;
    // Window keys: A-D press the humidity buttons, Ctrl+F2 the recent studies.
    // True when the key was taken.
    bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

    // --- Buttons
    void SSCommand3_Click() override;
    void CmdThema_Click() override;
    void CmdPSOpen_Click() override;
    void CmdVantora_Click() override;
    void Image1_DblClick() {}

    // --- Opening a study
    enum class OpenOutcome { Cancelled, Refused, Opened };
    OpenOutcome OpenPSFile_W();
    // Reads the chosen study and its title file whole, on trial; an older
    // layout is brought to the current one, a damaged file refused untouched.
    struct OpenedStudy CheckForFileValidity();
    void PutValuesOnWinterForm();

    // --- Humidity choice buttons
    void CmdWBn_Click() override;
    void CmdRHn_Click() override;
    void CmdWBx_Click() override;
    void CmdRHx_Click() override;

    // --- Number boxes
    void TxtEnvDB_LostFocus();
    void TxtEnvWB_LostFocus();
    void TxtEnvRH_LostFocus();
    void TxtSpaDB_LostFocus();
    void TxtSpaWB_LostFocus();
    void TxtSpaRH_LostFocus();
    void TxtSens_LostFocus();
    void TxtAmount_LostFocus();
    void TxtSF_LostFocus();

    // --- Lists and options
    void CboKind_Click() override;
    void CboKindy_Click();
    void CboUnits_Click() override;
    void OptAmount_Click() override;
    void OptPerCent_Click() override;
    void LblAmount_Click();
    void LblPerCent_Click();
    void CboPerC_GotFocus();
    void Change_Winter_Data();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void PSInitialize();
    bool IsMetricStudy() const;
    void ChooseHumidity(QLineEdit* dryBulb, QLineEdit* marked, QLineEdit* typed);
    void EnterPressed(QLineEdit* box);
    // Wet bulb of the outdoor or room air from its dry bulb and relative
    // humidity boxes; the dry bulb is shown again when `rewriteDryBulb`.
    void FillFromRH(bool outdoor, bool rewriteDryBulb);
    // Relative humidity of the outdoor or room air from its dry and wet bulb.
    void FillFromWetBulb(bool outdoor);
    void ResolveComputeMarkers();
    void SetLoadBoxLocked(bool locked);
    void FillCoilList(const struct CoilList& list, int index);
    void ShowRoomTempOut();
    // Fills the load and flow caches from the boxes after an open.
    void FillCachesFromBoxes();

};
