// The elementary-process window: a calculator beside the study windows for
// one change of state of the air at one air flow. It takes an initial and a
// final air state (dry bulb and either wet bulb or relative humidity), computes
// the missing humidity, the absolute humidity and the enthalpy of both and the
// sensible and latent load between them, switches its units, saves and opens
// process files and prints the process.
//
// The window's values (ProcessWindowState) live for the whole run: closing the
// window keeps them for the next opening.
#pragma once

#include "ProcessCalc.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>

namespace platform { class Sheet; }
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Flags are -1 for true and 0 for false unless said.
struct ProcessWindowState {
    int16_t MetricFlag = -1;          // -1 metric units shown, 0 English
    int16_t InHumidityMode = 0;       // process::kRHGiven, kWBGiven or kReadFromFile
    int16_t OutHumidityMode = 0;
    int16_t InRHEntered = 0, InWBEntered = 0;
    int16_t OutRHEntered = 0, OutWBEntered = 0;
    float ValueAtFocus = 0;           // number of an input box when it got the focus
    float FlowAtFocus = 0;
    // Unit of the shown loads (metric only); 1 also counts as kcal/h.
    int16_t LoadInKcal = 1, LoadInWatt = 0, LoadInKW = 0;
    float SensKcal = 0, SensWatt = 0, SensKW = 0, SensBtu = 0;
    float LatKcal = 0, LatWatt = 0, LatKW = 0, LatBtu = 0;
    // The two value sets of the last calculation or opened file.
    bool HaveValueSets = false;
    process::ValueSet MetricValues{};
    process::ValueSet EnglishValues{};
    // The 13 values as last saved or read (Flow, TDBin, ..., Sens, Lat).
    process::ValueSet Fields{};
    int16_t ProcessSummer = 0, ProcessWinter = 0;
    QString ProcessTitle;
    QString ProcessFilePath;
    QString WorkbookPath;
    // The process file the window shows: the one it was last saved to or
    // opened from; empty for a process not saved (a new study too). A
    // workbook or a cancelled file dialog leaves it, unlike ProcessFilePath.
    QString ProcessFile;
    int16_t Loading = 0;
};

// The one state of the run, and its reset for tests.
ProcessWindowState& ProcessState();
void ResetProcessState();

class FrmPS : public QDialog {
    Q_OBJECT
public:
    explicit FrmPS(QWidget* parent = nullptr);
    ~FrmPS() override;

    // The open window, or nullptr.
    static FrmPS* Instance();

    // The file dialogs of the window. Tests may put their own: the function
    // gets the window, whether it saves, the caption, the folder, the filter
    // and the name to preset, and returns the chosen path ("" when cancelled).
    using FileDialogFunction =
        std::function<QString(QWidget*, bool save, const QString& folder, const QString& filter,
                              const QString& preset)>;
    static void SetFileDialog(FileDialogFunction dialog);

    // --- Controls
    QLineEdit *TxtFlowRate = nullptr;
    QLineEdit *TxtTDBin = nullptr, *TxtTWBin = nullptr, *TxtRHin = nullptr, *TxtWin = nullptr, *TxtHin = nullptr;
    QLineEdit *TxtTDBout = nullptr, *TxtTWBout = nullptr, *TxtRHout = nullptr, *TxtWout = nullptr,
              *TxtHout = nullptr;
    QLineEdit *TxtSens = nullptr, *TxtLat = nullptr;
    QLabel *LblUNFlow = nullptr, *LblUNTDBin = nullptr, *LblUNTWBin = nullptr, *LblRHin = nullptr,
           *LblUNWin = nullptr, *LblUNHin = nullptr;
    QLabel *LblUNTDBout = nullptr, *LblUNTWBout = nullptr, *LblRHout = nullptr, *LblUNWout = nullptr,
           *LblUNHout = nullptr;
    QLabel *LblUNsens = nullptr, *LblUNlat = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr,
           *Label11 = nullptr, *Label12 = nullptr, *Label14 = nullptr;
    QPushButton *CmdRHin = nullptr, *CmdWBin = nullptr, *CmdRHout = nullptr, *CmdWBout = nullptr;
    QPushButton *CmdCalc = nullptr, *CmdNew = nullptr, *CmdSave = nullptr, *CmdOpen = nullptr;
    QPushButton *CmdPrint = nullptr, *CmdPreview = nullptr, *CmdXL = nullptr, *Cmd_Client = nullptr;
    QRadioButton *OptMetric = nullptr, *OptEnglish = nullptr;
    QPushButton *CmdCH1 = nullptr, *CmdCH2 = nullptr;
    QPushButton *CmdKcalH = nullptr, *CmdWatts = nullptr, *CmdKWatts = nullptr;
    QLabel* LblThema = nullptr;
    QLineEdit* TxtThema = nullptr;
    QLabel* LblWait = nullptr;

