#include <QRadioButton>
#include <QRandomGenerator>
#include <cmath>

#include "gui/app/Body.h"
#include "gui/optics/ACrystal.h"
#include "gui/optics/CAlign.h"
#include "model/scene/CrossPointTracer.h"
#include "support/TestSupport.h"

// An edit of one crystal retraces only that crystal's crossings. Over a long
// run of random edits the scene must stay what a full recomputation gives.
class TestFastPath : public KirondelTest {
    Q_OBJECT
private:
    static bool close(double a, double b, double scale)
    {
        if (std::isnan(a) || std::isnan(b))
            return std::isnan(a) && std::isnan(b);
        if (std::isinf(a) || std::isinf(b))
            return a == b;
        return std::fabs(a - b) <= 1e-12 * std::max(1.0, scale);
    }

    static void compareWithFullTrace(Body& body)
    {
        QList<CrystalOptics*> optics;
        for (ACrystal* c : std::as_const(body.crystals))
            optics.append(c);
        Points cross, centres;
        CrossPointTracer full;
        full.traceAll(optics, cross, centres);
        QCOMPARE(body.crossPoints.points.size(), cross.points.size());
        for (qsizetype i = 0; i < cross.points.size(); ++i) {
            // The crossings themselves are recomputed the same way: exactly equal.
            const Point& a = body.crossPoints.points[i];
            const Point& b = cross.points[i];
            QVERIFY2((a.x == b.x || (std::isnan(a.x) && std::isnan(b.x)))
                         && (a.y == b.y || (std::isnan(a.y) && std::isnan(b.y))),
                     qPrintable(QStringLiteral("cross point %1").arg(i)));
            QCOMPARE(a.valid, b.valid);
        }
        for (qsizetype i = 0; i < centres.points.size(); ++i) {
            QCOMPARE(body.centrePoints.points[i].x, centres.points[i].x);
            QCOMPARE(body.centrePoints.points[i].y, centres.points[i].y);
        }
        // Only the rounding of the running sums may differ.
        double size = 0;
        for (const Point& p : std::as_const(cross.points))
            size = std::max({size, std::fabs(p.x), std::fabs(p.y)});
        size *= static_cast<double>(std::max<qsizetype>(1, cross.points.size()));
        QVERIFY2(close(body.crossPoints.sum.x, cross.sum.x, size), qPrintable(QString::number(body.crossPoints.sum.x - cross.sum.x)));
        QVERIFY2(close(body.crossPoints.sum.y, cross.sum.y, size), qPrintable(QString::number(body.crossPoints.sum.y - cross.sum.y)));
        QVERIFY(close(body.centrePoints.sum.x, centres.sum.x, 1e6));
        QVERIFY(close(body.centrePoints.sum.y, centres.sum.y, 1e6));
        if (!cross.points.isEmpty()) {
            const Point shown = body.avgCrossTrail.points.last();
            const Point mean = cross.centre();
            QVERIFY(close(shown.x, mean.x, std::fabs(mean.x)));
            QVERIFY(close(shown.y, mean.y, std::fabs(mean.y)));
        }
    }

private Q_SLOTS:
    void randomEditsMatchAFullRetrace_data()
    {
        QTest::addColumn<int>("type");
        for (int t = 1; t <= 7; ++t)
            QTest::addRow("type %d", t) << t;
    }
    void randomEditsMatchAFullRetrace()
    {
        QFETCH(int, type);
        Body body;
        QRadioButton* buttons[] = {body.CA->Type1, body.CA->Type2, body.CA->Type3, body.CA->Type4,
                                   body.CA->Type5, body.CA->Type6, body.CA->Type7};
        QTest::mouseClick(buttons[type - 1], Qt::LeftButton);
        TestSupport::typeInto(body.CA, "Num", QStringLiteral("7"));
        QRandomGenerator random(static_cast<quint32>(type) * 7919u);
        const char* fields[] = {"X", "Y", "Deg", "Energy", "Length"};
        for (int edit = 0; edit < 60; ++edit) {
            ACrystal* c = body.crystals[static_cast<qsizetype>(random.bounded(body.crystals.size()))];
            const char* field = fields[random.bounded(5)];
            QString text;
            switch (edit % 10) {
            case 7: text = QStringLiteral("0"); break;            // an angle of 0: parallel beams
            case 8: text = QStringLiteral("1000"); break;         // an unreachable energy or a far move
            case 9: text = c->Deg->text(); field = "Deg"; break;  // copy another angle's text
            default: text = QString::number(random.generateDouble() * 40 - 10, 'f', 3); break;
            }
            TestSupport::typeInto(c, field, text);
            compareWithFullTrace(body);
            if (QTest::currentTestFailed())
                return;
        }
        // A rebuild after all that traces afresh, too.
        TestSupport::typeInto(body.CA, "DE", QStringLiteral("-20"));
        compareWithFullTrace(body);
    }

    void equalAnglesGiveParallelBeamsTheFastPathKeepsAsTheOrigin()
    {
        Body body;
        TestSupport::typeInto(body.CA, "Num", QStringLiteral("3"));
        TestSupport::typeInto(body.crystals[1], "Deg", body.crystals[0]->Deg->text().trimmed());
        TestSupport::typeInto(body.crystals[0], "Deg", body.crystals[1]->Deg->text().trimmed());
        compareWithFullTrace(body);
        QCOMPARE(body.crossPoints.points[0].x, 0.0);
        QCOMPARE(body.crossPoints.points[0].valid, false);
    }
};

KIRONDEL_TEST_MAIN(TestFastPath)
#include "tst_fastpath.moc"
