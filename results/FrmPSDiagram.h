// What the three temperature-diagram windows share: a drawing of the
// air-handling unit with its points, the dry bulb, wet bulb and enthalpy of
// each point in boxes under it, and the preview and print of the diagram.
#pragma once

#include "results/DiagramPrintout.h"

#include <QDialog>
#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class FrmPSDiagram : public QDialog {
    Q_OBJECT
public:
    DiagramKind Kind() const { return kind_; }

    // Boxes of the points (the S boxes only where the diagram has S).
    QLineEdit *TxtDB_M = nullptr, *TxtWB_M = nullptr, *Txt_h_M = nullptr;
    QLineEdit *TxtDB_T = nullptr, *TxtWB_T = nullptr, *Txt_h_T = nullptr;
    QLineEdit *TxtDB_S = nullptr, *TxtWB_S = nullptr, *Txt_h_S = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;   // the element after the coil, where there is one
    QLabel* LblWait = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* CmdPreview = nullptr;
    QPushButton* CmdPrint = nullptr;
    QPushButton* SSCommand1 = nullptr;

    void CmdPreview_Click();
    void CmdPrint_Click();
    void SSCommand1_Click();

protected:
    FrmPSDiagram(DiagramKind kind, const QString& name, QWidget* parent);
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void BuildWindow();
    // The printout of the diagram (Print_By_Excel_Hum, _NoHum or _Reh).
    void PrintOut(int16_t& PrintMode, QString& PrinterName, int16_t& Copies);
    void ShowWait(bool visible);

    DiagramKind kind_;
};

// The window that fits the process of the study: winter with humidifiers,
// summer with reheat, summer without reheat (the supply air is the air
// leaving the coil); none for a summer supply point apart from the coil
// leaving point without reheat, or a study of no season.
std::optional<DiagramKind> DiagramForStudy(const StudyState& s);
