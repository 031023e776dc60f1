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
        editCrystal(*body, 1, field.toLatin1().constData(), typed);
        ACrystal* c = body->crystals[1];
        for (const char* name : kCrystalFields) {
            auto* edit = c->findChild<QLineEdit*>(QString::fromLatin1(name));
            const QString shown = edit->text();
            QVERIFY2(!shown.contains(QLatin1String("inf")) && !shown.contains(QLatin1String("nan")), name);
            if (!dashed.contains(QLatin1String(name)))
                continue;
            QCOMPARE(shown, QStringLiteral("–"));
            QCOMPARE(FieldColour::background(edit), FieldColour::noBraggAngle());
            QVERIFY2(edit->toolTip().contains(QLatin1String("cannot be computed")), qPrintable(edit->toolTip()));
        }
        // The file keeps the figure; a visit to the dashed field changes nothing.
        const QString saved = LayoutSupport::text(body->layoutState());
        QVERIFY(saved.contains(QLatin1String("inf")) || saved.contains(QLatin1String("nan")));
        const int steps = body->history->stack.count();
        QLineEdit* first = c->findChild<QLineEdit*>(dashed.first());
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Return);
        QCOMPARE(body->history->stack.count(), steps);
        QCOMPARE(LayoutSupport::text(body->layoutState()), saved);
        // A computable figure again clears the mark.
        editCrystal(*body, 1, "Deg", QStringLiteral("14"));
        editCrystal(*body, 1, "Length", QStringLiteral("4"));
        editCrystal(*body, 1, "X", QStringLiteral("3"));
        editCrystal(*body, 1, "Y", QStringLiteral("1"));
        for (const char* name : kCrystalFields)
            QVERIFY2(c->findChild<QLineEdit*>(QString::fromLatin1(name))->text() != QStringLiteral("–"), name);
        QVERIFY(FieldColour::background(c->Energy) != FieldColour::noBraggAngle());
        QVERIFY(FieldColour::background(c->X) != FieldColour::noBraggAngle());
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
