// One start of the program as a process of its own, on the program folder
// given: the title window and the start-up flow, as the program runs them.
// Every message box is written to standard output ("BOX<tab>title<tab>text",
// its line breaks as " | ") and answered OK, or Yes; the season choice is
// cancelled, so after the start-up flow the program ends.
//
//   vantora_start_once <program folder> <user data folder>
//
// Exit code 3: the start was refused (the program ended at once); 0: the
// start-up flow ran.
#include "platform/Beep.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "platform/Printers.h"
#include "platform/Settings.h"
#include "shell/Startup.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString programFolder = QString::fromLocal8Bit(argv[1]);
    const QString userFolder = QString::fromLocal8Bit(argv[2]);
    platform::SetProgramFolder(programFolder);
    platform::SetUserDataFolder(userFolder);
    platform::SetSettingsFile(userFolder + QStringLiteral("/settings.ini"));
    platform::SetBeepSilent(true);
    platform::SetTestPrinters({{QStringLiteral("Office"), QStringLiteral("drv,LPT1:")}}, QStringLiteral("Office"));
    platform::SetMessageResponder([](const platform::MessageRequest& box) {
        QString text = box.text;
        text.replace(QChar(13), QStringLiteral(" | "));
        std::printf("BOX\t%s\t%s\n", box.title.toUtf8().constData(), text.toUtf8().constData());
        std::fflush(stdout);
        return box.buttons == platform::MsgButtons::YesNo ? platform::MsgAnswer::Yes : platform::MsgAnswer::OK;
    });
    platform::SetModalHandler([](QDialog& dialog) { dialog.reject(); });
    if (!Main())
        return 3;
    return app.exec() == 0 ? 0 : 1;
}
