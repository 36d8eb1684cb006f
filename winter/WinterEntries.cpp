/*
 * Fills the winter slot of the shell's entry table with small functions that look the window up
 * through FrmPsyDaW::Instance() on each call instead of keeping a pointer. While no window exists,
 * Show creates one; the other window functions then do nothing or return false, an empty text or
 * -1.
 */
#include "WinterEntries.h"

#include "FrmPsyDaW.h"
#include "WinterDriver.h"
#include "shell/Entries.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

void RegisterWinterEntries()
{
    StudyWindowEntries& winter = Entries.StudyWindow(Season::Winter);
    winter.Show = [] {
        FrmPsyDaW* w = FrmPsyDaW::Instance();
        if (!w) {
            w = new FrmPsyDaW;
            // Qt deletes the window once its close is accepted, so the close() in Unload also
            // frees it.
            w->setAttribute(Qt::WA_DeleteOnClose);
        }
        w->show();
        w->raise();
        w->activateWindow();
    };
    winter.Unload = [] {
        if (FrmPsyDaW* w = FrmPsyDaW::Instance()) w->close();
    };
    winter.Loaded = [] { return FrmPsyDaW::Instance() != nullptr; };
    winter.SetVisible = [](bool visible) {
        if (FrmPsyDaW* w = FrmPsyDaW::Instance()) w->setVisible(visible);
    };
    winter.SensText = [] {
        FrmPsyDaW* w = FrmPsyDaW::Instance();
        return w ? w->TxtSens->text() : QString();
    };
    winter.KindText = [] {
        FrmPsyDaW* w = FrmPsyDaW::Instance();
        return w ? w->CboKind->currentText() : QString();
    };
    winter.KindyIndex = [] {
        FrmPsyDaW* w = FrmPsyDaW::Instance();
        return w ? w->CboKindy->currentIndex() : -1;
    };
    winter.HideWait = [] {
        if (FrmPsyDaW* w = FrmPsyDaW::Instance()) w->TxtWait->setVisible(false);
    };
    // Needs no window: it calculates from the study file through a NoStudyWindowView.
    winter.RecalculateAsOpened = RecalculateOpenedWinterStudy;
    winter.SetTitleLabel = [](const QString& title) {
        if (FrmPsyDaW* w = FrmPsyDaW::Instance()) w->LblThema->setText(title);
    };
}
