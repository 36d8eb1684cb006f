// The Windows-version family, the printer list file iPrinters.prt and the
// default-printer services that the printouts use.
//
// The default printer that these services read, switch and restore is the
// program's own setting "DefaultPrinter" (held as "name,driver and port", the
// name alone when the driver is not known); while it names no printer, or one
// no longer installed, the system default printer is the default. A switch
// for a print is put back by restoring the setting as it was before it, so
// that the program follows the system default again where it did. The
// system-wide default is never changed.
#pragma once

#include "shell/StudyState.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class QWidget;

// The printer list file in the program folder and its record layout.
inline const QString kPrinterListFile = QStringLiteral("iPrinters.prt");
inline constexpr int kPrinterRecordSize = 2170;
inline constexpr int kPrinterNameWidth = 1024;
inline constexpr int kDriverAndPortWidth = 512;
inline constexpr int kPortsValueWidth = 512;
// The record numbers are 16-bit: a list holds at most this many printers, and
// a longer file is none of this program's.
inline constexpr int16_t kMaxPrinterRecords = 32767;
// Settings key of the program's default printer.
inline const QString kDefaultPrinterSetting = QStringLiteral("DefaultPrinter");

// Learns the version family: MajorText and MinorText receive the version
// numbers as decimal texts, and WinFamily9x / WinFamilyNT are set from the
// major number (4: -1/0, 5: 0/-1, 6: 0/-2, other: 0/-3).
void GetOSVersion(QString& MajorText, QString& MinorText);

// Rewrites iPrinters.prt in the program folder from the installed printers,
// one record each in list order, and leaves the last record written in
// Study.PrinterRecord. False when the file cannot be written (the old file
// then stays as it was, and Study.PrinterRecord too).
bool BuildPrinterList();

// The record of one printer as BuildPrinterList makes it from the printer's
// name and its ports text ("driver,port:..." ).
PrinterListRecord MakePrinterRecord(int16_t number, const QString& name,
                                    const QString& portsValue);
// One record in its 2170 bytes, and back. Decoding needs exactly 2170 bytes.
QByteArray EncodePrinterRecord(const PrinterListRecord& record);
bool DecodePrinterRecord(const QByteArray& bytes, PrinterListRecord& record);

// The program's default printer as "name,driver and port" (the version-5
// form): the setting while it names an installed printer, else the system
// default printer; an empty text on a family without default-printer services.
QString GetDefaultPrinterName();
QString GetDefaultPrinterNT();
// The part of a default-printer text before its first comma (whole when it
// has none).
QString PrinterNameOnly(const QString& deviceText);

// Makes `name` the default printer (version-4 method): -1 when it is an
// installed printer and has been made the default, else 0.
int16_t SetDefaultPrinter9x(const QString& name);

// Loads the record of the printer `name` (trimmed, exact) from iPrinters.prt
// into Study.PrinterRecord; true when found. When not found the buffer holds
// the last record read.
bool FindPrinterRecord(const QString& name);

// Makes the printer of Study.PrinterRecord the default printer (version 5),
// keeping the setting it replaces in Study.DefaultPrinterBeforeSwitch unless
// a switch is pending already; on the version-4 family
// Study.SavedDefaultPrinter instead; else nothing.
void SetDefaultPrinterNT();

// Puts the default printer back (version 5): the setting as the pending
// switch found it (no printer named: the system default, as it is now; else
// the printer the user had set, installed or not), and no switch is pending
// any more; with none pending, nothing changes. On the version-4 family
// Study.SavedDefaultPrinter is made the default. Does not look at
// PrinterChanged.
void RestoreDefaultPrinter();

// Fills the combo box "Cbo_Printers" of `window` with the installed printers
// and selects the default printer; the default printer also becomes the
// program's current printer.
void FillPrinterCombo(QWidget& window);

// Shows the printer-setup dialog over `window`. ChosenName receives the chosen
// printer's name when it differs from the current printer (PrinterChanged then
// becomes -1), else an empty text. A cancelled dialog sets ErrorCode to 327.
void ShowPrinterSetup(QWidget* window, QString& ChosenName);
