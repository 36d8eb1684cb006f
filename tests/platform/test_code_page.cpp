// The Greek code page 1253 conversion.
#include "platform/CodePage1253.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// Checks the conversion between code page 1253 bytes and Unicode text in both directions. The
// first test goes through all 256 byte values and uses this set of 17 bytes to tell which ones
// must not come back. The others pin single characters to their bytes, send whole sentences there
// and back, and feed in characters that have no byte.
const std::set<int> kUndefinedBytes = {0x81, 0x88, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x98,
                                       0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xAA, 0xD2, 0xFF};

TEST(CodePage1253, EveryMappedByteRoundTripsAndUndefinedBytesHaveNoCharacter)
{
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, char(b));
        const QString text = platform::FromCp1253(byte);
        ASSERT_EQ(text.size(), 1) << "byte " << b;
        // An undefined byte still decodes to one character, so the text keeps its length, but that
        // character has no byte to return to: the code is -1 and the text becomes "?".
        if (kUndefinedBytes.count(b)) {
            EXPECT_EQ(platform::Cp1253Code(text.at(0)), -1) << "byte " << b;
            EXPECT_EQ(platform::ToCp1253(text), QByteArray("?")) << "byte " << b;
        } else {
            EXPECT_EQ(platform::ToCp1253(text), byte) << "byte " << b;
            EXPECT_EQ(platform::Cp1253Code(text.at(0)), b) << "byte " << b;
        }
    }
}

TEST(CodePage1253, KnownCharactersHaveTheirBytes)
{
    const struct {
        char16_t character;
        int byte;
    } cases[] = {
        {u'A', 0x41},     {u'\u20AC', 0x80}, {u'\u2019', 0x92}, {u'\u00A0', 0xA0},
        {u'\u0385', 0xA1}, {u'\u0386', 0xA2}, {u'\u00A3', 0xA3}, {u'\u2015', 0xAF},
        {u'\u0384', 0xB4}, {u'\u00B5', 0xB5}, {u'\u038F', 0xBF}, {u'\u0390', 0xC0},
        {u'\u0391', 0xC1}, {u'\u03A1', 0xD1}, {u'\u03A3', 0xD3}, {u'\u03A9', 0xD9},
        {u'\u03AC', 0xDC}, {u'\u03B1', 0xE1}, {u'\u03C2', 0xF2}, {u'\u03C9', 0xF9},
        {u'\u03CE', 0xFE}, {u'\u00B0', 0xB0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::Cp1253Code(QChar(c.character)), c.byte) << int(c.character);
}

TEST(CodePage1253, GreekTextsOfTheProgramRoundTrip)
{
    const QString texts[] = {
        QStringLiteral("ΘΑ ΥΠΟΛΟΓ."),
        QStringLiteral("Προσοχή! Η σχετική υγρασία του χώρου είναι πολύ χαμηλή."),
        QStringLiteral("Άέήίόύώ ΆΈΉΊΌΎΏ ϊϋΐΰ ΪΫ ς ΄΅"),
        QStringLiteral("Θερμοκρασία 26,5 °C, 50 % RH, 1.250 m³/h ± 2 £ €"),
    };
    for (const QString& text : texts) {
        const QByteArray bytes = platform::ToCp1253(text);
        EXPECT_EQ(bytes.size(), text.size()) << text.toStdString();
        // None of the texts holds a question mark, so one in the bytes means a character was lost.
        EXPECT_FALSE(bytes.contains('?')) << text.toStdString();
        EXPECT_EQ(platform::FromCp1253(bytes), text) << text.toStdString();
    }
}

TEST(CodePage1253, CharactersOutsideTheCodePageBecomeOneQuestionMark)
{
    // The emoji takes two UTF-16 units yet gives a single "?". Its literal is split before "b"
    // because the hex escape would otherwise take that letter as a further digit.
    const struct {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("äÄ"), "??"},
        {QStringLiteral("Ω中x"), QByteArray("\xD9?x")},
        {QString::fromUtf8("a\xF0\x9F\x98\x80" "b"), "a?b"},   // a character beyond the basic plane
        {QStringLiteral("\uFFFD"), "?"},
        {QString(), QByteArray()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ToCp1253(c.text), c.bytes) << c.text.toStdString();
}

} // namespace
