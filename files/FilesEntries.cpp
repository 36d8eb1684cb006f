/*
 * Fills three entries of the shell's table: two build a modal dialog afresh on each call, the
 * third hands over to ShowStudyFileDialog.
 */
#include "FilesEntries.h"

#include "files/FrmRecFiles.h"
#include "files/FrmThemaInd.h"
#include "files/StudyFileDialogs.h"
#include "platform/Modal.h"
#include "shell/Entries.h"

void RegisterFilesEntries()
{
    Entries.ShowTitleDialog = [] {
        FrmThemaInd dialog;
        platform::ExecModal(dialog);
    };
    Entries.ShowStudyFileDialog = [] { ShowStudyFileDialog(); };
    Entries.ShowRecentStudies = [] {
        FrmRecFiles dialog;
        platform::ExecModal(dialog);
    };
}
