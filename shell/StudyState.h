// The global study state: the program-wide variables through which the windows
// hand the current study to one another. One instance, `Study`, lives for the
// whole run; every subsystem reads and writes it directly.
//
// Types follow the stored values exactly: Integer -> int16_t, Long -> int32_t,
// Single -> float, String -> QString. Every variable starts at 0 or "".
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// Sentinels shared by every subsystem.
inline constexpr float kNotComputed = -100000.0f;       // summer result not computed
inline constexpr float kNotComputedWinter = -10000.0f;  // winter result not computed
inline constexpr double kDashesValue = -1202.0;         // a number box reading "----"
inline const QString kEscapePath = QStringLiteral("Escape");  // cancelled own file dialog
inline constexpr int16_t kPrinterDialogCancelled = 327;

// True when v is one of the "not computed" markers (-100000 or -10000), which are
// never converted or rounded as numbers.
inline bool IsNotComputedMarker(float v) { return v == kNotComputed || v == kNotComputedWinter; }

// One record of the printer list file iPrinters.prt (2170 bytes on disk).
struct PrinterListRecord {
    int16_t PrinterNumber = 0;
    QString PrinterName;      // 1024 characters on disk
    QString DriverAndPort;    // 512: the value text up to and including its first ':'
    QString PortsValue;       // 512: the whole value text
    int32_t ColonPosition = 0; // position of the first ':' plus 1; 1 when there is none
};

struct StudyState {
    // --- Paths and names
    QString AppPath;
    QString FilePattern;
    QString FileName;
    QString PrevFileName;
    QString StudyName;
    QString StudyTitle;
    QString LoadUnitName;
    QString PrevLoadUnitName;
    QString DesignerName;
    QString WorkbookName;

    // --- Flow, answers and dialog requests
    QString Answer;
    int16_t ErrorCode = 0;
    int16_t DataNotSaved = 0;
    int16_t FileDialogOpenMode = 0;
    int16_t OpenStudyRequest = 0;
    int16_t SaveStudyRequest = 0;
    int16_t PrintViaSpreadsheet = 0;
    int16_t FormLoading = 0;
    int16_t UnitsLoading = 0;
    int16_t Busy = 0;
    int16_t BackFromResults = 0;
    int16_t StudyJustOpened = 0;
    int16_t TitleJustEntered = 0;
    int16_t SeasonChanging = 0;
    int16_t IndependentStudy = 0;
    int16_t DataFormActive = 0;
    // Which of the own file dialog's name box, file, folder and drive lists
    // last took the focus (-1); kept from one showing to the next.
    int16_t NameBoxHasFocus = 0, FileListHasFocus = 0, FolderListHasFocus = 0, DriveListHasFocus = 0;

    // --- Units and separators
    int16_t MetricUnits = 0;
    int16_t EnglishUnits = 0;
    int16_t LoadUnitWatt = 0, LoadUnitKcal = 0, LoadUnitKW = 0, LoadUnitRT = 0, LoadUnitBtuh = 0,
            LoadUnitBtu = 0;
    int16_t ResultUnitWatt = 0, ResultUnitKcal = 0, ResultUnitKW = 0, ResultUnitRT = 0,
            ResultUnitBtuh = 0, ResultUnitBtu = 0;
    QString ThousandsSep;
    QString DecimalSep;
    int16_t DecimalSepCode = 0;
    int16_t ThousandsSepCode = 0;
    int16_t NewSupplyEnglish = 0;

    // --- Season (season choice stores -1, a calculation stores 1)
    int16_t IsSummer = 0;
    int16_t IsWinter = 0;

    // --- Inputs of the study
    float OutDB = 0, OutWB = 0, OutRH = 0;
    float RoomDB = 0, RoomWB = 0, RoomRH = 0;
    float SensLoad = 0, LatLoad = 0;
    // The room loads as typed and shown (the study's load unit; Btu/h in
    // English units), which every place shows: SensLoad and LatLoad hold
    // them converted for the calculation, in single precision, and would
    // come back a cent off. None for a state that no window calculated.
    std::optional<double> TypedSensLoad, TypedLatLoad;
    int16_t KindMixing = 0, KindRecirc100 = 0, KindFresh100 = 0;
    int16_t FreshAirLoads = 0;
    QString FreshAirKind;
    float FreshAirAmount = 0;
    float FreshAirPercent = 0;
    float FreshAirGiven = 0;
    float SummerAirFlow = 0;
    float GivenCoilOutDB = 0;
    std::array<float, 10> LoadCache{};
    float FreshAirCacheM3h = 0, FreshAirCacheCFM = 0;
    float SummerFlowCacheM3h = 0, SummerFlowCacheCFM = 0;

    // --- Results of the last calculation
    float OutW = 0, OutWgr = 0, OutH = 0;
    float RoomW = 0, RoomWgr = 0, RoomH = 0;
    float MixDB = 0, MixWB = 0, MixRH = 0, MixW = 0, MixWgr = 0, MixH = 0;
    float CoilDB = 0, CoilWB = 0, CoilRH = 0, CoilW = 0, CoilWgr = 0, CoilH = 0;
    float SupplyDB = 0, SupplyWB = 0, SupplyRH = 0, SupplyW = 0, SupplyWgr = 0, SupplyH = 0;
    float ADP = 0, AdpW = 0, AdpWgr = 0, AdpH = 0;
    float ESHF = 0, EshfLine = 0;
    float BF = 0, EshfReached = 0, FinalBF = 0;
    float SupplyFlow = 0;
    float FreshAirFlow = 0;
    float CoilLoad = 0, Reheat = 0;
    float FreshAirSensLoad = 0, FreshAirLatLoad = 0;
    int16_t HighRHCase = 0;
    // Numbered 1 to 26; element 0 is unused so the numbers read as written.
    std::array<float, 27> HighRHResults{};
    float HumidifierWater = 0, HumidifierWaterKg = 0;
    float KeptSupplyDB = 0;

    // --- Results of a change of supply temperature
    float NewSupplyDB = 0, NewSupplyWB = 0, NewSupplyRH = 0, NewSupplyH = 0, NewSupplyWgr = 0;
    float NewCoilDB = 0, NewCoilWB = 0, NewCoilRH = 0, NewCoilH = 0, NewCoilWgr = 0;
    float NewReheat = 0, NewAirFlow = 0, NewCoilLoad = 0;

    // --- Printer and designer-list values
    int16_t WinFamily9x = 0, WinFamilyNT = 0;
    QString SavedDefaultPrinter;
    // The program's default-printer setting as the first switch not yet put
    // back found it (empty: it named no printer, the system default was
    // followed); unset while no switch is pending.
    std::optional<QString> DefaultPrinterBeforeSwitch;
    int16_t PrinterChanged = 0;
    PrinterListRecord PrinterRecord;
    QString SelectedPrinter;
    int16_t SelectedPrinterIndex = 0;
    QString SelectedDesigner;
    QString ListPassword;
    int16_t NewPasswordMode = 0;
};

// The one instance of the run.
extern StudyState Study;

// Puts every variable back to its start value (tests call it between cases).
void ResetStudyState();

// Before a calculation: the coil, supply, new supply and new coil points and
// high-humidity values 1, 2, 4-8, 10-14 and 16-22 take `marker` (the season's
// "not computed" value); the coil relative humidities, capacities, reheats,
// new air flow and high-humidity values 9, 15 and 23-26 become 0. Nothing else
// changes.
void MarkResultsNotComputed(StudyState& state, float marker);
