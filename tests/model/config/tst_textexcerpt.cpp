/*
 * Checks TextExcerpt::of on pairs of a text and the excerpt expected of it. The length limit
 * applies to the text after escaping, and it is checked again for each row beside the exact
 * comparison.
 */
#include "model/config/TextExcerpt.h"
#include "support/TestSupport.h"

// What a message quotes of a file: at most 80 characters, nothing that
// could garble the message or hide in it.
class TestTextExcerpt : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void excerpts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("excerpt");
        QTest::newRow("short, as it is") << "# Start Energy       : 8000" << "# Start Energy       : 8000";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("80 exactly") << QString(80, QLatin1Char('a')) << QString(80, QLatin1Char('a'));
        // The ellipsis counts as one character: 79 + 1 = 80.
        QTest::newRow("81 cut to 79 and the ellipsis") << QString(81, QLatin1Char('a'))
                                                       << QString(79, QLatin1Char('a')) + QChar(0x2026);
        // The literal is split after \x07 because the e that follows is a hex digit and would be
        // taken into the escape. The backslash is doubled so that it cannot be confused with an
        // escape.
        QTest::newRow("controls escaped") << QStringLiteral("a\tb\nc\rd\x07" "e\\f") << "a\\tb\\nc\\rd\\x07e\\\\f";
        QTest::newRow("a NUL and DEL") << QString(QChar(0)) + QChar(0x7f) << "\\x00\\x7f";
        QTest::newRow("invisible and direction marks")
            << QString(QChar(0x200b)) + QChar(0x202e) + QStringLiteral("x") << "\\u200b\\u202ex";
        QTest::newRow("letters of other scripts stay") << QStringLiteral("結晶 Kristall") << QStringLiteral("結晶 Kristall");
        QTest::newRow("a lone surrogate") << QString(QChar(0xd800)) << "\\ud800";
        // An escape is not split by the cut.
        QTest::newRow("escapes count")
            << QString(78, QLatin1Char('a')) + QChar(1) + QStringLiteral("b")
            << QString(78, QLatin1Char('a')) + QChar(0x2026);
    }
    void excerpts()
    {
        QFETCH(QString, text);
        QFETCH(QString, excerpt);
        const QString out = TextExcerpt::of(text);
        QCOMPARE(out, excerpt);
        QVERIFY(out.size() <= TextExcerpt::kMaxChars);
    }
};

KIRONDEL_MODEL_TEST_MAIN(TestTextExcerpt)
#include "tst_textexcerpt.moc"
