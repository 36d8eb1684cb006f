// The study-title dialog: the engineer enters or changes the title of the
// study. OK keeps the trimmed title in Study.StudyTitle, shows it on the study
// window of the season and, when the study has a file, writes its title file.
// The close box changes nothing.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

class FrmThemaInd : public QDialog {
    Q_OBJECT

public:
    explicit FrmThemaInd(QWidget* parent = nullptr);

    // The longest title the box takes (the study index keeps as many).
    static constexpr int kMaxTitleLength = 120;

    QLineEdit* Text1 = nullptr;
    QPushButton* CmdOK = nullptr;

    void Form_Load();
    void CmdOK_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
