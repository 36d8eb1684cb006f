/*
 * Loads the Greek texts of Qt from the program's resources into one translator owned by the
 * application; a failed attempt leaves nothing installed, so a later call tries again.
 */
#include "platform/Translation.h"

#include <QCoreApplication>
#include <QTranslator>

namespace platform {

bool InstallQtTranslation()
{
    // One translator for the run, installed once.
    static QTranslator* translator = nullptr;
    if (translator)
        return true;
    auto* loaded = new QTranslator(QCoreApplication::instance());
    if (!loaded->load(QStringLiteral(":/translations/qt_el.qm")) || !QCoreApplication::installTranslator(loaded)) {
        delete loaded;
        return false;
    }
    translator = loaded;
    return true;
}

} // namespace platform
