// Opening a document (the user manual) with the desktop's viewer.
#pragma once

#include <QString>
#include <functional>

namespace platform {

// Opens the file `path` with the viewer the desktop has for its type. False
// when the file does not exist or no viewer took it.
bool OpenDocument(const QString& path);

using DocumentOpener = std::function<bool(const QString&)>;
// Tests replace the desktop's viewer; an empty opener restores it.
void SetDocumentOpener(DocumentOpener opener);

} // namespace platform
