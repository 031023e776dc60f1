// A figure that cannot be computed (an infinity or not a number) is never
// shown as "inf" or "nan": its field shows "–" in red and says why, while
// the layout file keeps the figure as it always wrote it.

#include <cmath>

#include "gui/optics/FieldColour.h"
#include "model/history/LayoutHistory.h"
#include "support/GuiSupport.h"
#include "support/LayoutSupport.h"

using namespace GuiSupport;

class TestUncomputable : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void aCrystalFigureThatCannotBeComputedShowsADash_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("dashed");
        // A flat crystal reflects hc / 0.
        QTest::newRow("angle 0") << "Deg" << "0" << QStringList{"Energy"};
        QTest::newRow("length not a number") << "Length" << "nan" << QStringList{"X", "Y", "Length", "InBeamC", "BeamW"};
        QTest::newRow("an infinite x") << "X" << "inf" << QStringList{"X"};
    }
    void aCrystalFigureThatCannotBeComputedShowsADash()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QStringList, dashed);
        auto body = makeBody(layout(3, QStringLiteral("4")));
        typeIntoCell(*body, 1, field.toLatin1().constData(), typed);
        for (const char* name : kCrystalFields) {
            const QString shown = cellText(*body, 1, name);
            QVERIFY2(!shown.contains(QLatin1String("inf")) && !shown.contains(QLatin1String("nan")), name);
            if (!dashed.contains(QLatin1String(name)))
                continue;
            QCOMPARE(shown, QStringLiteral("–"));
            QCOMPARE(cellBackground(*body, 1, name), FieldColour::noBraggAngle());
            const QString tip = cellToolTip(*body, 1, name);
            QVERIFY2(tip.contains(QLatin1String("cannot be computed")), qPrintable(tip));
        }
        // The file keeps the figure; a visit to the dashed field changes nothing.
        const QString saved = LayoutSupport::text(body->layoutState());
        QVERIFY(saved.contains(QLatin1String("inf")) || saved.contains(QLatin1String("nan")));
        const int steps = body->history->stack.count();
        QTest::keyClick(openCell(*body, 1, qPrintable(dashed.first())), Qt::Key_Return);
        QCOMPARE(body->history->stack.count(), steps);
        QCOMPARE(LayoutSupport::text(body->layoutState()), saved);
        // A computable figure again clears the mark.
        typeIntoCell(*body, 1, "Deg", QStringLiteral("14"));
        typeIntoCell(*body, 1, "Length", QStringLiteral("4"));
        typeIntoCell(*body, 1, "X", QStringLiteral("3"));
        typeIntoCell(*body, 1, "Y", QStringLiteral("1"));
        for (const char* name : kCrystalFields)
            QVERIFY2(cellText(*body, 1, name) != QStringLiteral("–"), name);
        QVERIFY(cellBackground(*body, 1, "Energy") != FieldColour::noBraggAngle());
        QVERIFY(cellBackground(*body, 1, "X") != FieldColour::noBraggAngle());
    }

    void aSpacingThatCannotBeComputedShowsADash()
    {
        Body body;
        for (const char* index : {"IndexH", "IndexK", "IndexL"})
            typeInto(body.MC, index, QStringLiteral("0"));
        QCOMPARE(body.MC->Spacing->text(), QStringLiteral("–"));
        QCOMPARE(FieldColour::background(body.MC->Spacing), FieldColour::noBraggAngle());
        QVERIFY(body.MC->Spacing->toolTip().contains(QLatin1String("cannot be computed")));
        // The spacing in force is the infinite one, as the file says.
        QVERIFY(std::isinf(body.spacing()));
        QVERIFY(LayoutSupport::text(body.layoutState()).contains(QStringLiteral("# Lattice Spacing    : inf\n")));
        typeInto(body.MC, "IndexL", QStringLiteral("1"));
        QCOMPARE(body.MC->Spacing->text(), QStringLiteral("5.43102"));
        QCOMPARE(FieldColour::background(body.MC->Spacing), FieldColour::readOut());
    }
};

KIRONDEL_GUI_TEST_MAIN(TestUncomputable)
#include "tst_uncomputable.moc"
