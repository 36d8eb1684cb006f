// The study-title list: the engineer picks a study to open by its title. Each
// showing lists the study files of the study folder, rebuilds the study index
// Studies.std from them and shows one title per study. The open button leaves
// the chosen path in Study.FileName; Esc and the close box leave "Escape"; a
// button hands over to the own file dialog.
#pragma once

#include "files/StudyIndex.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

class FrmOpenSave : public QDialog {
    Q_OBJECT

public:
    explicit FrmOpenSave(QWidget* parent = nullptr);

    QListWidget* DirList = nullptr;    // the listed folder (not shown)
    QListWidget* FileList = nullptr;   // the study files of the folder (not shown)
    QListWidget* LstStudies = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    QLabel *LblFileName = nullptr, *LblFilePath = nullptr, *LblFileDate = nullptr,
           *LblFileTime = nullptr, *LblNumber = nullptr;
    QPushButton* CmdOpenSave = nullptr;
    QPushButton* CmdClassic = nullptr;

    // The user asked for the own file dialog; the caller shows it next.
    bool SwitchRequested = false;
    // The listed folder, with a trailing "/".
    QString Folder;

    void Form_Load();
    void Form_Activate();
    void LstStudies_Click();
    void CmdOpenSave_Click();
    void CmdClassic_Click();

    // The selected entry, or -1.
    int SelectedRow() const;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QStringList names_;
    // The records of this showing's index, as it was built from the folder.
    QList<StudyListRecord> records_;
    bool activated_ = false;
};
