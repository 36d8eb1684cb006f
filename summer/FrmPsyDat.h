// The summer study window: the main window of the program while the summer
// season is chosen. It holds the design conditions, the loads, the fresh air,
// the kind of air handling and the load unit of a study, and the buttons that
// calculate it, open a stored study, enter its title, open the elementary
// process, show the manual, and exit or change the season.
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

class FrmPsyDat : public StudyWindow {
    Q_OBJECT
public:
    explicit FrmPsyDat(QWidget* parent = nullptr);
    ~FrmPsyDat() override;

    // The loaded summer window, or nullptr.
    static FrmPsyDat* Instance();

    // --- Controls of this season (those of both are the base's)
    QGroupBox* Frame2 = nullptr;
    QLineEdit *TxtEnvDB = nullptr, *TxtEnvWB = nullptr, *TxtEnvRH = nullptr, *TxtEnvAH = nullptr;
    QLineEdit *TxtSpaDB = nullptr, *TxtSpaWB = nullptr, *TxtSpaRH = nullptr, *TxtSpaAH = nullptr;
    QLineEdit *TxtSens = nullptr, *TxtLat = nullptr;
    QLabel *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text15 = nullptr;
    QLabel *Text4 = nullptr, *Text7 = nullptr, *Text8 = nullptr, *Text16 = nullptr;
    QLabel *Text5 = nullptr, *Text6 = nullptr;
    QLineEdit *TxtDBUnits = nullptr, *TxtWBUnits = nullptr, *TxtAHUnits = nullptr;
    QLineEdit *TxtDBUn = nullptr, *TxtWBUn = nullptr, *TxtAHUn = nullptr;
    QLineEdit *TxtUnSens = nullptr, *TxtUnLat = nullptr;
    QLineEdit *TxtRHUnits = nullptr, *TxtRHUn = nullptr;
    QLabel *LblAmount = nullptr, *LblPerCent = nullptr;
    QLineEdit* TxtAmount = nullptr;
    QLabel *Label2 = nullptr, *Label3 = nullptr;
    QLabel* SSPanSIndep = nullptr;

    // --- Window-level values
    int16_t ExitPressed = 0;

    // --- The window
    void Form_Load();
    void Form_Activate() override;
    void Form_Unload() override;
    // Window keys: A-D press the humidity buttons, Ctrl+F2 the recent studies.
    // True when the key was taken.
    bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

    // --- Buttons
    void CmdThema_Click() override;
    void CmdPSOpen_Click() override;
    void OpenPSFile_S();
    void PutValuesOnSummerForm();
    void SSCommand3_Click() override;
    void CmdVantora_Click() override;

    // --- Humidity choice buttons
    void CmdRHn_Click() override;
    void CmdWBn_Click() override;
    void CmdRHx_Click() override;
    void CmdWBx_Click() override;

    // --- Number boxes
    void TxtEnvDB_LostFocus();
    void TxtEnvWB_LostFocus();
    void TxtEnvRH_LostFocus();
    void TxtSpaDB_LostFocus();
    void TxtSpaWB_LostFocus();
    void TxtSpaRH_LostFocus();
    void TxtSens_LostFocus();
    void TxtLat_LostFocus();
    void TxtAmount_LostFocus();

    // --- Kind of air handling, fresh air and load units
    void CboKind_Click() override;
    void OptAmount_Click() override;
    void OptPerCent_Click() override;
    void LblAmount_Click();
    void LblPerCent_Click();
    void CboPerC_GotFocus();
    void CboUnits_Click() override;
    void Change_Summer_Data();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    bool IsMetricStudy() const;
    void ChooseHumidity(QLineEdit* dryBulb, QLineEdit* marked, QLineEdit* typed, QLineEdit* absolute);
    void EnterPressed(QLineEdit* box);
    // Wet bulb and absolute humidity of the outdoor or room air from its dry
    // bulb and relative humidity boxes.
    void FillFromRH(bool outdoor, bool rewriteDryBulb);
    // Relative and absolute humidity of the outdoor or room air from its dry
    // bulb and wet bulb boxes; the wet bulb is shown again as kept.
    void FillFromWetBulb(bool outdoor);
    // The humidities of the outdoor or room air after its dry bulb changed,
    // the dry bulb shown again.
    void FillFromDryBulb(bool outdoor);
    // For air that is no air the property table describes: the row's
    // humidity box `computed` and its absolute humidity are emptied.
    void ShowNoAir(bool outdoor, QLineEdit* computed);
    void ResolveComputeMarkers();
    void SetLoadBoxesLook(bool hidden);
};
