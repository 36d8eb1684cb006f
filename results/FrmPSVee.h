// The dialog that asks for a new supply-air temperature. An accepted value is
// left in PSY_VEE.TMP; the file's presence after the dialog closes is the
// signal that a value was accepted.
#pragma once

#include <QDialog>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

class FrmPSVee : public QDialog {
    Q_OBJECT
public:
    // `roomText` and `presentText` are the room dry bulb and the present supply
    // temperature as the results window shows them; `unitCode` the results
    // window's unit code (0 metric, 1 English, 32 Btu/h with degrees C).
    FrmPSVee(const QString& roomText, const QString& presentText, int16_t unitCode,
             QWidget* parent = nullptr);

    QLabel* Text1;
    QLineEdit* TxtXee;
    QLineEdit* TxtUX;
    QLabel* Text4;
    QLineEdit* TxtTee;
    QLineEdit* TxtUT;
    QLabel* Text7;
    QLineEdit* TxtVee;
    QLineEdit* TxtUV;
    QPushButton* CmdOK;
    QPushButton* CmdCancel;

    void CmdOK_Click();
    void CmdCancel_Click();
    // Shows message 1, 2 or 3 of the dialog.
    void MessagesVee(int code);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load(const QString& roomText, const QString& presentText);
    bool TxtVee_KeyPress(int keyAscii) const;
    bool metricRule_;   // the 5-degree rule in place of the 9-degree one
    int16_t unitCode_;
};
