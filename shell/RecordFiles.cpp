/*
 * Saves and reloads four working files in the program folder, which carry the study's inputs, its
 * results, the two room loads and a small snapshot of air states. Each file is a fixed sequence of
 * items without names, so a writer and its reader must list the same items in the same order and
 * with the same types; a field added to one must go in at the same place in the other. Writers
 * also mark record ends, which the readers do not ask for. Readers fill local copies and hand them
 * to the caller only when the whole file has been read, so a failed reading leaves the caller's
 * values as they were.
 */
#include "shell/RecordFiles.h"

#include "shell/Files.h"
#include "shell/StudyFiles.h"

namespace {

QString workFile(const char* name) { return ProgramFolderPath() + QLatin1String(name); }

// The outcome of a reading: a file whose items were all read but that holds
// more than blanks after them is malformed.
RecordStatus finish(TextRecordReader& in)
{
    // A reading that failed earlier keeps its own status, because the end is checked only while
    // the reader is ok. A loads file with three numbers is thus malformed, while one with a single
    // number gives the status of the second read.
    if (in.ok() && !in.atEnd())
        return RecordStatus::Malformed;
    return in.status();
}

} // namespace

QString StudyInputFilePath() { return workFile("PSY_DAT.TMP"); }
QString StudyResultsFilePath() { return workFile("PSY_RES.TMP"); }
QString LoadsFilePath() { return workFile("SUM_KCALH.tmp"); }
QString PSDataFilePath() { return workFile("PSDATA.TMP"); }

// ---------------------------------------------------------------- PSY_DAT.TMP

bool WriteStudyInputFile(const QString& kindWord, const StudyState& s, const QString& path)
{
    TextRecordWriter out;
    // The unit code here comes from the state itself, while the results file takes it as a
    // separate argument.
    out.text(kindWord).integer(s.EnglishUnits).endRecord();
    out.single(s.OutDB).single(s.OutWB).single(s.OutRH).endRecord();
    out.single(s.RoomDB).single(s.RoomWB).single(s.RoomRH).endRecord();
    out.single(s.SensLoad).single(s.LatLoad).endRecord();
    out.single(s.FreshAirAmount).single(s.FreshAirPercent).endRecord();
    out.integer(s.MetricUnits).integer(s.IsSummer).integer(s.IsWinter).single(s.SupplyDB)
        .single(s.SummerAirFlow).endRecord();
    out.integer(s.KindMixing).integer(s.KindRecirc100).integer(s.KindFresh100)
        .integer(s.FreshAirLoads).text(s.FreshAirKind).endRecord();
    out.single(s.FreshAirFlow).endRecord();
    return out.save(path);
}

// The items are read in one && chain, which stops at the first that fails; the chain's own value
// is dropped because the reader holds the outcome, which finish() turns into the status returned.
RecordStatus ReadStudyInputFile(QString& kindWord, StudyState& state, const QString& path)
{
    TextRecordReader in = TextRecordReader::fromFile(path);
    // Starting from the caller's state keeps the fields this file does not hold, such as the
    // results, when the copy is moved back.
    StudyState s = state;
    QString kind;
    (void)(in.text(kind) && in.integer(s.EnglishUnits)
        && in.single(s.OutDB) && in.single(s.OutWB) && in.single(s.OutRH)
        && in.single(s.RoomDB) && in.single(s.RoomWB) && in.single(s.RoomRH)
        && in.single(s.SensLoad) && in.single(s.LatLoad)
        && in.single(s.FreshAirAmount) && in.single(s.FreshAirPercent)
        && in.integer(s.MetricUnits) && in.integer(s.IsSummer) && in.integer(s.IsWinter)
        && in.single(s.SupplyDB) && in.single(s.SummerAirFlow)
        && in.integer(s.KindMixing) && in.integer(s.KindRecirc100) && in.integer(s.KindFresh100)
        && in.integer(s.FreshAirLoads) && in.text(s.FreshAirKind)
        && in.single(s.FreshAirFlow));
    const RecordStatus status = finish(in);
    if (status == RecordStatus::Ok) {
        state = std::move(s);
        kindWord = kind;
    }
    return status;
}

// ---------------------------------------------------------------- PSY_RES.TMP

