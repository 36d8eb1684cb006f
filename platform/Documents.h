// Opening a document (the user manual) with the desktop's viewer.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// Opens the file `path` with the viewer the desktop has for its type. False
// when the file does not exist, the desktop has no viewer for its type
// (HasViewerFor), or no viewer took it.
bool OpenDocument(const QString& path);

using DocumentOpener = std::function<bool(const QString&)>;
// Tests replace the desktop's viewer; an empty opener restores it.
void SetDocumentOpener(DocumentOpener opener);

// Whether the desktop has a program for files of the MIME type `mimeType`
// ("application/pdf"): the desktop's default application for it, asked of
// xdg-mime (a fixed argument list, at most a few seconds), or else any
// installed application (a .desktop file of the applications folders) that
// declares the type and whose program is there.
bool HasViewerFor(const QString& mimeType);

using ViewerProbe = std::function<bool(const QString& mimeType)>;
// Tests replace the look for a viewer; an empty probe restores it.
void SetViewerProbe(ViewerProbe probe);

// The look through .desktop files alone: true when one of the folders
// `applicationFolders` (searched with their subfolders) holds an application
// entry, not hidden, whose MimeType lists `mimeType` and whose program
// (TryExec, else the first word of Exec) can be found.
bool DesktopEntryOffers(const QStringList& applicationFolders, const QString& mimeType);

} // namespace platform
