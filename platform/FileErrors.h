// Why a file could not be written or read, as the program tells its user:
// the common causes (a full disk, no right of access, a read-only disk, a
// missing folder, a file too large) in Greek, any other as the system words
// it. Every save of the program builds its cause here.
#pragma once

#include <QString>

class QFileDevice;

namespace platform {

// The cause named by a system error number (errno).
QString FileErrorText(int code);
// The cause of a failed operation on `file`: by the error number the failure
// left (`code`; 0 when it left none), else by the file's own error text.
QString FileErrorText(const QFileDevice& file, int code);

} // namespace platform
