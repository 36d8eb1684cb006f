// The program's own study-file dialog: a study file chosen by drive, folder
// and name. In save mode (Study.DataNotSaved set) it proposes the current
// study's name and asks before an existing study is replaced; in open mode it
// previews the title of a study picked in the file list and can hand over to
// the study-title list. OK leaves the full path in Study.FileName, cancel and
// the close box "Escape". A name typed or pasted is checked before it is
// used, so the path always stays inside the folder shown.
#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class FrmFileOS : public QDialog {
    Q_OBJECT

public:
    explicit FrmFileOS(QWidget* parent = nullptr);

    QComboBox* DrvList = nullptr;
    QListWidget* DirList = nullptr;
    QListWidget* FilList = nullptr;
    QLineEdit* TxtFileName = nullptr;
    QLabel *LblPathName = nullptr, *LblThema = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
           *Label5 = nullptr, *Label6 = nullptr;
    QPushButton *CmdPrePath = nullptr, *Cmd_DefaultPath = nullptr, *CmdClassic = nullptr,
                *CmdOK = nullptr, *CmdExit = nullptr;
    QFrame* Frame3D1 = nullptr;

    // The user asked for the study-title list; the caller shows it next.
    bool SwitchRequested = false;

    // The folder the folder list stands in (no trailing "/" except the root).
    QString DirPath() const { return dirPath_; }
    // Moves the folder list; false (and nothing changes) when the folder
    // cannot be entered.
    bool SetDirPath(const QString& path);
    // Chooses a drive (a mounted volume's root) in the drive list.
    void SetDrive(const QString& root);

    // The mounted volumes, the root first; and the one that holds `path`.
    static QStringList Drives();
    static QString DriveOf(const QString& path);

    void Form_Load();
    void Form_Activate();
    void DrvList_Change();
    void DirList_Change();
    void FilList_Click();
    void TxtFileName_Change();
    void CmdPrePath_Click();
    void Cmd_DefaultPath_Click();
    void CmdClassic_Click();
    void CmdOK_Click();
    void CmdExit_Click();

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool SaveMode() const;
    void FillFileList();
    void SetFocusFlags(QObject* focused);

    QString root_;
    QString dirPath_;
    QString lastTitle_;
    bool activated_ = false;
};
