// The print options of the results: the printer, the designer named on the
// printout, and behind Shift+Esc and the designer list's password the
// workbook file; then the preview (or the workbook), the print, or close.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class DLOpbar;
struct ResultsWindowState;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmPSPrn : public QDialog {
    Q_OBJECT
public:
    // `results`: the results window whose values are printed, as it shows
    // them (without one, the values as the study state holds them).
    explicit FrmPSPrn(QWidget* parent = nullptr, const ResultsWindowState* results = nullptr);

    QComboBox* Cbo_Printers = nullptr;
    QPushButton* Cmd_Client = nullptr;
    QPushButton* SSCommand1 = nullptr;   // preview, or the workbook when the file option is on
    QPushButton* SSCommand2 = nullptr;   // print
    QPushButton* SSCommand3 = nullptr;   // close
    QCheckBox* Chk_XL = nullptr;
    QLineEdit* Txt_FName = nullptr;
    QPushButton* Cmd_FName = nullptr;
    QFrame* Shp_FName = nullptr;
    QLabel* LblWait = nullptr;
    QLabel* Image1 = nullptr;
    DLOpbar* DLOpbar1 = nullptr;

    // The path chosen for the workbook in the file dialog (the study's own
    // path is never changed by it).
    const QString& WorkbookPath() const { return workbookPath_; }

    void Cbo_Printers_Click();
    void Form_KeyDown(int keyCode, Qt::KeyboardModifiers shift);
    void Chk_XL_Click(bool checked);
    void Cmd_FName_Click();
    void Cmd_Client_Click();
    void SSCommand1_Click();
    void SSCommand2_Click();
    void SSCommand3_Click();
    // The dialog's questions: 1 replace the workbook, 3 a workbook will be
    // made. "YES" or "NO" in Study.Answer.
    void PRNMessages(int16_t code);
    // The Save As dialog of the workbook name: 1 from the check box, 2 from
    // Cmd_FName. The path in Study.Answer, or "NoFileAtAll".
    void WhichFile(int16_t mode);

public slots:
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void BuildWindow();
    bool FileOptionOn() const;
    void ShowWait(bool visible);
    // Selects Study.SelectedPrinter, the default printer of the opening, in
    // the list, as a pick of it would.
    void SelectOpeningPrinter();

    QString workbookPath_;
    const ResultsWindowState* results_ = nullptr;
    bool unloaded_ = false;
};
