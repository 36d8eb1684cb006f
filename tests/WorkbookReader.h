// Reads a saved .xlsx workbook back for the tests: its zip entries (minizip)
// and the cells of its first sheet with their values and style numbers.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QXmlStreamReader>
#include <minizip/unzip.h>

// The zip entry opened last, unpacked, and closed.
inline QByteArray ReadOpenedZipEntry(unzFile zip)
{
    QByteArray data;
    char buffer[8192];
    int n = 0;
    while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
        data.append(buffer, n);
    unzCloseCurrentFile(zip);
    return data;
}

// The entry `name` of the zip file `path`, or an empty array when either is missing.
inline QByteArray ReadZipEntry(const QString& path, const QString& name)
{
    unzFile zip = unzOpen(path.toLocal8Bit().constData());
    if (!zip)
        return {};
    QByteArray data;
    if (unzLocateFile(zip, name.toUtf8().constData(), 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK)
        data = ReadOpenedZipEntry(zip);
    unzClose(zip);
    return data;
}

// Every entry of the zip file `path` by name, unpacked; empty when it cannot be read.
inline QMap<QString, QByteArray> ReadZipParts(const QString& path)
{
    QMap<QString, QByteArray> parts;
    unzFile zip = unzOpen(path.toLocal8Bit().constData());
    if (!zip)
        return parts;
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        char name[512] = {};
        unz_file_info info{};
        if (unzGetCurrentFileInfo(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK
            || unzOpenCurrentFile(zip) != UNZ_OK)
            break;
        parts[QString::fromUtf8(name)] = ReadOpenedZipEntry(zip);
    }
    unzClose(zip);
    return parts;
}

// One cell of the first sheet: its value as text (shared strings resolved;
// numbers as written) and whether it is a number.
struct WorkbookCell {
    QString value;
    bool number = false;
};

inline QMap<QString, WorkbookCell> ReadWorkbookCells(const QString& path)
{
    QStringList shared;
    QXmlStreamReader strings(ReadZipEntry(path, QStringLiteral("xl/sharedStrings.xml")));
    while (!strings.atEnd()) {
        if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == QLatin1String("si"))
            shared << QString();
        else if (strings.isStartElement() && strings.name() == QLatin1String("t") && !shared.isEmpty())
            shared.back() += strings.readElementText();
    }
    QMap<QString, WorkbookCell> cells;
    QXmlStreamReader sheet(ReadZipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref, type;
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (sheet.isStartElement() && sheet.name() == QLatin1String("c")) {
            ref = sheet.attributes().value(QLatin1String("r")).toString();
            type = sheet.attributes().value(QLatin1String("t")).toString();
        } else if (sheet.isStartElement() && sheet.name() == QLatin1String("v")) {
            const QString v = sheet.readElementText();
            if (type == QLatin1String("s"))
                cells[ref] = {shared.value(v.toInt()), false};
            else
                cells[ref] = {v, true};
        }
    }
    return cells;
}