    // --- The window and a new study
    void Form_Load();
    void CmdNew_Click();
    void NewStudy();
    void ZeroAllVariables();
    void InitializeText();
    void EraseALLYellows();
    // Rewrites the focused box's number without thousands separators.
    void RemoveCommas();

    // --- Humidity choice of the two states
    void CmdRHin_Click();
    void CmdWBin_Click();
    void CmdRHout_Click();
    void CmdWBout_Click();

    // --- Title
    void LblThema_Click();
    void TxtThema_Change();
    void TxtThema_LostFocus();

    // --- Calculation
    void CmdCalc_Click();
    void CheckValues();
    void SetValues();
    // False when the process was refused (its message has been shown).
    bool Calculate();
    void PutValuesOnForm();
    void CalcsDone();

    // --- Units
    void OptMetric_Click();
    void OptEnglish_Click();
    void ConvertToMetric();
    void ConvertToEnglish();
    void CmdCH1_Click();
    void CmdCH2_Click();
    void CmdKcalH_Click();
    void CmdWatts_Click();
    void CmdKWatts_Click();

    // --- Process file
    void CmdSave_Click();
    void LookIfSaveMakesSense();
    // False when the file could not be written (its message has been shown).
    bool SaveAsFile();
    void CmdOpen_Click();
    void ClassicOpenFile();
    // False when the file could not be read; the window then keeps its values.
    bool OpenFile(const QString& path);

    // --- Printout
    void CmdPrint_Click();
    void CmdPreview_Click();
    void CmdXL_Click();
    void Cmd_Client_Click();
    void LookIfPrintMakesSense();
    // Fills the printout and prints it (mode 1), previews it (2) or saves it
    // as the workbook WorkbookPath (3). False when nothing came out (the
    // reason has been shown).
    bool PrintData(int16_t mode, const QString& printer, int16_t& copies);
    // Opens the template and writes the process into it; false when the
    // template cannot be opened (the reason has been shown).
    bool FillSheet(platform::Sheet& sheet);

    // The numbered messages of the window; questions leave their answer in
    // Study.Answer.
    void MessagesLC(int16_t code);

    // Colours that carry meaning.
    static const QColor kYellow;        // computed or not chosen humidity
    static const QColor kPositiveLoad;  // load zero or positive
    static const QColor kNegativeLoad;  // negative load, shown by its absolute value
    // True when the box shows the colour.
    static bool HasBackground(const QLineEdit* box, const QColor& color);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void SetBackground(QLineEdit* box, const QColor& color);
    void SetWindowColour(QLineEdit* box);
    bool IsYellow(const QLineEdit* box) const;
    void ChooseHumidity(QLineEdit* given, QLineEdit* marked, int16_t& mode, int16_t modeValue,
                        int16_t& rhEntered, int16_t& wbEntered);
    bool BoxGuard(const QLineEdit* box, bool keyPress) const;
    // The humidity given for a state: a state read from a file keeps the
    // humidity it was saved with (its other humidity is cleared as soon as an
    // input changes).
    int16_t GivenHumidity(bool initial) const;
    // True while no humidity of the state has been chosen.
    bool NoChoice(bool initial) const;
    void BoxGotFocus(QLineEdit* box);
    bool BoxKeyPasses(const QLineEdit* box, QChar c) const;
    void BoxEnter(QLineEdit* box);
    void BoxLostFocus(QLineEdit* box);
    void ShowLoad(QLineEdit* box, float value);
    void SetUnitCaptions(bool metric);
    void SwitchEnthalpyUnit(QLineEdit* box, QLabel* caption, QPushButton* button);
    void EnthalpyButton(bool initialFirst);
    void LoadButton(int16_t which);
    void PrintOrPreview(int16_t mode);
    // The title a printout carries: the one the window shows.
    QString PrintedTitle() const;
    // The process's own title as the window shows it; empty when it shows
    // the placeholder.
    QString OwnTitle() const;
    // Where the "PDF" printer proposes to write the printout of the process:
    // beside its file, under the file's name; for a process not saved, in
    // PSFiles/ under its own title (never the study's, whose printout that
    // name is), or kProcessDocumentName.
    QString ProposedProcessPdf() const;
    // Shows a file dialog; "" when cancelled.
    QString AskFile(bool save, const QString& folder, const QString& filter, const QString& preset);

    // True while a humidity button moves the focus: the boxes' own focus
    // handlers then stay out.
    bool choosing_ = false;
    // An empty given wet bulb is being given the focus back.
    bool refocusPending_ = false;
    bool refocusing_ = false;
    // The box that has the focus was empty when it got it: leaving it empty
    // changes nothing, leaving a number in it does.
    bool emptyAtFocus_ = false;
};
