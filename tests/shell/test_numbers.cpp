// Number texts in the regional format: reading, writing, rounding, display
// patterns and the separators learnt from the locale.
#include "StudyTestSupport.h"
#include "shell/Numbers.h"
#include "shell/StudyState.h"
#include "shell/TextRecords.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

class GreekNumbers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStudyState();
        UseGreekSeparators();
    }
};

struct ParseCase {
    const char* text;
    double expected;
};

void ExpectGreekReadings()
{
    const ParseCase cases[] = {
        {"", 0},          {"  ", 0},        {"----", -1202},  {"-", 0},          {",", 0},
        {"12,5", 12.5},   {"1.000", 1000},  {"-3,25", -3.25}, {"1.000,5", 1000.5},
        {"1,2,3", 0},     {"12a", 12},      {"a12", 0},       {"abc", 0},        {" 12", 12},
        {"12,5 ", 12},    {"1 2 3x", 123},  {"12.5x", 12.5},  {"5-", -5},        {"1-2", 0},
        {"--5", 0},       {"-,", 0},        {"1E3x", 1000},   {"1E999x", 0},     {",5", 0.5},
        {"1,5.0", 0},
    };
    for (const ParseCase& c : cases) {
        Study.ErrorCode = 0;
        EXPECT_DOUBLE_EQ(ParseNumber(QString::fromUtf8(c.text)), c.expected) << c.text;
        EXPECT_EQ(Study.ErrorCode, 0) << c.text;
    }
}

TEST_F(GreekNumbers, ParseNumberReadsRegionalMixedAndBadTexts)
{
    ExpectGreekReadings();
    // A number too long for a double is refused, not turned into infinity.
    EXPECT_EQ(ParseNumber(QString(400, u'9')), 0.0);
}

