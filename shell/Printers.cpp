#include "shell/Printers.h"

#include "platform/CodePage1253.h"
#include "platform/Printers.h"
#include "platform/SaveFile.h"
#include "platform/Settings.h"
#include "shell/Files.h"

#include <QComboBox>
#include <QFile>
#include <QPrinter>
#include <QWidget>
#include <QtEndian>

namespace {

// The version this program reports: the version-5 family, whose default-printer
// services work on the program's own default-printer setting.
constexpr int kMajorVersion = 5;
constexpr int kMinorVersion = 1;

// Field offsets inside one record of iPrinters.prt.
constexpr int kNameOffset = 2;
constexpr int kDriverOffset = kNameOffset + kPrinterNameWidth;       // 1026
constexpr int kPortsOffset = kDriverOffset + kDriverAndPortWidth;    // 1538
constexpr int kColonOffset = kPortsOffset + kPortsValueWidth;        // 2050
constexpr int kReservedOffset = kColonOffset + 4;                    // 2054

bool IsVersion5Family() { return Study.WinFamilyNT == -1 && Study.WinFamily9x == 0; }
bool IsVersion4Family() { return Study.WinFamily9x == -1; }

QString PrinterListPath() { return ProgramFolderPath() + kPrinterListFile; }

// A text in code page 1253, cut or padded with blanks to `width` bytes.
QByteArray FixedField(const QString& text, int width)
{
    QByteArray bytes = platform::ToCp1253(text).left(width);
    return bytes.leftJustified(width, ' ');
}

// The text of a field up to its first zero byte, without trailing blanks.
QString FieldText(const QByteArray& field)
{
    const qsizetype zero = field.indexOf('\0');
    return platform::FromCp1253(zero < 0 ? field : field.left(zero)).trimmed();
}

bool IsInstalled(const QString& name)
{
    for (const platform::InstalledPrinter& printer : platform::InstalledPrinters())
        if (printer.name == name)
            return true;
    return false;
}

void WriteDefaultPrinter(const QString& deviceText)
{
    if (deviceText.isEmpty())
        platform::RemoveSetting(kDefaultPrinterSetting);
    else
        platform::SetSettingValue(kDefaultPrinterSetting, deviceText);
}

} // namespace

void GetOSVersion(QString& MajorText, QString& MinorText)
{
    MajorText = QString::number(kMajorVersion);
    MinorText = QString::number(kMinorVersion);
    switch (kMajorVersion) {
    case 4: Study.WinFamily9x = -1; Study.WinFamilyNT = 0; break;
    case 5: Study.WinFamily9x = 0; Study.WinFamilyNT = -1; break;
    case 6: Study.WinFamily9x = 0; Study.WinFamilyNT = -2; break;
    default: Study.WinFamily9x = 0; Study.WinFamilyNT = -3; break;
    }
}

PrinterListRecord MakePrinterRecord(int16_t number, const QString& name, const QString& portsValue)
{
    PrinterListRecord record;
    record.PrinterNumber = number;
    record.PrinterName = name.trimmed();
    record.PortsValue = portsValue;
    const qsizetype colon = portsValue.indexOf(QLatin1Char(':'));
    record.ColonPosition = static_cast<int32_t>(colon + 2);   // 1 when there is no ':'
    record.DriverAndPort = colon < 0 ? QString() : portsValue.left(colon + 1);
    return record;
}

QByteArray EncodePrinterRecord(const PrinterListRecord& record)
{
    QByteArray bytes(kPrinterRecordSize, '\0');
    qToLittleEndian<int16_t>(record.PrinterNumber, bytes.data());
    bytes.replace(kNameOffset, kPrinterNameWidth, FixedField(record.PrinterName, kPrinterNameWidth));
    bytes.replace(kDriverOffset, kDriverAndPortWidth,
                  FixedField(record.DriverAndPort, kDriverAndPortWidth));
    // The ports text as read from the system ends with its terminating zero.
    QByteArray ports = platform::ToCp1253(record.PortsValue);
    ports.append('\0');
    bytes.replace(kPortsOffset, kPortsValueWidth,
                  ports.left(kPortsValueWidth).leftJustified(kPortsValueWidth, ' '));
    qToLittleEndian<int32_t>(record.ColonPosition, bytes.data() + kColonOffset);
    return bytes;
}

bool DecodePrinterRecord(const QByteArray& bytes, PrinterListRecord& record)
{
    if (bytes.size() != kPrinterRecordSize)
        return false;
    record.PrinterNumber = qFromLittleEndian<int16_t>(bytes.constData());
    record.PrinterName = FieldText(bytes.mid(kNameOffset, kPrinterNameWidth));
    record.DriverAndPort = FieldText(bytes.mid(kDriverOffset, kDriverAndPortWidth));
    record.PortsValue = FieldText(bytes.mid(kPortsOffset, kPortsValueWidth));
    record.ColonPosition = qFromLittleEndian<int32_t>(bytes.constData() + kColonOffset);
    return true;
}

