// The password dialog of the designer-names list. In its normal mode it asks
// for the list password once; with Study.NewPasswordMode = -1 it asks for a
// new list password twice. It checks nothing against the list: it leaves the
// typed password in Study.ListPassword ("" unless closed with its OK button).
#pragma once

#include <QDialog>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

class FrmCLPass : public QDialog {
    Q_OBJECT

public:
    explicit FrmCLPass(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* TxtPass = nullptr;
    QLabel* LblOK = nullptr;
    QLineEdit* TxtPassOK = nullptr;
    QLabel* SSPanel1 = nullptr;
    QPushButton* CmdOK = nullptr;

    // -1 from the press of CmdOK that closes the dialog until it has unloaded.
    int16_t OkPressed = 0;

    void CmdOK_Click();

    // The longest password the boxes take.
    static constexpr int kMaxPasswordLength = 20;

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
};

// Beeps four times and shows the message `code` of the password dialog:
// 1 the two passwords differ; 2 asks whether the list is to stay without a
// password ("YES" or "NO" in Study.Answer). True for Yes.
bool Messages_Pass(int16_t code);