TEST_F(GreekNumbers, ParseNumberTellsANumberBeyondTheLargestDouble)
{
    const QString many9(400, u'9');
    const struct {
        QString text;
        bool tooLarge;
    } cases[] = {
        {many9, true},
        {QStringLiteral("-") + many9, true},
        {QStringLiteral("1") + QString(309, u'0'), true},        // 1E309
        {QStringLiteral("1") + QString(308, u'0'), false},       // 1E308 is a double
        {QStringLiteral("1E999x"), true},
        {QStringLiteral("-1e400x"), true},
        {QStringLiteral("1E99999999999999999999x"), true},
        {QStringLiteral("1E-999x"), false},                       // too small: 0
        {QStringLiteral("0,") + QString(400, u'0') + u'1', false},
        {QStringLiteral("12,5"), false},
        {QStringLiteral("abc"), false},
        {QStringLiteral("----"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.left(30).toStdString());
        bool tooLarge = !c.tooLarge;
        const double value = ParseNumber(c.text, &tooLarge);
        EXPECT_EQ(tooLarge, c.tooLarge);
        if (c.tooLarge) {
            EXPECT_EQ(value, 0.0) << "the plain reading stays 0";
        }
    }
}

// The application object puts the user's locale into the C library at start;
// on a Greek desktop its decimal point is then the comma. The readings go by
// the study's separators alone, whatever the C library's locale.

TEST_F(GreekNumbers, ReadingsIgnoreTheCLibrarysLocale)
{
    CommaLocale locale;
    if (!locale.active())
        GTEST_SKIP() << "no locale with a decimal comma can be made here";
    ExpectGreekReadings();
    UseEnglishSeparators();
    EXPECT_DOUBLE_EQ(ParseNumber(QStringLiteral("1,000.5")), 1000.5);
    EXPECT_DOUBLE_EQ(ParseNumber(QStringLiteral("2.25x")), 2.25);
}

// A number is read in time in proportion to its text, whatever its form: a
// field of a million characters (in a damaged file, or pasted into a box) is
// read or refused at once, with the value a short text of its form gives.
TEST_F(GreekNumbers, AVeryLongTextIsReadInTimeInProportionToItsLength)
{
    // Far above what a million characters take on one road, even with the
    // sanitizers on a loaded machine; a reading that scans the text once for
    // each of its characters takes minutes.
    constexpr qint64 kBoundMs = 2000;
    constexpr qsizetype n = 1'000'000;
    const QString nines(n, u'9'), zeros(n, u'0'), fives(n, u'5');
    const struct {
        const char* form;
        QString text;
        double value;
        bool tooLarge;
    } cases[] = {
        {"digits then a letter", nines + u'x', 0, true},
        {"a minus, digits, a letter", u'-' + nines + u'x', 0, true},
        {"zeros, a number, a letter", zeros + QStringLiteral("12x"), 12, false},
        {"blanks, a number, a letter", QString(n, u' ') + QStringLiteral("12x"), 12, false},
        {"an exponent form with a long fraction", QStringLiteral("1,") + fives + QStringLiteral("E2"), 1400.0 / 9, false},
        {"that form, then a letter", QStringLiteral("1,") + fives + QStringLiteral("E2x"), 1, false},
        {"a long exponent, then a letter", QStringLiteral("1E") + zeros + QStringLiteral("5x"), 1e5, false},
        {"digits alone", nines, 0, true},
        {"zeros, then a decimal", zeros + QStringLiteral(",5"), 0.5, false},
        {"thousands separators, then a digit", QString(n, u'.') + u'7', 7, false},
        {"many decimal separators", QStringLiteral("1,").repeated(n / 2), 0, false},
        {"letters alone", QString(n, u'x'), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        QElapsedTimer clock;
        clock.start();
        bool tooLarge = !c.tooLarge;
        const double value = ParseNumber(c.text, &tooLarge);
        EXPECT_LT(clock.elapsed(), kBoundMs);
        EXPECT_DOUBLE_EQ(value, c.value);
        EXPECT_EQ(tooLarge, c.tooLarge);
        EXPECT_EQ(Study.ErrorCode, 0);
    }
    // The number a window shows, read back, and a number item of a record file.
    const QByteArray zeroBytes = zeros.toLatin1(), nineBytes = nines.toLatin1();
    const std::pair<const char*, std::function<void()>> otherRoads[] = {
        {"a shown number", [&] { EXPECT_EQ(ReadShownNumber(zeros + QStringLiteral("1,5")), 1.5); }},
        {"a shown text that is no number", [&] { EXPECT_EQ(ReadShownNumber(nines + u'x'), std::nullopt); }},
        {"a record item", [&] {
             double item = 0;
             EXPECT_TRUE(TextRecordReader(zeroBytes + "1.5\r\n").dbl(item));
             EXPECT_EQ(item, 1.5);
         }},
        {"a record item beyond any number", [&] {
             double item = 0;
             TextRecordReader tooLong(nineBytes + "\r\n");
             EXPECT_FALSE(tooLong.dbl(item));
             EXPECT_EQ(tooLong.status(), TextRecordReader::Status::Malformed);
         }},
    };
    for (const auto& [road, read] : otherRoads) {
        SCOPED_TRACE(road);
        QElapsedTimer clock;
        clock.start();
        read();
        EXPECT_LT(clock.elapsed(), kBoundMs);
    }
}

TEST_F(GreekNumbers, ParseNumberStaleErrorCode)
{
    Study.ErrorCode = 10;
    EXPECT_EQ(ParseNumber(QStringLiteral("7")), 0.0);
    EXPECT_EQ(Study.ErrorCode, 0);
    Study.ErrorCode = 1;   // 1 is not an error for the reading
    EXPECT_EQ(ParseNumber(QStringLiteral("7")), 7.0);
    EXPECT_EQ(Study.ErrorCode, 1);
}

TEST_F(GreekNumbers, CountDecimalSeparatorsStoresTwoOrMore)
{
    Study.ErrorCode = 0;
    CountDecimalSeparators(QStringLiteral("1,5"));
    EXPECT_EQ(Study.ErrorCode, 0);
    CountDecimalSeparators(QStringLiteral("1,2,3,4"));
    EXPECT_EQ(Study.ErrorCode, 3);
}

TEST(EnglishNumbers, ParseNumberUsesTheStudySeparators)
{
    ResetStudyState();
    UseEnglishSeparators();
    EXPECT_DOUBLE_EQ(ParseNumber(QStringLiteral("1,000.5")), 1000.5);
    EXPECT_DOUBLE_EQ(ParseNumber(QStringLiteral("12,5x")), 12.0);
    EXPECT_EQ(ParseNumber(QStringLiteral("1.2.3")), 0.0);
    EXPECT_EQ(RemoveThousandsSeparators(QStringLiteral("1,000,000.5")), QStringLiteral("1000000.5"));
}

TEST_F(GreekNumbers, ToLocalDecimalShortForm)
{
    struct Case {
        double value;
        const char* expected;
    };
    const Case doubles[] = {
        {0.5, ",5"},   {12, "12"},      {-3.25, "-3,25"},   {-0.5, "-,5"},
        {0, "0"},      {0.1 + 0.2, ",3"}, {1e-5, "1E-05"}, {1e20, "1E+20"},
        {1234567.5, "1234567,5"},
    };
    for (const Case& c : doubles)
        EXPECT_EQ(ToLocalDecimal(c.value), QString::fromLatin1(c.expected)) << c.value;
    // A float is written with its 7 significant digits, not its binary tail.
    EXPECT_EQ(ToLocalDecimal(36.6f), QStringLiteral("36,6"));
    EXPECT_EQ(ToLocalDecimal(-0.1f), QStringLiteral("-,1"));
    EXPECT_EQ(ToLocalDecimal(25), QStringLiteral("25"));
}

// What ToLocalDecimal writes reads back as the number it stands for, in the
// exponent form too, whichever the decimal separator: the value of the short
// form's digits (15 significant for a double, 7 for a float).

double ShortFormValue(const QByteArray& shortForm)
{
    double value = 0;
    std::from_chars(shortForm.constData(), shortForm.constData() + shortForm.size(), value);
    return value;
}

TEST_F(GreekNumbers, WhatToLocalDecimalWritesReadsBackAsItself)
{
    // The texts the number fuzzer found read as their whole part.
    const ParseCase exponentTexts[] = {
        {"1,5E+15", 1.5e15},
        {"1,79453549698707E-52", 1.79453549698707e-52},
        {"4,85787514E-33", 4.85787514e-33},
        {"-2,5E-07", -2.5e-7},
        {"1E-05", 1e-5},
        {" 1,5E+15 ", 1.5e15},
    };
    for (const ParseCase& c : exponentTexts)
        EXPECT_EQ(ParseNumber(QString::fromLatin1(c.text)), c.expected) << c.text;
    bool tooLarge = false;
    EXPECT_EQ(ParseNumber(QStringLiteral("1,5E+999"), &tooLarge), 0.0);
    EXPECT_TRUE(tooLarge);

    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-300, 300);
    std::uniform_int_distribution<uint64_t> bits;
    const auto roundTrips = [&](const char* separators) {
        for (int i = 0; i < 20000; ++i) {
            double x = mantissa(random) * std::pow(10.0, exponent(random)) * (i % 2 ? -1 : 1);
            if (i % 4 == 3) {   // any finite double, subnormals included
                const uint64_t b = bits(random);
                std::memcpy(&x, &b, sizeof x);
                if (!std::isfinite(x))
                    continue;
            }
            const QString text = ToLocalDecimal(x);
            ASSERT_EQ(ParseNumber(text), ShortFormValue(FormatRecordDouble(x))) << separators << " " << text.toStdString();
            const auto f = static_cast<float>(x);
            if (std::isfinite(f)) {
                const QString single = ToLocalDecimal(f);
                ASSERT_EQ(ParseNumber(single), ShortFormValue(FormatRecordSingle(f)))
                    << separators << " " << single.toStdString();
            }
        }
    };
    roundTrips("1.234,5");
    UseEnglishSeparators();
    roundTrips("1,234.5");
}

// Only a text in that form reads differently: the same letters elsewhere, a
// point where the comma is the separator, and the comma where it is the
// thousands separator read as before.
TEST_F(GreekNumbers, OtherTextsWithAnExponentReadAsBefore)
{
    const ParseCase greek[] = {
        {"1.5E+15", 1.5e15}, {"1,5E", 1},     {"1,5E+", 1},      {"1,5Ex3", 1}, {"E", 0},
        {"1,5 E3", 1},       {"1.000E3", 1000}, {"1,5,E3", 0},   {",5E3", 0},   {"1,5e3x", 1},
    };
    for (const ParseCase& c : greek)
        EXPECT_DOUBLE_EQ(ParseNumber(QString::fromLatin1(c.text)), c.expected) << c.text;
    UseEnglishSeparators();
    const ParseCase english[] = {{"1,5E+15", 1}, {"1.5E+15", 1.5e15}, {"1,000.5E2", 1}};
    for (const ParseCase& c : english)
        EXPECT_DOUBLE_EQ(ParseNumber(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST_F(GreekNumbers, RemoveThousandsSeparators)
{
    EXPECT_EQ(RemoveThousandsSeparators(QStringLiteral("1.000.000,5")), QStringLiteral("1000000,5"));
    EXPECT_EQ(RemoveThousandsSeparators(QStringLiteral("12,5")), QStringLiteral("12,5"));
}

TEST(RoundTo, HalfUpOnTheSingleValue)
{
    struct Case {
        float value;
        int16_t decimals;
        float expected;
    };
    const Case cases[] = {
        {36.65f, 1, 36.7f}, {2.25f, 1, 2.3f},  {-2.25f, 1, -2.2f}, {2.45f, 1, 2.5f},
        {1.005f, 2, 1.0f},  {2.5f, 0, 3.0f},   {-2.5f, 0, -2.0f},  {123.456f, 2, 123.46f},
        // Counts without a 32-bit power of ten are held to 0..9.
        {2.5f, -1, 3.0f},   {1.25f, 12, 1.25f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(RoundTo(c.value, c.decimals), c.expected) << c.value << " " << c.decimals;
}

TEST_F(GreekNumbers, FormatNumberPatterns)
{
    struct Case {
        double value;
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {2500, "#,##0.0", "2.500,0"},
        {5, "#,#00.0", "05,0"},
        {1234567.891, "#,##0.00", "1.234.567,89"},
        {12, "#,##0.##", "12"},
        {12.5, "#,##0.##", "12,5"},
        {12.499, "#,##0.##", "12,5"},
        {0, "#,##0.##", "0"},
        {0.125, "0.00", "0,13"},
        {-0.125, "0.00", "-0,13"},
        {-0.04, "0.0", "0,0"},
        {999.96, "#,##0.0", "1.000,0"},
        {-1234.5, "#,##0", "-1.235"},
        {0.5, "0", "1"},
        {1e-7, "0.00", "0,00"},
        {123456789012.0, "#,##0", "123.456.789.012"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.expected))
            << c.value << " " << c.pattern;
    // A float rounds on its 7 significant digits, as it is shown.
    EXPECT_EQ(FormatNumber(0.35f, QStringLiteral("0.0")), QStringLiteral("0,4"));
    EXPECT_EQ(FormatNumber(2.45f, QStringLiteral("0.0")), QStringLiteral("2,5"));
    EXPECT_EQ(FormatNumber(7, QStringLiteral("0.00")), QStringLiteral("7,00"));
}

TEST(RegionalSeparators, LearntFromTheLocale)
{
    struct Case {
        QLocale locale;
        QChar thousands;
        QChar decimal;
    };
    const Case cases[] = {
        {QLocale(QLocale::Greek, QLocale::Greece), u'.', u','},
        {QLocale(QLocale::English, QLocale::UnitedStates), u',', u'.'},
        {QLocale::c(), u',', u'.'},
        // Grouped although the locale leaves four-digit numbers ungrouped.
        {QLocale(QLocale::Spanish, QLocale::Spain), u'.', u','},
    };
    for (const Case& c : cases) {
        ResetStudyState();
        LearnRegionalSeparators(c.locale);
        EXPECT_EQ(Study.ThousandsSep, QString(c.thousands)) << c.locale.name().toStdString();
        EXPECT_EQ(Study.DecimalSep, QString(c.decimal)) << c.locale.name().toStdString();
        EXPECT_EQ(Study.ThousandsSepCode, c.thousands.unicode());
        EXPECT_EQ(Study.DecimalSepCode, c.decimal.unicode());
    }
    EXPECT_EQ(FormatWithLocale2500(QLocale(QLocale::Greek, QLocale::Greece)), QStringLiteral("2.500,0"));

    // Grouping by a blank: the blank is the thousands separator, and a number
    // typed with it still reads.
    ResetStudyState();
    LearnRegionalSeparators(QLocale(QLocale::French, QLocale::France));
    ASSERT_EQ(Study.ThousandsSep.size(), 1);
    EXPECT_TRUE(Study.ThousandsSep.at(0).isSpace());
    EXPECT_EQ(Study.DecimalSep, QStringLiteral(","));
    EXPECT_DOUBLE_EQ(ParseNumber(QStringLiteral("2") + Study.ThousandsSep + QStringLiteral("500,5")), 2500.5);
    EXPECT_EQ(FormatNumber(2500.0, QStringLiteral("#,##0.0")),
              QStringLiteral("2") + Study.ThousandsSep + QStringLiteral("500,0"));
}

TEST(SelectActiveText, SelectsAsManyCharactersAsTheTrimmedText)
{
    ResetStudyState();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    auto* button = new QPushButton(QStringLiteral("x"), &window);
    layout->addWidget(edit);
    layout->addWidget(button);
    window.show();
    QApplication::setActiveWindow(&window);

    struct Case {
        const char* text;
        const char* selected;
    };
    const Case cases[] = {{"  12", "  "}, {"12,5", "12,5"}, {"", ""}, {"7  ", "7"}};
    for (const Case& c : cases) {
        edit->setText(QString::fromLatin1(c.text));
        edit->setFocus();
        edit->deselect();
        SelectActiveText();
        EXPECT_EQ(edit->selectedText(), QString::fromLatin1(c.selected)) << c.text;
    }
    // A focused control without text is left alone.
    button->setFocus();
    edit->setText(QStringLiteral("55"));
    edit->deselect();
    SelectActiveText();
    EXPECT_EQ(edit->selectedText(), QString());
}

} // namespace
