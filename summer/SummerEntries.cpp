/*
 * Hooks the summer window and its calculations into the shell through callbacks whose signatures
 * never mention FrmPsyDat. The window callbacks ask for the current instance on every call and,
 * apart from Show, which creates one, do nothing or give an empty text when there is none. The two
 * study callbacks, for the soundness check and the recalculation, work on the study passed in and
 * need no open window.
 */
#include "SummerEntries.h"

#include "FrmPsyDat.h"
#include "SummerDriver.h"
#include "SummerSoundness.h"
#include "shell/Entries.h"
#include "shell/StudyState.h"

#include <QLabel>
#include <QLineEdit>
#include <QComboBox>

void RegisterSummerEntries()
{
    StudyWindowEntries& summer = Entries.StudyWindow(Season::Summer);
    summer.Show = [] {
        FrmPsyDat* w = FrmPsyDat::Instance();
        if (!w) {
            w = new FrmPsyDat;
            // Closing destroys the window, so a pointer kept from an earlier call would dangle.
            w->setAttribute(Qt::WA_DeleteOnClose);
        }
        w->show();
        w->raise();
        w->activateWindow();
    };
    summer.Unload = [] {
        if (FrmPsyDat* w = FrmPsyDat::Instance()) w->close();
    };
    summer.Loaded = [] { return FrmPsyDat::Instance() != nullptr; };
    summer.SetVisible = [](bool visible) {
        if (FrmPsyDat* w = FrmPsyDat::Instance()) w->setVisible(visible);
    };
    summer.SensText = [] {
        FrmPsyDat* w = FrmPsyDat::Instance();
        return w ? w->TxtSens->text() : QString();
    };
    summer.LatText = [] {
        FrmPsyDat* w = FrmPsyDat::Instance();
        return w ? w->TxtLat->text() : QString();
    };
    summer.KindText = [] {
        FrmPsyDat* w = FrmPsyDat::Instance();
        return w ? w->CboKind->currentText() : QString();
    };
    summer.HideWait = [] {
        if (FrmPsyDat* w = FrmPsyDat::Instance()) w->TxtWait->setVisible(false);
    };
    summer.ResultsUnsound = [](const StudyState& s) { return CheckSummerResults(s) != SummerSoundness::Sound; };
    summer.RecalculateAsOpened = RecalculateOpenedSummerStudy;
    summer.SetTitleLabel = [](const QString& title) {
        if (FrmPsyDat* w = FrmPsyDat::Instance()) w->LblThema->setText(title);
    };
}
