// The ray scene after each recomputation: numbering and colours of the
// crystals, the scene list, the cross points of the reflected central beams
// (also after edits of single crystals), the trails of focus and imaging
// point with their labels, and the rectangles fitted to the result.

#include <QColor>
#include <QPushButton>

#include <QScreen>
#include <cmath>

#include "model/geometry/BraggLaw.h"
#include "support/GuiSupport.h"
#include "model/geometry/Points.h"

using namespace GuiSupport;

namespace {

const double kPi = 3.141592653589793;

// Where the carrier lines of the reflected central beams of a and b cross,
// worked out here from the crystals' centres and angles; (0, 0) for beams
// of the same direction.
QPointF expectedCrossing(const CrystalOptics* a, const CrystalOptics* b)
{
    const double ra = 2 * a->surface.angleDeg / 180 * kPi, rb = 2 * b->surface.angleDeg / 180 * kPi;
    const double ax = std::cos(ra), ay = std::sin(ra), bx = std::cos(rb), by = std::sin(rb);
    const double den = ax * by - ay * bx;
    if (den == 0)
        return QPointF(0, 0);
    const double dx = b->centreX() - a->centreX(), dy = b->centreY() - a->centreY();
    const double t = (dx * by - dy * bx) / den;
    return QPointF(a->centreX() + t * ax, a->centreY() + t * ay);
}

QList<QPointF> expectedCrossings(const Body& body)
{
    QList<QPointF> out;
    const QList<CrystalOptics*>& crystals = body.crystalList.opticsList();
    for (qsizetype i = 0; i < crystals.size(); ++i)
        for (qsizetype j = i + 1; j < crystals.size(); ++j)
            out << expectedCrossing(crystals[i], crystals[j]);
    return out;
}

QPointF mean(const QList<QPointF>& points)
{
    QPointF s(0, 0);
    for (const QPointF& p : points)
        s += p;
    return points.isEmpty() ? s : s / static_cast<double>(points.size());
}

QPointF meanCentre(const Body& body)
{
    QList<QPointF> centres;
    for (const CrystalOptics* c : body.crystalList.opticsList())
        centres << QPointF(c->centreX(), c->centreY());
    return mean(centres);
}

bool close(double a, double b, double scale)
{
    return std::fabs(a - b) <= 1e-9 * (1 + std::fabs(scale));
}

// Verifies every cross point, the centres and both running sums against the
// crystals as they are now.
void checkCrossings(const Body& body)
{
    const QList<QPointF> expected = expectedCrossings(body);
    QCOMPARE(body.crossPoints.size(), expected.size());
    double scale = 0;
    for (const QPointF& p : expected)
        scale = std::max({scale, std::fabs(p.x()), std::fabs(p.y())});
    for (qsizetype k = 0; k < expected.size(); ++k) {
        const Point& got = body.crossPoints.at(k);
        QVERIFY2(close(got.x, expected[k].x(), scale) && close(got.y, expected[k].y(), scale),
                 qPrintable(QStringLiteral("pair %1: (%2, %3), expected (%4, %5)")
                                .arg(k)
                                .arg(got.x, 0, 'g', 17)
                                .arg(got.y, 0, 'g', 17)
                                .arg(expected[k].x(), 0, 'g', 17)
                                .arg(expected[k].y(), 0, 'g', 17)));
    }
    const QPointF m = mean(expected);
    const Point got = body.crossPoints.centre();
    QVERIFY2(close(got.x, m.x(), scale) && close(got.y, m.y(), scale),
             qPrintable(QStringLiteral("mean cross point (%1, %2), expected (%3, %4)")
                            .arg(got.x, 0, 'g', 17)
                            .arg(got.y, 0, 'g', 17)
                            .arg(m.x(), 0, 'g', 17)
                            .arg(m.y(), 0, 'g', 17)));

    QCOMPARE(body.centrePoints.points.size(), body.crystalList.size());
    for (qsizetype i = 0; i < body.crystalList.size(); ++i) {
        QVERIFY(close(body.centrePoints.points[i].x, body.crystalList.optics(i).centreX(), 0));
        QVERIFY(close(body.centrePoints.points[i].y, body.crystalList.optics(i).centreY(), 0));
    }
    const QPointF c = meanCentre(body);
    QVERIFY(close(body.centrePoints.centre().x, c.x(), c.x()));
    QVERIFY(close(body.centrePoints.centre().y, c.y(), c.y()));
}

// The fit of the graph window: every geometric shape's representative point
// (for the half-lines their origins, for a surface its midpoint) and the mean
// cross point, with 10 % margins.
QRectF expectedGraphFit(const Body& body)
{
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    auto widen = [&](double x, double y) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    };
    for (const CrystalOptics* c : body.crystalList.opticsList()) {
        widen(c->surface.x, c->surface.y);
        widen(c->centreX(), c->centreY());
        widen(c->rearEnd().x, c->rearEnd().y);
    }
    const QPointF m = mean(expectedCrossings(body));
    widen(m.x(), m.y());
    const double w = x1 - x0, h = y1 - y0;
    return QRectF(x0 - 0.1 * w, y0 - 0.1 * h, 1.2 * w, 1.2 * h);
}

