// Every control of the program that takes a number, in every window, typed as
// a user types under the users' regional format (a decimal comma, a point
// between thousands): the keypad's decimal key, the comma and the point
// between digits, a letter and a paste; what each control then shows, the
// beeps heard for a refused key, and the value read at Calculate or OK.
#include "SeamsFixture.h"
#include "platform/Beep.h"
#include "process/FrmPS.h"
#include "results/SupplyRecalc.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <stdexcept>

namespace {

// A control that takes a number: its window, its name, whether it takes the
// decimal separator, and how it is made ready for typing (a humidity chosen,
// the option or unit that opens it); the control given the focus.
struct NumberControl {
    enum Window { Summer, Winter, Process, SupplyDialog } window;
    const char* name;
    bool decimals;
    std::function<void(QWidget& window)> ready = {};
};

// What a typed text looks like in a control: its line edit, also in a list.
QLineEdit* FieldOf(QWidget* control)
{
    if (auto* list = qobject_cast<QComboBox*>(control)) return list->lineEdit();
    return qobject_cast<QLineEdit*>(control);
}

template <class Window>
Window& As(QWidget& w) { return dynamic_cast<Window&>(w); }

const std::vector<NumberControl>& Controls()
{
    using C = NumberControl;
    // A dry bulb first, then the humidity that is to be typed.
    const auto summerChoice = [](QPushButton* FrmPsyDat::*button) {
        return [button](QWidget& w) {
            auto& s = As<FrmPsyDat>(w);
            s.TxtEnvDB->setText("30");
            s.TxtSpaDB->setText("25");
            (s.*button)->click();
        };
    };
    const auto winterChoice = [](QPushButton* FrmPsyDaW::*button) {
        return [button](QWidget& w) {
            auto& s = As<FrmPsyDaW>(w);
            s.TxtEnvDB->setText("-2");
            s.TxtSpaDB->setText("20");
            (s.*button)->click();
        };
    };
    static const std::vector<NumberControl> controls{
        {C::Summer, "TxtEnvDB", true},
        {C::Summer, "TxtEnvWB", true, summerChoice(&FrmPsyDat::CmdWBn)},
        {C::Summer, "TxtEnvRH", true, summerChoice(&FrmPsyDat::CmdRHn)},
        {C::Summer, "TxtSpaDB", true},
        {C::Summer, "TxtSpaWB", true, summerChoice(&FrmPsyDat::CmdWBx)},
        {C::Summer, "TxtSpaRH", true, summerChoice(&FrmPsyDat::CmdRHx)},
        {C::Summer, "TxtSens", true},
        {C::Summer, "TxtLat", true},
        {C::Summer, "TxtAmount", true},
        {C::Summer, "CboPerC", false, [](QWidget& w) { As<FrmPsyDat>(w).OptPerCent->click(); }},
        {C::Winter, "TxtEnvDB", true},
        {C::Winter, "TxtEnvWB", true, winterChoice(&FrmPsyDaW::CmdWBn)},
        {C::Winter, "TxtEnvRH", true, winterChoice(&FrmPsyDaW::CmdRHn)},
        {C::Winter, "TxtSpaDB", true},
        {C::Winter, "TxtSpaWB", true, winterChoice(&FrmPsyDaW::CmdWBx)},
        {C::Winter, "TxtSpaRH", true, winterChoice(&FrmPsyDaW::CmdRHx)},
        {C::Winter, "TxtSens", true},
        {C::Winter, "TxtAmount", true},
        {C::Winter, "CboPerC", false, [](QWidget& w) { As<FrmPsyDaW>(w).OptPerCent->click(); }},
        {C::Winter, "TxtSF", true, [](QWidget& w) { As<FrmPsyDaW>(w).CboKindy->setCurrentIndex(1); }},
        {C::Winter, "CboTo", true, [](QWidget& w) { As<FrmPsyDaW>(w).CboKindy->setCurrentIndex(0); }},
        {C::Process, "TxtFlowRate", true},
        {C::Process, "TxtTDBin", true},
        {C::Process, "TxtTWBin", true, [](QWidget& w) { As<FrmPS>(w).CmdWBin->click(); }},
        {C::Process, "TxtRHin", true, [](QWidget& w) { As<FrmPS>(w).CmdRHin->click(); }},
        {C::Process, "TxtTDBout", true},
        {C::Process, "TxtTWBout", true, [](QWidget& w) { As<FrmPS>(w).CmdWBout->click(); }},
        {C::Process, "TxtRHout", true, [](QWidget& w) { As<FrmPS>(w).CmdRHout->click(); }},
        {C::SupplyDialog, "TxtVee", true},
    };
    return controls;
}

const NumberControl& Control(NumberControl::Window window, const char* name)
{
    for (const NumberControl& c : Controls())
        if (c.window == window && QLatin1String(c.name) == QLatin1String(name)) return c;
    throw std::logic_error(name);
}

// Keys as the keyboard gives them: "K" is the keypad's decimal key, and the
// digits around it are the keypad's too; every other character is its key on
// the main keyboard.
void TypeKeys(QWidget* target, const QString& keys)
{
    const bool keypad = keys.contains(QLatin1Char('K'));
    for (QChar c : keys) {
        if (c == QLatin1Char('K'))
            QTest::keyClick(target, Qt::Key_Period, Qt::KeypadModifier);
        else if (keypad && c.isDigit())
            QTest::keyClick(target, Qt::Key(Qt::Key_0 + c.digitValue()), Qt::KeypadModifier);
        else
            QTest::keyClick(target, c.toLatin1());
    }
}

// The windows the controls live in, each made at its first use.
class TypedNumbersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStudyState();
        ResetProcessState();
        Entries = WindowEntries{};
        FrmPsyDat::SetProgramEndHandler([] {});
        FrmPsyDaW::SetProgramEndHandler([] {});
        RegisterResultsEntries();
        Entries.ShowChart = [](const ChartRequest&) {};
    }
    void TearDown() override
    {
        CloseStudyWindow(summer);
        CloseStudyWindow(winter);
        process.reset();
        supply.reset();
        FrmPsyDat::SetProgramEndHandler({});
        FrmPsyDaW::SetProgramEndHandler({});
        Entries = WindowEntries{};
    }

    QWidget& Open(NumberControl::Window which)
    {
        QWidget* w = nullptr;
        switch (which) {
        case NumberControl::Summer:
            CloseStudyWindow(winter);
            if (!summer) {
                UseSummerWindowStudy(QStringLiteral("Μελέτη"));
                UseGreekSeparators();
                RegisterSummerEntries();
                OpenStudyWindow(summer);
            }
            w = summer.get();
            break;
        case NumberControl::Winter:
            CloseStudyWindow(summer);
            if (!winter) {
                UseWinterWindowStudy(QStringLiteral("Μελέτη χειμώνα"));
                UseGreekSeparators();
                RegisterWinterEntries();
                OpenStudyWindow(winter);
            }
            w = winter.get();
            break;
        case NumberControl::Process:
            if (!process) {
                UseGreekSeparators();
                process = std::make_unique<FrmPS>();
            }
            w = process.get();
            break;
        case NumberControl::SupplyDialog:
            if (!supply) {
                UseGreekSeparators();
                supply = std::make_unique<FrmPSVee>(QStringLiteral("24,00"), QStringLiteral("14,00"), kResultsMetric);
            }
            w = supply.get();
            break;
        }
        if (!w->isVisible()) {
            w->show();
            QApplication::setActiveWindow(w);
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        return *w;
    }

    // The control made ready, holding the focus, emptied as a user empties
    // it; the widget that gets the keys (a list holds the focus itself).
    QWidget* ReadyAndEmpty(const NumberControl& c)
    {
        QWidget& w = Open(c.window);
        if (c.ready) c.ready(w);
        auto* control = w.findChild<QWidget*>(QString::fromLatin1(c.name));
        EXPECT_NE(control, nullptr) << c.name;
        if (!control) return nullptr;
        control->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QWidget* target = QApplication::focusWidget();
        EXPECT_TRUE(target == control || target == FieldOf(control)) << c.name;
        FieldOf(control)->selectAll();
        QTest::keyClick(target, Qt::Key_Backspace);
        EXPECT_EQ(FieldOf(control)->text(), QString()) << c.name;
        return target;
    }

    // Empties `box` as a user does, types `keys` and leaves the box for
    // `next`, so that its lost-focus computation runs.
    static void TypeAfresh(QLineEdit* box, const QString& keys, QWidget* next)
    {
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        TypeKeys(box, keys);
        next->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    ScriptedMessages messages;
    ModalScript modal{};
    TestFolder folder;
    std::unique_ptr<FrmPsyDat> summer;
    std::unique_ptr<FrmPsyDaW> winter;
    std::unique_ptr<FrmPS> process;
    std::unique_ptr<FrmPSVee> supply;
};

} // namespace

