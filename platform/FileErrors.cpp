#include "platform/FileErrors.h"

#include <QFileDevice>
#include <cerrno>
#include <cstring>

namespace platform {

QString FileErrorText(int code)
{
    switch (code) {
    case ENOSPC: return QStringLiteral("Δεν υπάρχει ελεύθερος χώρος στον δίσκο");
    case EDQUOT: return QStringLiteral("Εξαντλήθηκε ο χώρος του δίσκου που επιτρέπεται στον χρήστη");
    case EACCES:
    case EPERM: return QStringLiteral("Δεν υπάρχει δικαίωμα πρόσβασης");
    case EROFS: return QStringLiteral("Ο δίσκος είναι μόνο για ανάγνωση");
    case ENOENT: return QStringLiteral("Ο φάκελος ή το αρχείο δεν υπάρχει");
    case EFBIG: return QStringLiteral("Το αρχείο είναι πολύ μεγάλο");
    case ENOTDIR: return QStringLiteral("Μέρος της διαδρομής δεν είναι φάκελος");
    case EISDIR: return QStringLiteral("Το όνομα ανήκει σε φάκελο");
    case ENAMETOOLONG: return QStringLiteral("Το όνομα του αρχείου είναι πολύ μεγάλο");
    case EIO: return QStringLiteral("Σφάλμα ανάγνωσης ή εγγραφής του δίσκου");
    case EMFILE:
    case ENFILE: return QStringLiteral("Είναι ανοικτά πάρα πολλά αρχεία");
    default: break;
    }
    return QString::fromLocal8Bit(std::strerror(code));
}

QString FileErrorText(const QFileDevice& file, int code)
{
    return code != 0 ? FileErrorText(code) : file.errorString();
}

} // namespace platform
