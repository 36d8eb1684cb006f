// The Greek Windows code page 1253, in which every file of the program is
// written. Characters without a place in the code page become '?'.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

QByteArray ToCp1253(const QString& text);
QString FromCp1253(const QByteArray& bytes);
// The code of one character in code page 1253, or -1 when it has none.
int Cp1253Code(QChar c);

} // namespace platform