// Each control takes the keypad's decimal key as the regional decimal
// separator where it takes decimals; a separator it does not take (the point,
// the comma of a whole-number list), a letter and a paste it cannot take are
// refused with one beep each and change nothing, so the digits typed around
// them are what stands: the beep says the key was not taken. A whole-number
// list refuses the digits after a refused separator too, each aloud, so that
// 7,5 is never taken as 75.
TEST_F(TypedNumbersTest, EveryControlTakesOrRefusesAloudEachKey)
{
    struct Typing {
        const char* what;
        QString keys;      // typed, or pasted when `paste`
        bool paste;
        QString decimal;   // shown by a control that takes decimals
        int decimalBeeps;
        QString whole;     // shown by a whole-number control
        int wholeBeeps;
    };
    const Typing typings[] = {
        {"keypad 2 . 5", "2K5", false, "2,5", 0, "2", 2},
        {"comma 7,5", "7,5", false, "7,5", 0, "7", 2},
        {"point 4.5", "4.5", false, "45", 1, "4", 2},
        {"point 22.5", "22.5", false, "225", 1, "22", 2},
        {"letter 1x2", "1x2", false, "12", 1, "12", 1},
        {"paste 7,5", "7,5", true, "7,5", 0, "", 1},
        {"paste 4.5", "4.5", true, "", 1, "", 1},
    };
    for (const NumberControl& c : Controls()) {
        for (const Typing& t : typings) {
            SCOPED_TRACE(std::string(c.name) + " (window " + std::to_string(c.window) + "): " + t.what);
            QWidget* target = ReadyAndEmpty(c);
            ASSERT_NE(target, nullptr);
            platform::ResetBeepCount();
            if (t.paste) {
                QGuiApplication::clipboard()->setText(t.keys);
                QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
            } else {
                TypeKeys(target, t.keys);
            }
            EXPECT_EQ(FieldOf(target)->text(), c.decimals ? t.decimal : t.whole);
            EXPECT_EQ(platform::BeepCount(), c.decimals ? t.decimalBeeps : t.wholeBeeps);
        }
    }
}

