// Writes the seed designer list: one designer name and no password, so that
// the list opens on a fresh installation. An existing list is left alone.
//
//     make_seed_clients <path of CLIENTS.QUN>
#include "platform/Settings.h"
#include "shell/ClientList.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seed_clients <CLIENTS.QUN>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (QFile::exists(path))
        return 0;
    // The seed is scrambled with the default key, never with the key of the
    // settings of whoever builds the program.
    QTemporaryDir settingsDir;
    if (!settingsDir.isValid())
        return 1;
    platform::SetSettingsFile(settingsDir.filePath(QStringLiteral("seed.ini")));
    const ClientList seed{{QStringLiteral("Όνομα Μελετητή")}, MakePasswordField(QString())};
    if (!WriteClientList(path, seed)) {
        std::fprintf(stderr, "make_seed_clients: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
