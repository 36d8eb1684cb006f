#include "SummerEntries.h"

#include "FrmPsyDat.h"
#include "shell/Entries.h"
#include "shell/StudyState.h"

#include <QLabel>
#include <QLineEdit>
#include <QComboBox>

void RegisterSummerEntries()
{
    Entries.ShowSummerStudyWindow = [] {
        FrmPsyDat* w = FrmPsyDat::Instance();
        if (!w) {
            w = new FrmPsyDat;
            w->setAttribute(Qt::WA_DeleteOnClose);
        }
        w->show();
        w->raise();
        w->activateWindow();
    };
    Entries.UnloadSummerStudyWindow = [] {
        if (FrmPsyDat* w = FrmPsyDat::Instance()) w->close();
    };
    Entries.SummerStudyWindowLoaded = [] { return FrmPsyDat::Instance() != nullptr; };
    Entries.SetStudyWindowVisible = [](bool visible) {
        if (FrmPsyDat* w = FrmPsyDat::Instance()) w->setVisible(visible);
    };
    Entries.SummerSensText = [] {
        FrmPsyDat* w = FrmPsyDat::Instance();
        return w ? w->TxtSens->text() : QString();
    };
    Entries.SummerLatText = [] {
        FrmPsyDat* w = FrmPsyDat::Instance();
        return w ? w->TxtLat->text() : QString();
    };
    Entries.SummerKindText = [] {
        FrmPsyDat* w = FrmPsyDat::Instance();
        return w ? w->CboKind->currentText() : QString();
    };
    Entries.HideStudyWindowWait = [] {
        if (FrmPsyDat* w = FrmPsyDat::Instance()) w->TxtWait->setVisible(false);
    };
    Entries.SetStudyTitleLabel = [](const QString& title) {
        if (FrmPsyDat* w = FrmPsyDat::Instance()) w->LblThema->setText(title);
    };
}
