#include "ProcessFile.h"

#include "shell/TextRecords.h"

#include <QFile>
#include <cmath>

namespace process {

QString SeasonWord(float initialDB, float finalDB)
{
    return finalDB > initialDB ? QStringLiteral("Winter") : QStringLiteral("Summer");
}

namespace {

TextRecordWriter Records(const ProcessFile& f)
{
    TextRecordWriter w;
    w.integer(f.MetricFlag).endRecord();
    w.text(f.UnitWord).endRecord();
    w.integer(f.LoadInKcal).endRecord();
    w.integer(f.LoadInWatt).endRecord();
    w.integer(f.LoadInKW).endRecord();
    w.text(f.SeasonWord).endRecord();
    for (int i = kFlow; i <= kLat; ++i)
        w.single(f.Values[i]).endRecord();
    w.text(f.Title).endRecord();
    w.integer(f.InRHEntered).endRecord();
    w.integer(f.OutRHEntered).endRecord();
    return w;
}

} // namespace

QByteArray EncodeProcessFile(const ProcessFile& f) { return Records(f).bytes(); }

bool SaveProcessFile(const QString& path, const ProcessFile& f) { return Records(f).save(path); }

ProcessFileStatus DecodeProcessFile(const QByteArray& bytes, ProcessFile& result)
{
    // Every line is written with its line end: a file that stops inside one
    // was cut short.
    if (!TextRecordReader::EndsWithItsLineEnd(bytes))
        return ProcessFileStatus::Damaged;
    TextRecordReader r(bytes);
    ProcessFile f;
    auto flag = [](int16_t v, std::initializer_list<int16_t> allowed) {
        for (int16_t a : allowed)
            if (v == a) return true;
        return false;
    };
    bool ok = r.integer(f.MetricFlag) && r.text(f.UnitWord) && r.integer(f.LoadInKcal) &&
              r.integer(f.LoadInWatt) && r.integer(f.LoadInKW) && r.text(f.SeasonWord);
    for (int i = kFlow; ok && i <= kLat; ++i)
        ok = r.single(f.Values[i]) && std::isfinite(f.Values[i]);
    ok = ok && r.text(f.Title);
    if (!ok)
        return ProcessFileStatus::Damaged;
    // The two flags of the given humidities: a file that ends before either of
    // them (the older layout ends after the title) has both humidities given
    // by their relative humidity.
    int16_t in = -1, out = -1;
    if (r.integer(in) && r.integer(out)) {
        if (!r.atEnd())
            return ProcessFileStatus::Damaged;
        f.InRHEntered = in;
        f.OutRHEntered = out;
    } else if (r.status() == TextRecordReader::Status::EndOfFile) {
        f.InRHEntered = f.OutRHEntered = -1;
    } else {
        return ProcessFileStatus::Damaged;
    }
    if (!flag(f.MetricFlag, {-1, 0}) || !flag(f.LoadInKcal, {1, -1, 0}) || !flag(f.LoadInWatt, {-1, 0}) ||
        !flag(f.LoadInKW, {-1, 0}) || !flag(f.InRHEntered, {-1, 0}) || !flag(f.OutRHEntered, {-1, 0}))
        return ProcessFileStatus::Damaged;
    result = f;
    return ProcessFileStatus::Ok;
}

ProcessFileStatus ReadProcessFile(const QString& path, ProcessFile& f)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ProcessFileStatus::CannotOpen;
    // A process file is a few hundred bytes; anything far larger is not one.
    if (file.size() > 64 * 1024)
        return ProcessFileStatus::Damaged;
    return DecodeProcessFile(file.readAll(), f);
}

} // namespace process
