// The season choice: summer or winter study, or cancel.
#pragma once

#include <QDialog>

class QRadioButton;
class QPushButton;

class FrmPSSW : public QDialog {
    Q_OBJECT
public:
    explicit FrmPSSW(QWidget* parent = nullptr);

    QRadioButton* OptSummer = nullptr;
    QRadioButton* OptWinter = nullptr;
    QPushButton* SSCommand1 = nullptr;   // accept
    QPushButton* SSCommand2 = nullptr;   // cancel

    void Form_Load();
    void SSCommand1_Click();
    void SSCommand2_Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
