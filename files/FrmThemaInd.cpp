#include "files/FrmThemaInd.h"

#include "shell/StudyTitleFile.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "shell/Entries.h"
#include "shell/StudyState.h"
#include "shell/Widgets.h"
#include "shell/WindowServices.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmThemaInd::FrmThemaInd(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmThemaInd"));
    setWindowTitle(QStringLiteral("ΘΕΜΑ-ΤΙΤΛΟΣ ΑΝΕΞΑΡΤΗΤΗΣ ΨΥΧΡΟΜΕΤΡΙΚΗΣ ΜΕΛΕΤΗΣ"));

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(kMaxTitleLength);
    Text1->setMinimumWidth(620);
    CmdOK = new QPushButton(QStringLiteral("ΑΠΟΔΟΧΗ ΤΟΥ ΘΕΜΑΤΟΣ-ΤΙΤΛΟΥ"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addWidget(Text1);
    layout->addWidget(CmdOK, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Text1->installEventFilter(this);
    connect(Text1, &QLineEdit::textEdited, this, [this] { KeepTitleBoxStorable(*Text1); });
    connect(CmdOK, &QPushButton::clicked, this, &FrmThemaInd::CmdOK_Click);

    Form_Load();
}

void FrmThemaInd::Form_Load()
{
    Text1->setText(Study.StudyTitle.trimmed());
    KeepTitleBoxStorable(*Text1);
    adjustSize();
    CenterForm(*this);
}

void FrmThemaInd::CmdOK_Click()
{
    StudyState& s = Study;
    const QString title = Text1->text().trimmed();
    if (title != s.StudyTitle.trimmed()) {
        s.StudyTitle = title;
        const QString titleFile = StudyTitleFilePath(s.FileName, s.IsSummer, s.IsWinter);
        if (!titleFile.isEmpty())
            s.FileName = titleFile;
        s.LoadUnitName = LoadUnitWordFromFlags(s);
        // The study on disk keeps the load unit it was saved with: the window's
        // unit may have been changed since, without a new calculation or save.
        QString unitWord = s.LoadUnitName;
        if (!titleFile.isEmpty()) {
            const StudyTitleContents onDisk = ReadStudyTitleFile(titleFile);
            if (onDisk.status == StudyTitleContents::Status::Ok)
                unitWord = onDisk.unitWord;
        }
        if (!titleFile.isEmpty() && !WriteStudyTitleFile(titleFile, s.StudyTitle, unitWord)) {
            platform::ShowMessageBox(
                QStringLiteral("... ΔΕΝ ήταν δυνατή η εγγραφή του Αρχείου του Θέματος-Τίτλου της Μελέτης ...\r") +
                    titleFile +
                    QStringLiteral("\rΤο Θέμα-Τίτλος κρατήθηκε και θα γραφτεί, όταν σώσετε τη Μελέτη."),
                platform::MsgButtons::OK, platform::MsgIcon::Critical,
                QStringLiteral("...! ΠΡΟΣΟΧΗ !..."));
        }
    }
    if (s.IsSummer != 0 || s.IsWinter != 0)
        CallEntry(Entries.StudyWindowInForce().SetTitleLabel, s.StudyTitle.trimmed());
    s.TitleJustEntered = -1;
    accept();
}

// A double quote, or a letter outside the code page, typed into the title is
// refused: the title file writes the title as one quoted item in code page
// 1253, and its readers take an item up to the next quote.
bool FrmThemaInd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1 && event->type() == QEvent::KeyPress &&
        TitleKeyRefused(*static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void FrmThemaInd::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    platform::DrawSunkenEdge(*this);
}

void FrmThemaInd::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    update();
}