QRectF expectedCrystalsFit(const Body& body)
{
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const CrystalOptics* c : body.crystalList.opticsList()) {
        for (const Point& p : {Point(c->surface.x, c->surface.y), c->rearEnd()}) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    const double w = x1 - x0, h = y1 - y0;
    return QRectF(x0 - 0.1 * w, y0 - 0.1 * h, 1.2 * w, 1.2 * h);
}

bool sameRect(const QRectF& a, const QRectF& b)
{
    const double s = std::max({std::fabs(b.x()), std::fabs(b.y()), b.width(), b.height()});
    return close(a.x(), b.x(), s) && close(a.y(), b.y(), s) && close(a.width(), b.width(), s)
           && close(a.height(), b.height(), s);
}

QString text(const QRectF& r)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}

class TraceTest : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:

    void numbersColoursAndSceneList_data()
    {
        QTest::addColumn<QString>("num");
        QTest::addColumn<QList<QColor>>("colours");
        QTest::newRow("one") << "1" << QList<QColor>{QColor(0, 255, 0)};
        QTest::newRow("two") << "2" << QList<QColor>{QColor(0, 255, 0), QColor(127, 127, 0)};
        QTest::newRow("four") << "4"
                              << QList<QColor>{QColor(0, 255, 0), QColor(63, 191, 0), QColor(127, 127, 0),
                                               QColor(191, 63, 0)};
    }
    void numbersColoursAndSceneList()
    {
        QFETCH(QString, num);
        QFETCH(QList<QColor>, colours);
        auto body = makeBody(layout(3, num));
        const qsizetype n = colours.size();
        QCOMPARE(body->crystalList.size(), n);
        // A crystal edit and a rebuild of the same layout change nothing of this.
        for (int round = 0; round < 3; ++round) {
            if (round == 1)
                typeIntoCell(*body, static_cast<int>(n - 1), "Energy", QStringLiteral("7900"));
            if (round == 2)
                rebuild(*body);
            QCOMPARE(body->crystalList.size(), n);
            QCOMPARE(body->shapes.size(), 10 * n);
            QCOMPARE(body->crossPoints.size(), n * (n - 1) / 2);
            QCOMPARE(body->centrePoints.points.size(), n);
            for (qsizetype i = 0; i < n; ++i) {
                CrystalOptics* c = body->crystalList.opticsList()[i];
                QCOMPARE(c->incidentPen.pen.color(), colours[i]);
                QCOMPARE(c->reflectedPen.pen.color(), colours[i]);
                QCOMPARE(c->incidentPen.pen.width(), 1);
                QCOMPARE(c->reflectedPen.pen.width(), 1);
                QCOMPARE(c->surfacePen.pen.color(), QColor(128, 0, 192));
                // The table numbers the row, in the crystal's colour.
                const QAbstractItemModel* table = crystalTable(*body)->model();
                QCOMPARE(table->headerData(int(i), Qt::Vertical).toString(), QString::number(i + 1));
                QCOMPARE(table->headerData(int(i), Qt::Vertical, Qt::ForegroundRole).value<QColor>(), colours[i]);
                Shape* const expected[] = {&c->incidentPen,    &c->incidentStart,   &c->incidentCentre,
                                           &c->incidentEnd,    &c->surfacePen,      &c->surface,
                                           &c->reflectedPen,   &c->reflectedStart,  &c->reflectedCentre,
                                           &c->reflectedEnd};
                for (int k = 0; k < 10; ++k)
                    QCOMPARE(body->shapes[10 * i + k], expected[k]);
            }
        }
    }

    // The cross points after a rebuild and after edits of single crystals,
    // which retrace only the edited crystal's pairs.
    void crossPointsFollowEdits_data()
    {
        QTest::addColumn<int>("crystal");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("rebuild only") << -1 << "" << "";
        QTest::newRow("first energy") << 0 << "Energy" << "8050";
        QTest::newRow("middle angle") << 2 << "Deg" << "11.5";
        QTest::newRow("middle position") << 3 << "Y" << "-7.25";
        QTest::newRow("last length") << 5 << "Length" << "9";
        QTest::newRow("last position") << 5 << "X" << "-40";
        QTest::newRow("unreachable energy") << 1 << "Energy" << "100";
    }
    void crossPointsFollowEdits()
    {
        QFETCH(int, crystal);
        QFETCH(QString, field);
        QFETCH(QString, value);
        auto body = makeBody(layout(3, QStringLiteral("6")));
        if (crystal >= 0)
            typeIntoCell(*body, crystal, field.toLatin1().constData(), value);
        checkCrossings(*body);
        // A second edit of another crystal builds on the first.
        typeIntoCell(*body, (crystal + 1) % 6, "Deg", QStringLiteral("13"));
        checkCrossings(*body);
        const Point last = body->avgCrossTrail.points.last();
        QCOMPARE(last.x, body->crossPoints.centre().x);
        QCOMPARE(last.y, body->crossPoints.centre().y);
    }

    // A crystal moved to infinity and back: its crossings are not finite for
    // a while, and the sums afterwards must not remember that.
    void crossPointsAfterNonFiniteEdit_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("X inf") << "X" << "inf";
        QTest::newRow("Y -inf") << "Y" << "-inf";
        QTest::newRow("X nan") << "X" << "nan";
        QTest::newRow("angle nan") << "Deg" << "nan";
        QTest::newRow("huge length") << "Length" << "1e308";
    }
    void crossPointsAfterNonFiniteEdit()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        auto body = makeBody(layout(3, QStringLiteral("5")));
        const QString before = cellText(*body, 2, qPrintable(field));
        typeIntoCell(*body, 2, field.toLatin1().constData(), value);
        typeIntoCell(*body, 4, "Deg", QStringLiteral("12"));
        typeIntoCell(*body, 2, field.toLatin1().constData(), before);
        QVERIFY(std::isfinite(body->crossPoints.centre().x));
        QVERIFY(std::isfinite(body->crossPoints.centre().y));
        checkCrossings(*body);
    }

    // Two reflected beams made nearly parallel give a crossing very far away;
    // once the edit is undone, the focus must be that of the crystals as they
    // are, not carry the rounding of the far crossing.
    void crossPointsAfterNearlyParallelEdit_data()
    {
        QTest::addColumn<double>("offset");
        QTest::newRow("1e-10 degree") << 1e-10;
        QTest::newRow("1e-13 degree") << 1e-13;
        QTest::newRow("1e-14 degree") << 1e-14;
    }
    void crossPointsAfterNearlyParallelEdit()
    {
        QFETCH(double, offset);
        auto body = makeBody(layout(3, QStringLiteral("4")));
        typeIntoCell(*body, 1, "X", QStringLiteral("3000"));
        typeIntoCell(*body, 1, "Y", QStringLiteral("-2000"));
        const double angle0 = body->crystalList.row(0).surface.angleDeg;
        const QString angle1 = cellText(*body, 1, "Deg");
        typeIntoCell(*body, 1, "Deg", QString::number(angle0 + offset, 'g', 17));
        QVERIFY(std::fabs(body->crossPoints.at(0).x) > 1e12);
        checkCrossings(*body);
        typeIntoCell(*body, 1, "Deg", angle1);
        typeIntoCell(*body, 1, "X", QStringLiteral("10"));
        typeIntoCell(*body, 1, "Y", QStringLiteral("3"));
        checkCrossings(*body);
        const QPointF m = mean(expectedCrossings(*body));
        const Point shown = body->avgCrossTrail.points.last();
        QVERIFY2(close(shown.x, m.x(), m.x()) && close(shown.y, m.y(), m.y()),
                 qPrintable(QStringLiteral("focus (%1, %2), expected (%3, %4)")
                                .arg(shown.x, 0, 'g', 17)
                                .arg(shown.y, 0, 'g', 17)
                                .arg(m.x(), 0, 'g', 17)
                                .arg(m.y(), 0, 'g', 17)));
    }

    void parallelBeamsCrossAtOrigin()
    {
        // No energy step: all crystals at the same angle, their reflected
        // central beams parallel with the same direction.
        auto body = makeBody(layout(3, QStringLiteral("3"), QStringLiteral("8000"), QStringLiteral("0")));
        QCOMPARE(body->crossPoints.size(), 3);
        for (qsizetype k = 0; k < body->crossPoints.size(); ++k) {
            QCOMPARE(body->crossPoints.at(k).x, 0.0);
            QCOMPARE(body->crossPoints.at(k).y, 0.0);
        }
        QCOMPARE(body->avgCrossTrail.points.last().x, 0.0);
        QCOMPARE(body->avgCrossTrail.points.last().y, 0.0);
        // The imaging point mirrors the mean centre through the origin.
        const QPointF c = meanCentre(*body);
        QVERIFY(close(body->imagePointTrail.points.last().x, -c.x(), c.x()));
        QVERIFY(close(body->imagePointTrail.points.last().y, -c.y(), c.y()));
    }

    void crossingsBehindTheCrystalsCount()
    {
        Layout l = layout(5, QStringLiteral("4"), QStringLiteral("8000"), QStringLiteral("100"));
        l.dX = QStringLiteral("10");
        l.dY = QStringLiteral("3");
        l.length = QStringLiteral("10");
        l.d = 3.13553;
        auto body = makeBody(l);
        QCOMPARE(body->crystalList.size(), 4);
        QCOMPARE(body->crossPoints.size(), 6);
        // The first two beams diverge: they cross behind the row.
        QVERIFY2(near(body->crossPoints.at(0).x, -291.67, 0.01) && near(body->crossPoints.at(0).y, -159.13, 0.01),
                 qPrintable(QStringLiteral("(%1, %2)").arg(body->crossPoints.at(0).x).arg(body->crossPoints.at(0).y)));
        checkCrossings(*body);
        // Focus and imaging point of the whole set.
        const QPointF m = mean(expectedCrossings(*body));
        const QPointF c = meanCentre(*body);
        const Point focus = body->avgCrossTrail.points.last();
        const Point image = body->imagePointTrail.points.last();
        QVERIFY(close(focus.x, m.x(), m.x()) && close(focus.y, m.y(), m.y()));
        QVERIFY(close(image.x, 2 * m.x() - c.x(), m.x()) && close(image.y, 2 * m.y() - c.y(), m.y()));
    }

    void trailsGrowOnePointPerRecomputation()
    {
        auto body = makeBody(layout(3, QStringLiteral("4")));
        const qsizetype n0 = body->avgCrossTrail.points.size();
        QVERIFY(n0 > 0);
        QCOMPARE(body->imagePointTrail.points.size(), n0);
        typeIntoCell(*body, 1, "Energy", QStringLiteral("7990"));
        QCOMPARE(body->avgCrossTrail.points.size(), n0 + 1);
        QCOMPARE(body->imagePointTrail.points.size(), n0 + 1);
        // A new layout does not restart the trails.
        GuiSupport::typeInto(body->CA, "Num", QStringLiteral("5"));
        QCOMPARE(body->avgCrossTrail.points.size(), n0 + 2);
        QCOMPARE(body->imagePointTrail.points.size(), n0 + 2);
        GuiSupport::typeInto(body->CA, "DY", QStringLiteral("2"));
        QCOMPARE(body->avgCrossTrail.points.size(), n0 + 3);
        // The trails keep the connected, labelled style of the constructor.
        QVERIFY(body->avgCrossTrail.connect && body->avgCrossTrail.showLabels && body->avgCrossTrail.useOwnPen);
        QCOMPARE(body->avgCrossTrail.pen.pen.color(), QColor(200, 0, 200));
        QCOMPARE(body->imagePointTrail.pen.pen.color(), QColor(0, 160, 200));
        // Each new point is the focus, and the mean centre mirrored through it.
        const QPointF m = mean(expectedCrossings(*body));
        const QPointF c = meanCentre(*body);
        QVERIFY(close(body->avgCrossTrail.points.last().x, m.x(), m.x()));
        QVERIFY(close(body->imagePointTrail.points.last().x, 2 * m.x() - c.x(), m.x()));
        QVERIFY(close(body->imagePointTrail.points.last().y, 2 * m.y() - c.y(), m.y()));
    }

    void oneCrystalLeavesTrailsAlone()
    {
        auto body = makeBody(layout(3, QStringLiteral("4")));
        body->ResetCPs->click();
        GuiSupport::typeInto(body->CA, "Num", QStringLiteral("1"));
        QCOMPARE(body->crystalList.size(), 1);
        QVERIFY(body->crossPoints.isEmpty());
        // The trail point from the four crystals stays; one crystal adds none.
        QCOMPARE(body->avgCrossTrail.points.size(), 1);
        typeIntoCell(*body, 0, "Energy", QStringLiteral("8100"));
        QCOMPARE(body->avgCrossTrail.points.size(), 1);
        QCOMPARE(body->imagePointTrail.points.size(), 1);
        // "Rest CPs" with no cross points leaves both trails empty, and the
        // focus and imaging views then sit on the origin.
        body->ResetCPs->click();
        QVERIFY(body->avgCrossTrail.points.isEmpty());
        QVERIFY(body->imagePointTrail.points.isEmpty());
        typeIntoCell(*body, 0, "Energy", QStringLiteral("8000"));
        QCOMPARE(body->focusWindow.realC.center(), QPointF(0, 0));
        QCOMPARE(body->imagingWindow.realC.center(), QPointF(0, 0));
        QCOMPARE(body->focusWindow.realC0.center(), QPointF(0, 0));
    }

    void restCPsRestartsTrails()
    {
        auto body = makeBody(layout(3, QStringLiteral("4")));
        QVERIFY(body->avgCrossTrail.points.size() > 1);
        const QRectF graph = body->graphWindow.realC, focus = body->focusWindow.realC;
        body->ResetCPs->click();
        QCOMPARE(body->avgCrossTrail.points.size(), 1);
        QCOMPARE(body->imagePointTrail.points.size(), 1);
        const QPointF m = mean(expectedCrossings(*body));
        const QPointF c = meanCentre(*body);
        const Point focusPoint = body->avgCrossTrail.points[0];
        const Point imagePoint = body->imagePointTrail.points[0];
        QVERIFY(close(focusPoint.x, m.x(), m.x()) && close(focusPoint.y, m.y(), m.y()));
        // The first imaging point after the restart is the mean centre
        // mirrored through the focus, as after every recomputation.
        QVERIFY2(close(imagePoint.x, 2 * m.x() - c.x(), m.x()) && close(imagePoint.y, 2 * m.y() - c.y(), m.y()),
                 qPrintable(QStringLiteral("(%1, %2)").arg(imagePoint.x).arg(imagePoint.y)));
        QVERIFY(focusPoint.label.isEmpty());
        QVERIFY(imagePoint.label.isEmpty());
        // The restart touches neither the scene nor the views.
        QCOMPARE(body->crossPoints.size(), 6);
        QCOMPARE(body->graphWindow.realC, graph);
        QCOMPARE(body->focusWindow.realC, focus);

        // Recomputing the same arrangement adds the same points, now labelled.
        rebuild(*body);
        QCOMPARE(body->avgCrossTrail.points.size(), 2);
        QCOMPARE(body->imagePointTrail.points.size(), 2);
        const Point again = body->imagePointTrail.points[1];
        QVERIFY(close(again.x, imagePoint.x, imagePoint.x) && close(again.y, imagePoint.y, imagePoint.y));
        QVERIFY(!again.label.isEmpty());
        QVERIFY(!body->avgCrossTrail.points[1].label.isEmpty());
    }

    void trailLabels_data()
    {
        QTest::addColumn<QString>("startE");
        QTest::addColumn<QString>("dE");
        QTest::addColumn<QString>("num");
        QTest::addColumn<QString>("label");
        QTest::newRow("falling energies") << "8000" << "-15" << "4" << "8000-7955[eV]";
        QTest::newRow("fractions") << "8000.5" << "-0.25" << "3" << "8000.5-8000[eV]";
        QTest::newRow("six significant digits") << "12345.678" << "10" << "3" << "12345.7-12365.7[eV]";
        QTest::newRow("two crystals") << "9000" << "250" << "2" << "9000-9250[eV]";
    }
    void trailLabels()
    {
        QFETCH(QString, startE);
        QFETCH(QString, dE);
        QFETCH(QString, num);
        QFETCH(QString, label);
        auto body = makeBody(layout(3, num, startE, dE));
        QCOMPARE(body->avgCrossTrail.points.last().label, label);
        QCOMPARE(body->imagePointTrail.points.last().label, label);
    }

    void labelsFollowLaterEdits()
    {
        auto body = makeBody(layout(3, QStringLiteral("4")));
        const qsizetype before = body->avgCrossTrail.points.size();
        typeIntoCell(*body, 0, "Energy", QStringLiteral("8100"));
        typeIntoCell(*body, 3, "Energy", QStringLiteral("7800.25"));
        typeIntoCell(*body, 1, "Energy", QStringLiteral("7000"));
        const QList<Point>& trail = body->avgCrossTrail.points;
        QCOMPARE(trail[before - 1].label, QStringLiteral("8000-7955[eV]"));
        QCOMPARE(trail[before].label, QStringLiteral("8100-7955[eV]"));
        QCOMPARE(trail[before + 1].label, QStringLiteral("8100-7800.25[eV]"));
        // A middle crystal is not part of the label.
        QCOMPARE(trail[before + 2].label, QStringLiteral("8100-7800.25[eV]"));
        QCOMPARE(body->imagePointTrail.points[before].label, QStringLiteral("8100-7955[eV]"));
    }

    // After every recomputation the main window takes the smallest size its
    // contents allow, also when the user had enlarged it and when the
    // crystal list has just become shorter.
    // After a rebuild the window fits its contents, the whole crystal list
    // where the screen has room for it; an edit of a crystal leaves its size.
    // The window fits its contents after a rebuild until the user gives it a
    // size; from then on it keeps that size, through edits and rebuilds.
    void theWindowFitsItsContentsUntilTheUserSizesIt_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("userSized");
        QTest::newRow("fewer crystals") << "Num" << "3" << false;
        QTest::newRow("more crystals") << "Num" << "8" << false;
        QTest::newRow("parameter") << "DY" << "2" << false;
        QTest::newRow("more crystals than the screen holds") << "Num" << "300" << false;
        QTest::newRow("sized: crystal edit") << "" << "7990" << true;
        QTest::newRow("sized: fewer crystals") << "Num" << "3" << true;
        QTest::newRow("sized: parameter") << "DY" << "2" << true;
        QTest::newRow("sized: more crystals than the screen holds") << "Num" << "300" << true;
    }
    void theWindowFitsItsContentsUntilTheUserSizesIt()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, userSized);
        auto body = makeBody(layout(3, QStringLiteral("6")));
        body->show();
        QVERIFY(QTest::qWaitForWindowExposed(body.get()));
        const QSize large = body->size() + QSize(400, 300);
        if (userSized) {
            body->resize(large);
            QTRY_COMPARE(body->size(), large);
        }
        if (field.isEmpty())
            typeIntoCell(*body, 1, "Energy", value);
        else
            GuiSupport::typeInto(body->CA, field.toLatin1().constData(), value);
        if (userSized) {
            QCOMPARE(body->size(), large);
            return;
        }
        const QRect room = body->screen()->availableGeometry();
        const QSize wanted = body->sizeHint().boundedTo(room.size());
        QTRY_COMPARE(body->size().height(), std::max(wanted.height(), body->minimumSizeHint().height()));
        QVERIFY(body->size().height() <= room.height());
    }

    void fittedRectangles()
    {
        auto body = makeBody(layout(3, QStringLiteral("5")));
        body->ScaleReset->click();
        // Views that the user has changed.
        const QRectF graph(3, 4, 5, 6);
        body->graphWindow.setRealC(graph);
        body->focusWindow.setRealC(QRectF(0, 0, 3, 2));
        body->imagingWindow.setRealC(QRectF(0, 0, 0.5, 7));
        body->crystalsWindow.setRealC(QRectF(1, 1, 1, 1));

        typeIntoCell(*body, 4, "X", QStringLiteral("80"));
        // The graph window: a new default view, the current one untouched.
        QVERIFY2(sameRect(body->graphWindow.realC0, expectedGraphFit(*body)),
                 qPrintable(text(body->graphWindow.realC0) + " vs " + text(expectedGraphFit(*body))));
        QCOMPARE(body->graphWindow.realC, graph);
        // The crystals window always follows the crystals.
        QVERIFY2(sameRect(body->crystalsWindow.realC0, expectedCrystalsFit(*body)),
                 qPrintable(text(body->crystalsWindow.realC0) + " vs " + text(expectedCrystalsFit(*body))));
        QCOMPARE(body->crystalsWindow.realC, body->crystalsWindow.realC0);
        // Focus and imaging windows move onto the new points, keeping their sizes.
        const Point focus = body->avgCrossTrail.points.last();
        const Point image = body->imagePointTrail.points.last();
        QVERIFY(sameRect(body->focusWindow.realC, QRectF(focus.x - 1.5, focus.y - 1, 3, 2)));
        QVERIFY(sameRect(body->focusWindow.realC0, QRectF(focus.x - 10, focus.y - 10, 20, 20)));
        QVERIFY(sameRect(body->imagingWindow.realC, QRectF(image.x - 0.25, image.y - 3.5, 0.5, 7)));
        QVERIFY(sameRect(body->imagingWindow.realC0, QRectF(image.x - 10, image.y - 10, 20, 20)));

        // "Scale Reset" shows the new fit in the graph window.
        body->ScaleReset->click();
        for (DispABase* w : body->plotWindows())
            QCOMPARE(w->realC, w->realC0);
        QVERIFY(sameRect(body->graphWindow.realC, expectedGraphFit(*body)));
    }

    void graphFitIncludesOrigin()
    {
        // One crystal far from the origin: no cross points, whose empty mean
        // (the origin) still counts.
        auto body = makeBody(layout(3, QStringLiteral("1")));
        typeIntoCell(*body, 0, "X", QStringLiteral("50"));
        typeIntoCell(*body, 0, "Y", QStringLiteral("40"));
        const QRectF r = body->graphWindow.realC0;
        QVERIFY(r.contains(QPointF(0, 0)));
        QVERIFY(near(r.x(), -0.1 * r.width() / 1.2, 1e-9));
        QVERIFY(sameRect(r, expectedGraphFit(*body)));
    }

    // Nothing to frame, or everything on one point or one line: the views
    // stay finite and not empty.
    void degenerateFits_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("num");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("angle");
        QTest::addColumn<QRectF>("crystals");
        QTest::newRow("no crystals") << 6 << "0" << "" << "" << QRectF(-10, -10, 20, 20);
        QTest::newRow("zero-length crystal") << 3 << "1" << "0" << "" << QRectF(-10, -10, 20, 20);
        QTest::newRow("horizontal crystal") << 3 << "1" << "" << "0" << QRectF();
        QTest::newRow("far-away crystals") << 3 << "3" << "1e308" << "" << QRectF();
        QTest::newRow("huge crystal") << 3 << "1" << "1.5e308" << "" << QRectF();
    }
    void degenerateFits()
    {
        QFETCH(int, type);
        QFETCH(QString, num);
        QFETCH(QString, length);
        QFETCH(QString, angle);
        QFETCH(QRectF, crystals);
        Layout l = layout(type, num);
        l.length = length;
        auto body = makeBody(l);
        if (!angle.isEmpty())
            typeIntoCell(*body, 0, "Deg", angle);
        body->ScaleReset->click();
        for (DispABase* w : body->plotWindows()) {
            QVERIFY2(finiteView(w->realC0), qPrintable(w->windowTitle() + text(w->realC0)));
            QVERIFY2(finiteView(w->realC), qPrintable(w->windowTitle() + text(w->realC)));
        }
        if (!crystals.isNull())
            QVERIFY2(sameRect(body->crystalsWindow.realC0, crystals), qPrintable(text(body->crystalsWindow.realC0)));
        if (num == QLatin1String("0")) {
            QVERIFY(body->crystalList.isEmpty());
            QVERIFY(body->shapes.isEmpty());
            QVERIFY(sameRect(body->graphWindow.realC0, QRectF(-10, -10, 20, 20)));
        }
        if (!angle.isEmpty()) {
            // A line: the crystals window gets as much height as width.
            const QRectF r = body->crystalsWindow.realC0;
            QVERIFY(near(r.width(), 1.2 * 4, 1e-9));
            QVERIFY(near(r.height(), r.width(), 1e-9));
            QVERIFY(r.contains(QPointF(body->crystalList.optics(0).centreX(), body->crystalList.optics(0).centreY())));
        }
    }
};

KIRONDEL_GUI_TEST_MAIN(TraceTest)
#include "tst_trace.moc"
