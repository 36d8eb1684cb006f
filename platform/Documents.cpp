#include "platform/Documents.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform {
namespace {
DocumentOpener g_opener;
} // namespace

bool OpenDocument(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return false;
    const QString absolute = info.absoluteFilePath();
    if (g_opener)
        return g_opener(absolute);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(absolute));
}

void SetDocumentOpener(DocumentOpener opener) { g_opener = std::move(opener); }

} // namespace platform
