// The rebuild of the crystal list from the parameters panel, as the window
// does it: every field and button reaches the layout, the count shown is the
// count built, hand edits go, and the panels are reused across rebuilds.
// The placement figures themselves are the model's (tests/model/arrangement).

#include <QPointer>
#include <QSignalSpy>
#include <memory>
#include <vector>

#include "model/geometry/BraggLaw.h"
#include "support/GuiSupport.h"
#include "support/LayoutSupport.h"

using GuiSupport::typeInto;

namespace {

void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The crystals the window shows, as rows of the model.
QList<CrystalRow> shownRows(const Body& body)
{
    return body.layoutState().crystals;
}

// The crystals the model places for the panel's fields as they stand.
QList<CrystalRow> placedRows(const Body& body)
{
    LayoutState state = body.layoutState();
    return LayoutSupport::built(state, state.params).crystals;
}

}

class TstArrangement : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { flushDeferredDeletes(); }

    // One row per input of the panel: changing it rebuilds the layout the
    // model places for the new fields.
    void everyParameterReachesTheLayout_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("StartE") << 3 << "StartE" << "9000";
        QTest::newRow("DE") << 3 << "DE" << "-40";
        QTest::newRow("Num") << 3 << "Num" << "6";
        QTest::newRow("DX (type 5)") << 5 << "DX" << "7";
        QTest::newRow("DY") << 3 << "DY" << "2.5";
        QTest::newRow("Length") << 3 << "Length" << "6";
        QTest::newRow("Length (type 1 ignores it)") << 1 << "Length" << "6";
        for (int t = 1; t <= 7; ++t)
            QTest::addRow("type button %d", t) << t << "" << "";
    }
    void everyParameterReachesTheLayout()
    {
        QFETCH(int, type);
        QFETCH(QString, field);
        QFETCH(QString, text);
        auto body = GuiSupport::makeBody(GuiSupport::layout(type == 3 ? 4 : 3, QStringLiteral("4")));
        const int generation = body->layoutGeneration();
        if (field.isEmpty()) {
            QTest::mouseClick(GuiSupport::typeButton(body->CA, type), Qt::LeftButton);
            QCOMPARE(body->CA->setupType(), type);
        } else {
            if (body->CA->setupType() != type)
                QTest::mouseClick(GuiSupport::typeButton(body->CA, type), Qt::LeftButton);
            typeInto(body->CA, field.toLatin1().constData(), text);
            QCOMPARE(GuiSupport::fieldText(body->CA, field.toLatin1().constData()), text);
        }
        QVERIFY(body->layoutGeneration() > generation);
        QCOMPARE(shownRows(*body), placedRows(*body));
        QCOMPARE(body->shapes.size(), 10 * body->crystalList.size());
    }

    void rotateAllTurnsTheLayoutAndBack()
    {
        auto body = GuiSupport::makeBody(GuiSupport::layout(3, QStringLiteral("4")));
        const QList<CrystalRow> unturned = shownRows(*body);
        typeInto(body->CA, "RotateAllDeg", QStringLiteral("90"));
        // Not checked yet: the angle alone turns nothing.
        QCOMPARE(shownRows(*body), unturned);
        QTest::mouseClick(body->CA->RotateAll, Qt::LeftButton);
        QVERIFY(body->CA->RotateAll->isChecked());
        QCOMPARE(shownRows(*body), placedRows(*body));
        QCOMPARE(body->crystalList.row(0).surface.angleDeg, unturned[0].surface.angleDeg + 90);
        QTest::mouseClick(body->CA->RotateAll, Qt::LeftButton);
        QCOMPARE(shownRows(*body), unturned);
    }

    void theCountShownIsTheCountBuilt_data()
    {
        QTest::addColumn<QString>("num");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("shown");
        QTest::newRow("100000 is capped") << "100000" << 1000 << "1000";
        QTest::newRow("largest 32-bit count") << "2147483647" << 1000 << "1000";
        QTest::newRow("above 32 bits reads as 0") << "2147483648" << 1 << "2147483648";
        QTest::newRow("4.5 reads as 0") << "4.5" << 1 << "4.5";
    }
    void theCountShownIsTheCountBuilt()
    {
        QFETCH(QString, num);
        QFETCH(int, count);
        QFETCH(QString, shown);
        Body body;
        typeInto(body.CA, "Num", num);
        QCOMPARE(body.crystalList.size(), count);
        QCOMPARE(body.CA->Num->text(), shown);
        QCOMPARE(body.crossPoints.size(), qsizetype(count) * (count - 1) / 2);
    }

    void aRebuildRetracesOnceAndDropsHandEdits()
    {
        auto body = GuiSupport::makeBody(GuiSupport::layout(3, QStringLiteral("3")));
        const QList<CrystalRow> placed = shownRows(*body);
        GuiSupport::typeIntoCell(*body, 1, "Deg", QStringLiteral("20"));
        QCOMPARE(GuiSupport::cellText(*body, 1, "Deg"), QStringLiteral("  20.000000"));
        const qsizetype trail = body->avgCrossTrail.points.size();
        typeInto(body->CA, "DX", QStringLiteral("11")); // ignored by type 3, but still a rebuild
        QCOMPARE(body->avgCrossTrail.points.size(), trail + 1);
        QCOMPARE(shownRows(*body), placed);
    }

    // A rebuild shows the table anew as a whole; an edit of one crystal
    // changes that row alone, and every edit retraces once.
    void aRebuildResetsTheTableAndAnEditChangesOneRow()
    {
        auto body = GuiSupport::makeBody(GuiSupport::layout(3, QStringLiteral("5")));
        QAbstractItemModel* model = GuiSupport::crystalTable(*body)->model();
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
        const int generation = body->layoutGeneration();
        typeInto(body->CA, "Num", QStringLiteral("4"));
        QCOMPARE(body->layoutGeneration(), generation + 1);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model->rowCount(), 4);

        const qsizetype trail = body->avgCrossTrail.points.size();
        for (int i = 0; i < 4; ++i) {
            changes.clear();
            GuiSupport::typeIntoCell(*body, i, "Energy", QStringLiteral("9000"));
            QCOMPARE(changes.count(), 1);
            const auto topLeft = changes.first().at(0).value<QModelIndex>();
            const auto bottomRight = changes.first().at(1).value<QModelIndex>();
            QCOMPARE(topLeft.row(), i);
            QCOMPARE(bottomRight.row(), i);
            QCOMPARE(body->avgCrossTrail.points.size(), trail + i + 1);
        }
        // A crystal edit retraces, it does not rebuild.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(body->layoutGeneration(), generation + 1);
    }
};

KIRONDEL_GUI_TEST_MAIN(TstArrangement)
#include "tst_arrangement.moc"