bool BuildPrinterList()
{
    const QList<platform::InstalledPrinter> printers = platform::InstalledPrinters();
    PrinterListRecord last = Study.PrinterRecord;
    QByteArray bytes;
    int16_t number = 0;
    for (const platform::InstalledPrinter& printer : printers) {
        if (number == kMaxPrinterRecords)
            break;
        last = MakePrinterRecord(++number, printer.name, printer.portsValue);
        bytes += EncodePrinterRecord(last);
    }
    if (!platform::SaveFile(PrinterListPath(), bytes).ok)
        return false;
    Study.PrinterRecord = last;
    return true;
}

QString PrinterNameOnly(const QString& deviceText)
{
    const qsizetype comma = deviceText.indexOf(QLatin1Char(','));
    return comma < 0 ? deviceText : deviceText.left(comma);
}

QString GetDefaultPrinterNT()
{
    // The setting stands while the printer it names is installed; a setting
    // naming none, or a printer since removed, gives the system default.
    const QString device = platform::SettingValue(kDefaultPrinterSetting).toString();
    if (!device.isEmpty() && IsInstalled(PrinterNameOnly(device).trimmed()))
        return device;
    return platform::SystemDefaultPrinterName();
}

QString GetDefaultPrinterName()
{
    if (IsVersion5Family())
        return GetDefaultPrinterNT();
    if (IsVersion4Family())
        return PrinterNameOnly(GetDefaultPrinterNT());
    return {};
}

int16_t SetDefaultPrinter9x(const QString& name)
{
    if (!IsInstalled(name))
        return 0;
    WriteDefaultPrinter(name);
    return -1;
}

bool FindPrinterRecord(const QString& name)
{
    QFile file(PrinterListPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString wanted = name.trimmed();
    const qint64 count = file.size() / kPrinterRecordSize;
    if (count > kMaxPrinterRecords)
        return false;   // no list this program wrote
    for (qint64 i = 0; i < count; ++i) {
        PrinterListRecord record;
        if (!DecodePrinterRecord(file.read(kPrinterRecordSize), record))
            return false;
        Study.PrinterRecord = record;
        if (record.PrinterName.trimmed() == wanted)
            return true;
    }
    return false;
}

void SetDefaultPrinterNT()
{
    if (IsVersion4Family()) {
        SetDefaultPrinter9x(Study.SavedDefaultPrinter);
    } else if (IsVersion5Family()) {
        // What the setting held before the switch, for the restore; a second
        // switch before the restore keeps what the first one found.
        if (!Study.DefaultPrinterBeforeSwitch)
            Study.DefaultPrinterBeforeSwitch = platform::SettingValue(kDefaultPrinterSetting).toString();
        const PrinterListRecord& record = Study.PrinterRecord;
        WriteDefaultPrinter(record.PrinterName.trimmed() + QLatin1Char(',')
                            + record.DriverAndPort.trimmed());
    }
}

void RestoreDefaultPrinter()
{
    if (IsVersion4Family()) {
        SetDefaultPrinter9x(Study.SavedDefaultPrinter);
    } else if (IsVersion5Family()) {
        // The setting goes back to what it was before the switch: naming no
        // printer, so that the system default is followed again, whatever it
        // has become meanwhile; or naming the printer the user had set. With
        // no switch pending the setting is the user's own, and stays.
        if (Study.DefaultPrinterBeforeSwitch) {
            WriteDefaultPrinter(*Study.DefaultPrinterBeforeSwitch);
            Study.DefaultPrinterBeforeSwitch.reset();
        }
    }
}

void FillPrinterCombo(QWidget& window)
{
    auto* combo = window.findChild<QComboBox*>(QStringLiteral("Cbo_Printers"));
    Study.SelectedPrinter = PrinterNameOnly(GetDefaultPrinterName());
    const QList<platform::InstalledPrinter> printers = platform::InstalledPrinters();
    for (const platform::InstalledPrinter& printer : printers) {
        if (printer.name == Study.SelectedPrinter) {
            platform::SetCurrentPrinterName(printer.name);
            break;
        }
    }
    if (!combo)
        return;
    const QString wanted = Study.SelectedPrinter.trimmed();
    for (qsizetype p = 0; p < printers.size() && p <= INT16_MAX; ++p) {
        combo->addItem(printers[p].name);
        if (printers[p].name.trimmed() == wanted)
            Study.SelectedPrinterIndex = static_cast<int16_t>(p);
    }
    // An index left from an earlier, longer list selects nothing.
    combo->setCurrentIndex(Study.SelectedPrinterIndex < combo->count() ? Study.SelectedPrinterIndex
                                                                       : -1);
}

void ShowPrinterSetup(QWidget* window, QString& ChosenName)
{
    ChosenName.clear();
    QString dialogName = platform::CurrentPrinterName();
    QPrinter settings;
    platform::CopyPrintSettings(platform::CurrentPrinter(), settings);
    if (!platform::ExecPrintDialog(dialogName, settings, window)) {
        Study.ErrorCode = kPrinterDialogCancelled;
        return;
    }
    const QString newName = dialogName.toUpper();
    if (platform::CurrentPrinterName().toUpper() != newName) {
        Study.PrinterChanged = -1;
        ChosenName = dialogName;
        for (const platform::InstalledPrinter& printer : platform::InstalledPrinters()) {
            if (printer.name.toUpper() == newName) {
                platform::SetCurrentPrinterName(printer.name);
                break;
            }
        }
    }
    platform::CopyPrintSettings(settings, platform::CurrentPrinter());
}
