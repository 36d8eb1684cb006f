// The designer-names list "CLIENTS.QUN" in the program folder: fixed records
// of 100 bytes, numbered from 1, each a 16-bit record number, a scrambled
// 78-byte designer name and a 20-byte list-password field, in code page 1253.
//
// The password field of a list without password is 20 blanks, scrambled like
// a name. The field of a guarded list holds a random salt and a slow hash of
// the password (PBKDF2 with HMAC-SHA-256), so the file never holds the
// password itself. Every record carries the same password field; only record
// 1's is read.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

inline const QString kClientListFile = QStringLiteral("CLIENTS.QUN");
inline constexpr int kClientRecordSize = 100;
inline constexpr int kClientNameWidth = 78;
inline constexpr int kClientPasswordWidth = 20;
inline constexpr int kPasswordSaltSize = 8;
inline constexpr int kPasswordHashSize = kClientPasswordWidth - kPasswordSaltSize;
inline constexpr int kPasswordHashIterations = 100000;
// The record numbers are 16-bit: the list holds at most this many names.
inline constexpr int kMaxClientRecords = 32767;

// Settings: the scrambler's key, and the designer put in force when the list
// window loads while no designer has been chosen in the run.
inline const QString kDesignerListKeySetting = QStringLiteral("DesignerListKey");
inline const QString kDefaultDesignerListKey = QStringLiteral("Qn7#vK2m");
inline const QString kDefaultDesignerNameSetting = QStringLiteral("DefaultDesignerName");

// The seed of a scrambler key (0 for an empty key).
int32_t KeyToSeed(const QString& key);
// Append to `result` the scrambled / unscrambled form of `text` (bytes of code
// page 1253), one byte for each byte of text.
void ScrambleText(const QString& key, const QByteArray& text, QByteArray& result);
void UnscrambleText(const QString& key, const QByteArray& text, QByteArray& result);

// The key of the setting DesignerListKey.
QString DesignerListKey();
// `result` becomes the scrambled code-page-1253 form of `text` / the text of
// a scrambled field, with the key of DesignerListKey.
void EncodeClientText(const QString& text, QByteArray& result);
void DecodeClientText(const QByteArray& text, QString& result);

// The password field for `password` (trimmed): the unguarded field when it is
// empty, else a new salt and the hash.
QByteArray MakePasswordField(const QString& password);
// True when the field guards nothing (it unscrambles to blanks only).
bool PasswordFieldIsEmpty(const QByteArray& field);
// True when `password` (trimmed) is the password of the field; an unguarded
// field takes only the empty password.
bool PasswordMatches(const QByteArray& field, const QString& password);

// The number of records of a file of `length` bytes: length / 100 rounded to
// the nearest whole number, a half to the even one.
int32_t ClientRecordCount(qint64 length);

// One record in its 100 bytes: the name trimmed, cut or padded with blanks to
// 78 characters and scrambled; the password field as it is.
QByteArray EncodeClientRecord(int16_t number, const QString& name, const QByteArray& passwordField);

// The names of the list in record order and record 1's password field (the
// unguarded field when the list is empty).
struct ClientList {
    QStringList names;
    QByteArray passwordField;
};

// The path of CLIENTS.QUN in the program folder.
QString ClientListPath();
// Reads the list; false when the file cannot be read whole or holds more
// records than a list can have (it is then not read), and `list` is left as
// it was. A short last record reads as if its missing bytes were blanks.
bool ReadClientList(const QString& path, ClientList& list);
// Writes the list, record i for name i, every record with the password field,
// through a temporary file renamed over the old one. False when it fails (the
// old file then stays as it was), also for a list of more names than a file
// can number.
bool WriteClientList(const QString& path, const ClientList& list);

// Beeps twice and shows the message `code` of the list window; the questions
// (1, 4, 6, 7) leave "YES" or "NO" in Study.Answer. True for Yes. Codes 8 and
// 9 report that the list file could not be written / read, 10 that the list
// is full.
bool Messages_CL(int16_t code);