// The keys reach a list itself (it holds the focus and hands its field the
// keys directly) or its field: both ways the same.
TEST_F(TypedNumbersTest, AListTakesTheSameKeysThroughItsField)
{
    for (const NumberControl& c : Controls()) {
        if (QLatin1String(c.name) != QLatin1String("CboTo") && QLatin1String(c.name) != QLatin1String("CboPerC"))
            continue;
        SCOPED_TRACE(std::string(c.name) + " window " + std::to_string(c.window));
        QWidget* target = ReadyAndEmpty(c);
        ASSERT_NE(target, nullptr);
        QLineEdit* field = FieldOf(target);
        platform::ResetBeepCount();
        TypeKeys(field, QStringLiteral("4K5"));
        EXPECT_EQ(field->text(), c.decimals ? QStringLiteral("4,5") : QStringLiteral("4"));
        TypeKeys(field, QStringLiteral(".x"));
        EXPECT_EQ(field->text(), c.decimals ? QStringLiteral("4,5") : QStringLiteral("4"));
        EXPECT_EQ(platform::BeepCount(), c.decimals ? 2 : 4);
    }
}

// In a whole-number list the digits after a refused decimal separator stay
// refused, each aloud, past a letter and through a paste, until a character
// is deleted or the list is left; then digits enter again.
TEST_F(TypedNumbersTest, AWholeNumberListTakesDigitsAgainAfterADeletionOrOnLeaving)
{
    for (const NumberControl& c : Controls()) {
        if (QLatin1String(c.name) != QLatin1String("CboPerC"))
            continue;
        SCOPED_TRACE("CboPerC window " + std::to_string(c.window));
        QWidget* target = ReadyAndEmpty(c);
        ASSERT_NE(target, nullptr);
        QLineEdit* field = FieldOf(target);
        platform::ResetBeepCount();
        TypeKeys(target, QStringLiteral("7,x5"));
        QGuiApplication::clipboard()->setText(QStringLiteral("5"));
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field->text(), QStringLiteral("7"));
        EXPECT_EQ(platform::BeepCount(), 4);

        QTest::keyClick(target, Qt::Key_Backspace);
        TypeKeys(target, QStringLiteral("15"));
        EXPECT_EQ(field->text(), QStringLiteral("15"));
        EXPECT_EQ(platform::BeepCount(), 4);

        QTest::keyClick(target, Qt::Key_Backspace);
        TypeKeys(target, QStringLiteral("K"));
        EXPECT_EQ(platform::BeepCount(), 5);
        target->window()->findChild<QWidget*>(QStringLiteral("CboKind"))->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        target->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        field->end(false);
        TypeKeys(target, QStringLiteral("2"));
        EXPECT_EQ(field->text(), QStringLiteral("12"));
        EXPECT_EQ(platform::BeepCount(), 5);
    }
}

