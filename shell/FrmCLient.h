// The designer-names list window: the user chooses the designer named on the
// printouts and maintains the list CLIENTS.QUN (adding, correcting, deleting
// and reordering names, changing the list password).
//
// Every change of the file rewrites the whole list (the window's list in its
// order, with the list's password field) through a temporary file; closing
// the window writes it once more when it differs from the file. The list password changes only through
// Cmd_Lock, after the old password was given.
#pragma once

#include "shell/ClientList.h"

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QFrame;

class FrmCLient : public QDialog {
    Q_OBJECT

public:
    explicit FrmCLient(QWidget* parent = nullptr);

    // False when the list file was missing or unreadable as the window
    // loaded: the window is then not to be shown and writes nothing.
    bool Loaded() const { return loaded_; }

    QGroupBox* SSFrame2 = nullptr;
    QLabel* SSPanel1 = nullptr;
    QPushButton* Cmd_Copy = nullptr;
    QGroupBox* SSFrame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Txt_Pass = nullptr;
    QListWidget* Lst_Names = nullptr;
    QLabel* Lbl_Client = nullptr;
    QLineEdit* Txt_Client = nullptr;
    QLabel* LblNoChars = nullptr;
    QPushButton* Cmd_Del = nullptr;
    QPushButton* Cmd_COR = nullptr;
    QPushButton* Cmd_New = nullptr;
    QPushButton* Cmd_OK = nullptr;
    QPushButton* Cmd_Exit = nullptr;
    QPushButton* Cmd_Lock = nullptr;
    QFrame* Shape1 = nullptr;

    // The list's password field as the file holds it (salt and hash, or the
    // unguarded field).
    QByteArray StoredPassword;
    int16_t NewMode = 0;
    int16_t CorrectMode = 0;
    int16_t DeleteDone = 0;
    int16_t CorrectRecord = 0;
    int16_t DragFrom = -1;
    int16_t DragTo = -1;
    QString DragText;

    void Lst_Names_Click();
    void Lst_Names_MouseDown(const QPoint& pos);
    void Lst_Names_MouseMove(const QPoint& pos, Qt::MouseButtons buttons);
    void Lst_Names_MouseUp(const QPoint& pos);
    void Txt_Client_Change();
    void Txt_Client_GotFocus();
    void Cmd_Copy_Click();
    void Cmd_New_Click();
    void Cmd_COR_Click();
    void Cmd_Del_Click();
    void Cmd_OK_Click();
    void Cmd_Lock_Click();
    void Cmd_Exit_Click();
    void Form_DblClick();

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void SetNameBoxLocked(bool locked);
    void LeaveMode();
    QStringList ListNames() const;
    // Writes `names` with `passwordField`; false (after a message) when the
    // file could not be written.
    bool WriteList(const QStringList& names, const QByteArray& passwordField);
    void AddName(const QString& name);
    void CorrectHighlightedName(const QString& name);
    // False (after a message) when the list holds as many names as it can.
    bool RoomForAnotherName();

    // The list as the file holds it (read at load, or last written): closing
    // the window writes the list only when it differs, so a file this window
    // cannot read as it was written is never rewritten unasked.
    ClientList onFile_;
    bool loaded_ = false;
    bool unloaded_ = false;
    bool activated_ = false;
};

// Opens the designer-names list from `caller` (the print options, the
// elementary process): nothing happens without CLIENTS.QUN, and an unreadable
// one is reported (Messages_CL 9) and left as it is; a guarded list
// first asks for its password in FrmCLPass and opens only for the right one,
// an unguarded one only while Study.ListPassword is blank; then FrmCLient is
// shown modally.
void OpenDesignerList(QWidget* caller);

// The gate of the designer list alone: false without CLIENTS.QUN; a guarded
// list asks its password in FrmCLPass and opens for the right one; an
// unguarded one opens while Study.ListPassword is empty.
bool DesignerListGateOpens(QWidget* caller);