QByteArray StudyResultsFileBytes(const QString& kindWord, int16_t unitCode, const StudyState& s,
                                 ResultsLayout layout)
{
    // Builds the bytes without touching the disk; WriteStudyResultsFile passes them on to be
    // saved.
    TextRecordWriter out;
    out.text(kindWord).integer(unitCode).endRecord();
    out.single(s.OutDB).single(s.OutWB).single(s.OutRH).endRecord();
    out.single(s.RoomDB).single(s.RoomWB).single(s.RoomRH).endRecord();
    out.single(s.MixDB).single(s.MixWB).single(s.MixH).endRecord();
    out.single(s.CoilDB).single(s.CoilWB).single(s.CoilH).endRecord();
    out.single(s.SupplyDB).single(s.SupplyWB).single(s.SupplyH).endRecord();
    out.single(s.SensLoad).single(s.LatLoad).endRecord();
    out.single(s.FreshAirAmount).single(s.FreshAirPercent).endRecord();
    out.single(s.SupplyFlow).single(s.CoilLoad).single(s.FreshAirSensLoad)
        .single(s.FreshAirLatLoad).single(s.Reheat).endRecord();
    out.integer(s.KindMixing).integer(s.KindRecirc100).integer(s.KindFresh100)
        .integer(s.FreshAirLoads).text(s.FreshAirKind).endRecord();
    // Same shape as the matching record of the input file, but the fourth item is GivenCoilOutDB,
    // not SupplyDB, which has its place in the supply record above.
    out.integer(s.MetricUnits).integer(s.IsSummer).integer(s.IsWinter).single(s.GivenCoilOutDB)
        .single(s.SummerAirFlow).endRecord();
    out.single(s.FreshAirFlow).endRecord();
    out.single(s.NewSupplyDB).single(s.NewSupplyWB).single(s.NewSupplyRH).single(s.NewSupplyH)
        .single(s.NewSupplyWgr);
    // The five NewCoil values sit in the middle of a record: it has 13 items in the current layout
    // and 8 in the older one. No record end may be written before the three values that follow.
    if (layout == ResultsLayout::Current)
        out.single(s.NewCoilDB).single(s.NewCoilWB).single(s.NewCoilRH).single(s.NewCoilH)
            .single(s.NewCoilWgr);
    out.single(s.NewReheat).single(s.NewAirFlow).single(s.NewCoilLoad).endRecord();
    out.integer(s.HighRHCase);
    // Elements 1 to 26 are stored and element 0 is not, so this record has 27 items with
    // HighRHCase. The reading loop must keep the same bounds.
    for (size_t i = 1; i <= 26; ++i)
        out.single(s.HighRHResults[i]);
    out.endRecord();
    return out.bytes();
}

bool WriteStudyResultsFile(const QString& kindWord, int16_t unitCode, const StudyState& s,
                           const QString& path, ResultsLayout layout)
{
    return SaveFilesTogether({{path, StudyResultsFileBytes(kindWord, unitCode, s, layout)}});
}

namespace {

// The reader is taken by value, so each call works on its own copy and the caller's reader stays
// where it was, ready for a second try with another layout.
RecordStatus readResults(TextRecordReader in, ResultsLayout layout, QString& kindWord,
                         int16_t& unitCode, StudyState& state)
{
    StudyState s = state;
    QString kind;
    int16_t code = 0;
    // From here on ok only decides whether to go on reading; the status returned comes from the
    // reader.
    bool ok = in.text(kind) && in.integer(code)
        && in.single(s.OutDB) && in.single(s.OutWB) && in.single(s.OutRH)
        && in.single(s.RoomDB) && in.single(s.RoomWB) && in.single(s.RoomRH)
        && in.single(s.MixDB) && in.single(s.MixWB) && in.single(s.MixH)
        && in.single(s.CoilDB) && in.single(s.CoilWB) && in.single(s.CoilH)
        && in.single(s.SupplyDB) && in.single(s.SupplyWB) && in.single(s.SupplyH)
        && in.single(s.SensLoad) && in.single(s.LatLoad)
        && in.single(s.FreshAirAmount) && in.single(s.FreshAirPercent)
        && in.single(s.SupplyFlow) && in.single(s.CoilLoad) && in.single(s.FreshAirSensLoad)
        && in.single(s.FreshAirLatLoad) && in.single(s.Reheat)
        && in.integer(s.KindMixing) && in.integer(s.KindRecirc100) && in.integer(s.KindFresh100)
        && in.integer(s.FreshAirLoads) && in.text(s.FreshAirKind)
        && in.integer(s.MetricUnits) && in.integer(s.IsSummer) && in.integer(s.IsWinter)
        && in.single(s.GivenCoilOutDB) && in.single(s.SummerAirFlow)
        && in.single(s.FreshAirFlow)
        && in.single(s.NewSupplyDB) && in.single(s.NewSupplyWB) && in.single(s.NewSupplyRH)
        && in.single(s.NewSupplyH) && in.single(s.NewSupplyWgr);
    if (ok && layout == ResultsLayout::Current) {
        ok = in.single(s.NewCoilDB) && in.single(s.NewCoilWB) && in.single(s.NewCoilRH)
            && in.single(s.NewCoilH) && in.single(s.NewCoilWgr);
    } else if (ok) {
        // The older layout has no such values. Zeroing them keeps those of the study loaded
        // before, copied in with the state, from passing as this file's.
        s.NewCoilDB = s.NewCoilWB = s.NewCoilRH = s.NewCoilH = s.NewCoilWgr = 0.0f;
    }
    ok = ok && in.single(s.NewReheat) && in.single(s.NewAirFlow) && in.single(s.NewCoilLoad)
        && in.integer(s.HighRHCase);
    for (size_t i = 1; ok && i <= 26; ++i)
        ok = in.single(s.HighRHResults[i]);
    const RecordStatus status = finish(in);
    if (status == RecordStatus::Ok) {
        state = std::move(s);
        kindWord = kind;
        // The unit code goes back through its own argument; EnglishUnits in the state is not
        // changed by this file.
        unitCode = code;
    }
    return status;
}

} // namespace

