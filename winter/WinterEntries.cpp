#include "WinterEntries.h"

#include "FrmPsyDaW.h"
#include "shell/Entries.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

void RegisterWinterEntries()
{
    Entries.ShowWinterStudyWindow = [] {
        FrmPsyDaW* w = FrmPsyDaW::Instance();
        if (!w) {
            w = new FrmPsyDaW;
            w->setAttribute(Qt::WA_DeleteOnClose);
        }
        w->show();
        w->raise();
        w->activateWindow();
    };
    Entries.UnloadWinterStudyWindow = [] {
        if (FrmPsyDaW* w = FrmPsyDaW::Instance()) w->close();
    };
    Entries.WinterStudyWindowLoaded = [] { return FrmPsyDaW::Instance() != nullptr; };
    // Entries that serve the study window of either season: each window
    // answers for itself, after what was registered before.
    Entries.SetStudyWindowVisible = [before = Entries.SetStudyWindowVisible](bool visible) {
        if (FrmPsyDaW* w = FrmPsyDaW::Instance()) w->setVisible(visible);
        CallEntry(before, visible);
    };
    Entries.HideStudyWindowWait = [before = Entries.HideStudyWindowWait] {
        if (FrmPsyDaW* w = FrmPsyDaW::Instance()) w->TxtWait->setVisible(false);
        CallEntry(before);
    };
    Entries.SetStudyTitleLabel = [before = Entries.SetStudyTitleLabel](const QString& title) {
        if (FrmPsyDaW* w = FrmPsyDaW::Instance()) w->LblThema->setText(title);
        CallEntry(before, title);
    };
    Entries.WinterSensText = [] {
        FrmPsyDaW* w = FrmPsyDaW::Instance();
        return w ? w->TxtSens->text() : QString();
    };
    Entries.WinterKindText = [] {
        FrmPsyDaW* w = FrmPsyDaW::Instance();
        return w ? w->CboKind->currentText() : QString();
    };
    Entries.WinterKindyIndex = [] {
        FrmPsyDaW* w = FrmPsyDaW::Instance();
        return w ? w->CboKindy->currentIndex() : -1;
    };
}
