// The recent-studies list of the load program: shows its entries, removes the
// selected one from the list file (a double click on the picture), or takes
// it as the current file with the season of its kind (the pick).
#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

class FrmRecFiles : public QDialog {
    Q_OBJECT

public:
    explicit FrmRecFiles(QWidget* parent = nullptr);

    QListWidget* List1 = nullptr;
    QPushButton* CmdRecall = nullptr;
    QPushButton* CmdCancel = nullptr;
    QLabel* Image1 = nullptr;

    void Form_Load();
    void CmdRecall_Click();
    void CmdCancel_Click();
    void DeleteCurrentFile();
    // The question before a removal (code 1): leaves "YES" or "NO" in Study.Answer.
    void MessagesRF(int code, const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The list filled from the list file, in the first filling's layout or
    // in the one after a removal; the reason when the file cannot be read.
    QString FillList(bool afterRemoval);
    // Says that the list file cannot be read, and why.
    void ShowUnreadList(const QString& cause);
};
