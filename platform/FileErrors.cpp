/*
 * Turns the cause of a failed file operation into a Greek sentence for the user. An error number,
 * the system's or one of the program's negative ones, is the most exact source and is looked up
 * first; without one, the kind of error that Qt recorded decides. The remaining functions word
 * causes that have neither. Nothing here changes state or reads errno itself, so the caller has to
 * keep the number from the moment of failure.
 */
#include "platform/FileErrors.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace platform {

// The program's own numbers are negative and errno values positive, so one switch serves both
// without a clash. A new number of the program needs a case here, or strerror would be asked about
// a number it does not know.
QString FileErrorText(int code)
{
    switch (code) {
    case ENOSPC: return QStringLiteral("Δεν υπάρχει ελεύθερος χώρος στον δίσκο");
    // Kept apart from the full disk: here the user's quota is used up, though the disk may have
    // room for others.
    case EDQUOT: return QStringLiteral("Εξαντλήθηκε ο χώρος του δίσκου που επιτρέπεται στον χρήστη");
    // Both refusals mean the same to the user, so they share one text.
    case EACCES:
    case EPERM: return QStringLiteral("Δεν υπάρχει δικαίωμα πρόσβασης");
    case EROFS: return QStringLiteral("Ο δίσκος είναι μόνο για ανάγνωση");
    case ENOENT: return QStringLiteral("Ο φάκελος ή το αρχείο δεν υπάρχει");
    case EFBIG: return QStringLiteral("Το αρχείο είναι πολύ μεγάλο");
    case ENOTDIR: return QStringLiteral("Μέρος της διαδρομής δεν είναι φάκελος");
    case EISDIR: return QStringLiteral("Το όνομα ανήκει σε φάκελο");
    case ENAMETOOLONG: return QStringLiteral("Το όνομα του αρχείου είναι πολύ μεγάλο");
    case EIO: return QStringLiteral("Σφάλμα ανάγνωσης ή εγγραφής του δίσκου");
    // The first is the limit of this process, the second that of the whole system; the user can
    // act on both in the same way.
    case EMFILE:
    case ENFILE: return QStringLiteral("Είναι ανοικτά πάρα πολλά αρχεία");
    case ELOOP: return QStringLiteral("Η διαδρομή περνά από συμβολικό σύνδεσμο που δεν ακολουθείται ή από πάρα πολλούς");
    case EBUSY: return QStringLiteral("Το αρχείο ή ο δίσκος είναι σε χρήση από το σύστημα");
    case ETXTBSY: return QStringLiteral("Το αρχείο είναι πρόγραμμα που εκτελείται αυτή τη στιγμή");
    case ENXIO: return QStringLiteral("Η συσκευή του αρχείου δεν είναι διαθέσιμη");
    case ENODEV: return QStringLiteral("Η συσκευή του αρχείου δεν υπάρχει");
    case ENOMEDIUM: return QStringLiteral("Δεν υπάρχει δίσκος στη μονάδα");
    case ESTALE: return QStringLiteral("Το αρχείο του δικτυακού δίσκου δεν είναι πια προσβάσιμο");
    case ENOTCONN: return QStringLiteral("Ο δικτυακός δίσκος δεν είναι συνδεδεμένος");
    case ETIMEDOUT: return QStringLiteral("Έληξε ο χρόνος αναμονής του δίσκου ή του δικτύου");
    case EEXIST: return QStringLiteral("Υπάρχει ήδη αρχείο ή φάκελος με το όνομα αυτό");
    case EXDEV: return QStringLiteral("Η μετονομασία από έναν δίσκο σε άλλον δεν είναι δυνατή");
    case ENOTEMPTY: return QStringLiteral("Ο φάκελος δεν είναι άδειος");
    case EMLINK: return QStringLiteral("Ο φάκελος ή το αρχείο έχει πάρα πολλούς συνδέσμους");
    case EILSEQ: return QStringLiteral("Το όνομα έχει χαρακτήρες που ο δίσκος δεν δέχεται");
    case EOVERFLOW: return QStringLiteral("Το μέγεθος του αρχείου ξεπερνά ό,τι μπορεί να διαβαστεί");
    case EINVAL: return QStringLiteral("Το αρχείο ή ο δίσκος δεν δέχεται τη λειτουργία αυτή");
    // On Linux ENOTSUP has this same value, so a separate case for it would be a duplicate label
    // and not compile.
    case EOPNOTSUPP: return QStringLiteral("Ο δίσκος δεν υποστηρίζει τη λειτουργία αυτή");
    case ENOSYS: return QStringLiteral("Το σύστημα δεν υποστηρίζει τη λειτουργία αυτή");
    // EWOULDBLOCK has the same value on Linux and is covered by this case.
    case EAGAIN: return QStringLiteral("Το αρχείο δεν είναι διαθέσιμο αυτή τη στιγμή, δοκιμάστε ξανά");
    case EINTR: return QStringLiteral("Η λειτουργία διακόπηκε");
    case ENOLCK: return QStringLiteral("Δεν υπάρχει διαθέσιμο κλείδωμα αρχείου");
    case EPIPE: return QStringLiteral("Η σύνδεση προς τον παραλήπτη των δεδομένων έκλεισε");
    case EUCLEAN: return QStringLiteral("Το σύστημα αρχείων του δίσκου είναι κατεστραμμένο");
    case EBADF: return QStringLiteral("Το αρχείο δεν είναι ανοικτό για τη λειτουργία αυτή");
    case ENOMEM: return QStringLiteral("Δεν υπάρχει αρκετή μνήμη");
    case EFAULT: return QStringLiteral("Εσωτερικό σφάλμα του προγράμματος (άκυρη διεύθυνση μνήμης)");
    case kOtherFileAtName:
        return QStringLiteral("Στο όνομα βρέθηκε άλλο αρχείο από εκείνο που ελέγχθηκε: αφέθηκε όπως ήταν");
    case kFolderRemoved: return QStringLiteral("Ο φάκελος του αρχείου διαγράφηκε κατά την αποθήκευση");
    case kFileAttributesUnreadable:
        // The two literals are joined into one text, so the blank at the end of the first part is
        // needed.
        return QStringLiteral("Το αρχείο δεν ανοίγει για ανάγνωση και, χωρίς το /proc του συστήματος, "
                              "δεν διαβάζονται τα δικαιώματα και τα χαρακτηριστικά του για να διατηρηθούν");
    case kFolderAttributesUnreadable:
        return QStringLiteral("Ο φάκελος δεν ανοίγει για ανάγνωση και, χωρίς το /proc του συστήματος, "
                              "δεν διαβάζονται τα δικαιώματα που δίνει στα νέα αρχεία");
    case kTemporaryTakenAway:
        return QStringLiteral("Το προσωρινό αρχείο της αποθήκευσης το αφαίρεσε άλλο πρόγραμμα (ίσως από άλλον "
                              "υπολογιστή του δικτύου), ενώ ο φάκελος και το αρχείο υπάρχουν: ξαναδοκιμάστε την αποθήκευση");
    // Leaves the switch for the system's wording below. A code of 0 would end there too, which is
    // why the overload taking a file tests for 0 first.
    default: break;
    }
    // A cause no file call of the program is known to give, as the system
    // words it.
    return QStringLiteral("Σφάλμα συστήματος: %1").arg(QString::fromLocal8Bit(std::strerror(code)));
}