// The value each control gives its calculation, typed with the keypad's
// decimal key: read as typed, 25,5 never 255; in a whole-number list a
// refused separator leaves the number typed before it.
TEST_F(TypedNumbersTest, TheValueReadAtCalculateIsTheOneTyped)
{
    // Summer, in kcal/h and °C.
    {
        auto& s = dynamic_cast<FrmPsyDat&>(Open(NumberControl::Summer));
        s.CboUnits->setCurrentIndex(1);
        const auto type = [&](QLineEdit* box, const QString& keys) { TypeAfresh(box, keys, s.CboKind); };
        type(s.TxtEnvDB, "35K5");
        s.CmdRHn->click();
        type(s.TxtEnvRH, "40K5");
        type(s.TxtSpaDB, "25K5");
        s.CmdWBx->click();
        type(s.TxtSpaWB, "18K5");
        type(s.TxtSens, "8600K5");
        type(s.TxtLat, "1720K5");
        type(s.TxtAmount, "1500K5");
        ASSERT_TRUE(CalculateThroughResults(s, modal, messages, [](FrmPSRes&) {})) << messages.LastText().toStdString();
        ResultsFileContents f = ReadResultsFile();
        EXPECT_FLOAT_EQ(f.s.OutDB, 35.5f);
        EXPECT_FLOAT_EQ(f.s.OutRH, 40.5f);
        EXPECT_FLOAT_EQ(f.s.RoomDB, 25.5f);
        EXPECT_FLOAT_EQ(f.s.RoomWB, 18.5f);
        EXPECT_FLOAT_EQ(f.s.SensLoad, 8600.5f);
        EXPECT_FLOAT_EQ(f.s.LatLoad, 1720.5f);
        EXPECT_FLOAT_EQ(f.s.FreshAirAmount, 1500.5f);

        QWidget* list = ReadyAndEmpty(Control(NumberControl::Summer, "CboPerC"));
        platform::ResetBeepCount();
        TypeKeys(list, "30K");
        EXPECT_EQ(platform::BeepCount(), 1);
        ASSERT_TRUE(CalculateThroughResults(s, modal, messages, [](FrmPSRes&) {})) << messages.LastText().toStdString();
        EXPECT_FLOAT_EQ(ReadResultsFile().s.FreshAirPercent, 30.0f);
        list = ReadyAndEmpty(Control(NumberControl::Summer, "CboPerC"));
        TypeKeys(list, "7,5");
        ASSERT_TRUE(CalculateThroughResults(s, modal, messages, [](FrmPSRes&) {})) << messages.LastText().toStdString();
        EXPECT_FLOAT_EQ(ReadResultsFile().s.FreshAirPercent, 7.0f);
    }
    // Winter, in kcal/h and °C: the same unit as in summer, then another one.
    {
        auto& w = dynamic_cast<FrmPsyDaW&>(Open(NumberControl::Winter));
        w.CboUnits->setCurrentIndex(1);
        const auto type = [&](QLineEdit* box, const QString& keys) { TypeAfresh(box, keys, w.CboKind); };
        type(w.TxtEnvDB, "-2K5");
        w.CmdRHn->click();
        type(w.TxtEnvRH, "80K5");
        type(w.TxtSpaDB, "20K5");
        w.CmdRHx->click();
        type(w.TxtSpaRH, "40K5");
        type(w.TxtSens, "7560K5");
        type(w.TxtAmount, "340K5");
        w.CboKindy->setCurrentIndex(1);
        type(w.TxtSF, "850K5");
        ASSERT_TRUE(CalculateThroughResults(w, modal, messages, [](FrmPSRes&) {})) << messages.LastText().toStdString();
        ResultsFileContents f = ReadResultsFile();
        EXPECT_FLOAT_EQ(f.s.OutDB, -2.5f);
        EXPECT_FLOAT_EQ(f.s.OutRH, 80.5f);
        EXPECT_FLOAT_EQ(f.s.RoomDB, 20.5f);
        EXPECT_FLOAT_EQ(f.s.RoomRH, 40.5f);
        EXPECT_FLOAT_EQ(f.s.SensLoad, 7560.5f);
        EXPECT_FLOAT_EQ(f.s.FreshAirAmount, 340.5f);
        EXPECT_FLOAT_EQ(f.s.SummerAirFlow, 850.5f);

        QWidget* coil = ReadyAndEmpty(Control(NumberControl::Winter, "CboTo"));
        TypeKeys(coil, "45K5");
        w.CboKind->setFocus();
        QWidget* list = ReadyAndEmpty(Control(NumberControl::Winter, "CboPerC"));
        platform::ResetBeepCount();
        TypeKeys(list, "20,");
        EXPECT_EQ(platform::BeepCount(), 1);
        ASSERT_TRUE(CalculateThroughResults(w, modal, messages, [](FrmPSRes&) {})) << messages.LastText().toStdString();
        f = ReadResultsFile();
        EXPECT_FLOAT_EQ(f.s.GivenCoilOutDB, 45.5f);
        EXPECT_FLOAT_EQ(f.s.FreshAirPercent, 20.0f);
        list = ReadyAndEmpty(Control(NumberControl::Winter, "CboPerC"));
        TypeKeys(list, "22.5");
        ASSERT_TRUE(CalculateThroughResults(w, modal, messages, [](FrmPSRes&) {})) << messages.LastText().toStdString();
        EXPECT_FLOAT_EQ(ReadResultsFile().s.FreshAirPercent, 22.0f);
    }
    // The process window, metric.
    {
        auto& p = dynamic_cast<FrmPS&>(Open(NumberControl::Process));
        const auto type = [&](QLineEdit* box, const QString& keys) { TypeAfresh(box, keys, p.CmdCalc); };
        type(p.TxtFlowRate, "3400K5");
        type(p.TxtTDBin, "26K7");
        p.CmdWBin->click();
        type(p.TxtTWBin, "19K4");
        type(p.TxtTDBout, "12K8");
        p.CmdRHout->click();
        type(p.TxtRHout, "90K5");
        p.CmdCalc->click();
        EXPECT_FALSE(p.TxtSens->text().isEmpty()) << messages.LastText().toStdString();
        EXPECT_EQ(p.TxtFlowRate->text(), QStringLiteral("3.400,50"));
        EXPECT_EQ(p.TxtTDBin->text(), QStringLiteral("26,70"));
        EXPECT_EQ(p.TxtTWBin->text(), QStringLiteral("19,40"));
        EXPECT_EQ(p.TxtTDBout->text(), QStringLiteral("12,80"));
        EXPECT_EQ(p.TxtRHout->text(), QStringLiteral("90,50"));
    }
    // The new supply temperature, at OK.
    {
        QFile::remove(SupplyChangeFilePath());
        auto& d = dynamic_cast<FrmPSVee&>(Open(NumberControl::SupplyDialog));
        d.TxtVee->setFocus();
        TypeKeys(d.TxtVee, "18K5");
        d.CmdOK->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_DOUBLE_EQ(QString::fromLatin1(ReadFileBytes(SupplyChangeFilePath())).trimmed().toDouble(), 18.5);
    }
}