RecordStatus ReadStudyResultsFile(ResultsLayout layout, QString& kindWord, int16_t& unitCode,
                                  StudyState& state, const QString& path)
{
    const TextRecordReader in = TextRecordReader::fromFile(path);
    const RecordStatus status = readResults(in, layout, kindWord, unitCode, state);
    // Example: in an older file the current layout takes NewReheat for NewCoilDB, and so on, until
    // HighRHCase is read from the place of HighRHResults[5], where a fraction does not fit an
    // integer. Without such a clash the reading would run out of items at HighRHResults[22].
    if (layout == ResultsLayout::Current && status == RecordStatus::Malformed) {
        // Read with the current layout, an older file's items fall five places
        // later, and one of them may not fit the type read there. A file that
        // reads whole with the older layout is reported as running past its end.
        StudyState scratch = state;
        QString kind;
        int16_t code = 0;
        // This second reading only identifies the layout, and its values are dropped. To load the
        // file the caller has to call again with the older layout.
        if (readResults(in, ResultsLayout::Older, kind, code, scratch) == RecordStatus::Ok)
            return RecordStatus::EndOfFile;
    }
    return status;
}

// ---------------------------------------------------------------- SUM_KCALH.tmp

bool WriteLoadsFile(double sensible, double latent, const QString& path)
{
    // The loads are written as doubles, unlike the single-precision loads in the other files, so
    // the reader must use dbl as well.
    TextRecordWriter out;
    out.dbl(sensible).dbl(latent).endRecord();
    return out.save(path);
}

RecordStatus ReadLoadsFile(double& sensible, double& latent, const QString& path)
{
    TextRecordReader in = TextRecordReader::fromFile(path);
    double s = 0, l = 0;
    (void)(in.dbl(s) && in.dbl(l));
    const RecordStatus status = finish(in);
    if (status == RecordStatus::Ok) {
        sensible = s;
        latent = l;
    }
    return status;
}

// ---------------------------------------------------------------- PSDATA.TMP

bool WritePSDataFile(const PSDataSnapshot& v, const QString& path)
{
    TextRecordWriter out;
    out.single(v.OutDB).single(v.OutWB).single(v.OutRH).single(v.OutAH).endRecord();
    out.single(v.RoomDB).single(v.RoomWB).single(v.RoomRH).single(v.RoomAH).endRecord();
    out.single(v.SensLoad).single(v.LatLoad).endRecord();
    return out.save(path);
}

RecordStatus ReadPSDataFile(PSDataSnapshot& values, const QString& path)
{
    TextRecordReader in = TextRecordReader::fromFile(path);
    // Unlike the study readers, this starts from a new snapshot and not from the caller's, so a
    // successful reading replaces the whole of `values`.
    PSDataSnapshot v;
    (void)(in.single(v.OutDB) && in.single(v.OutWB) && in.single(v.OutRH) && in.single(v.OutAH)
        && in.single(v.RoomDB) && in.single(v.RoomWB) && in.single(v.RoomRH) && in.single(v.RoomAH)
        && in.single(v.SensLoad) && in.single(v.LatLoad));
    const RecordStatus status = finish(in);
    if (status == RecordStatus::Ok)
        values = v;
    return status;
}