// The coarser source: a kind tells which operation failed, seldom why. NoError and
// UnspecifiedError both end at the general text after the switch.
QString FileErrorText(QFileDevice::FileError kind, const QString& fileName)
{
    switch (kind) {
    case QFileDevice::NoError: break;
    case QFileDevice::ReadError: return QStringLiteral("Σφάλμα ανάγνωσης του αρχείου");
    case QFileDevice::WriteError: return QStringLiteral("Σφάλμα εγγραφής του αρχείου");
    case QFileDevice::FatalError: return QStringLiteral("Σοβαρό σφάλμα στην πρόσβαση του αρχείου");
    case QFileDevice::ResourceError: return QStringLiteral("Δεν επαρκούν οι πόροι του συστήματος (χώρος, μνήμη ή ανοικτά αρχεία)");
    case QFileDevice::OpenError:
        // Qt gives the same kind for many failed opens, so the name is looked at again now: a
        // folder gets the more exact text of EISDIR.
        return QFileInfo(fileName).isDir() ? FileErrorText(EISDIR) : QStringLiteral("Το αρχείο δεν ανοίγει");
    case QFileDevice::AbortError: return FileErrorText(EINTR);
    case QFileDevice::TimeOutError: return QStringLiteral("Έληξε ο χρόνος αναμονής του αρχείου");
    case QFileDevice::RemoveError: return QStringLiteral("Το αρχείο δεν διαγράφεται");
    case QFileDevice::RenameError: return QStringLiteral("Το αρχείο δεν μετονομάζεται");
    case QFileDevice::PositionError: return QStringLiteral("Η θέση μέσα στο αρχείο δεν αλλάζει");
    case QFileDevice::ResizeError: return QStringLiteral("Το μέγεθος του αρχείου δεν αλλάζει");
    case QFileDevice::PermissionsError: return QStringLiteral("Τα δικαιώματα του αρχείου δεν αλλάζουν");
    case QFileDevice::CopyError: return QStringLiteral("Το αρχείο δεν αντιγράφεται");
    case QFileDevice::UnspecifiedError: break;
    }
    return QStringLiteral("Άγνωστο σφάλμα του αρχείου");
}

QString FileErrorText(const QFileDevice& file, int code)
{
    // With ENOSPC the text speaks of the full disk even if the file recorded WriteError; with 0
    // and WriteError it is the general write error.
    return code != 0 ? FileErrorText(code) : FileErrorText(file.error(), file.fileName());
}

QString NotARegularFileText() { return QStringLiteral("Το όνομα δεν ανήκει σε κανονικό αρχείο"); }

QString ReadOnlyFileText() { return QStringLiteral("Το αρχείο είναι μόνο για ανάγνωση"); }

QString NoFreeTemporaryNameText() { return QStringLiteral("Δεν βρέθηκε ελεύθερο όνομα για προσωρινό αρχείο"); }

QString ForeignLinkText(const QString& link)
{
    // The link is named because it may be one in the middle of the path, not the name the user
    // chose.
    return QStringLiteral("Ο σύνδεσμος «%1» ανήκει σε άλλον χρήστη, σε φάκελο όπου όλοι γράφουν: δεν ακολουθείται")
        .arg(link);
}

QString NoSteadyPathText()
{
    return QStringLiteral("Χωρίς το /proc του συστήματος, το βιβλίο εργασίας αποθηκεύεται μόνο σε φάκελο "
                          "στη διαδρομή του οποίου δεν γράφει άλλος χρήστης");
}

QString SameFileText(const QString& other)
{
    return QStringLiteral("Οδηγεί στο ίδιο αρχείο με το «%1»").arg(other);
}

} // namespace platform
