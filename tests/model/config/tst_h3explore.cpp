/*
 * Writes layouts out as text, replays that text onto a fresh start layout, writes the result again
 * and compares the two texts. Differences go to the debug output as line pairs and counts; no
 * comparison is asserted, so a mismatch does not fail the run. The sections go from the plain
 * start layout through hand-turned crystals and random parameters to a grid of rotations and
 * types. Since each replay begins from the start layout, whatever differs from it has to come back
 * through the text alone.
 */
#include <QRandomGenerator>
#include <QElapsedTimer>
#include "model/config/LayoutReplay.h"
#include "model/config/LayoutWriter.h"
#include "model/optics/CrystalSurface.h"
#include "model/optics/Units.h"
#include "support/LayoutSupport.h"
#include "support/TestSupport.h"

class TstExplore : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    // One generator with a fixed seed feeds the random sections in turn, so runs repeat. An added
    // or removed draw changes the layouts of every later random section.
    void run()
    {
        LayoutState s = LayoutSupport::startLayout();
        qDebug() << s.d << s.lattice.spacing << s.lattice.latticeC << s.crystals.size();
        QString t = LayoutSupport::text(s);
        LayoutState r = LayoutSupport::replayed(LayoutSupport::startLayout(), t);
        // The replay starts from the same layout that was written, so a line the replay ignored
        // would still compare equal here.
        qDebug() << (LayoutSupport::text(r) == t);
        // rotate all 80
        LayoutState a = LayoutSupport::startLayout();
        a.params.rotateAll = true; a.params.rotateAllDeg = "80"; a.params.type = 1; a.params.num = "3";
        a = LayoutSupport::built(a, a.params);
        QString t1 = LayoutSupport::text(a);
        QString t2 = LayoutSupport::text(LayoutSupport::replayed(LayoutSupport::startLayout(), t1));
        qDebug().noquote() << t1.split('\n').mid(22, 7).join('\n');
        qDebug() << (t1 == t2);
        // random angles
        QRandomGenerator rng(7);
        int bad = 0, total = 0;
        for (int k = 0; k < 50; ++k) {
            LayoutState b = LayoutSupport::startLayout();
            // Angles from -180 up to 180 are set on the surfaces directly, not through the
            // parameters, so only the crystal lines of the text can carry them.
            for (CrystalRow& row : b.crystals) {
                double ang = rng.generateDouble() * 360 - 180;
                CrystalSurface::setAngle(row.surface, ang);
                row.refreshed(b.d);
            }
            QString u1 = LayoutSupport::text(b);
            QString u2 = LayoutSupport::text(LayoutSupport::replayed(LayoutSupport::startLayout(), u1));
            QStringList l1 = u1.split('\n'), l2 = u2.split('\n');
            // The second list is indexed over the length of the first, so it must have at least as
            // many lines. The count rises before the test, so the first 11 differing lines are
            // printed.
            for (int i = 0; i < l1.size(); ++i) { if (l1[i] != l2[i]) { ++bad; if (bad < 12) qDebug().noquote() << l1[i] << "|" << l2[i]; } ++total; }
        }
        qDebug() << bad << total;
        // default layout energies drift?
        bad = 0;
        for (int k = 0; k < 200; ++k) {
            LayoutState b = LayoutSupport::startLayout();
            b.params.startE = QString::number(6000 + rng.generateDouble() * 6000, 'f', 3);
            b.params.num = "20";
            b = LayoutSupport::built(b, b.params);
            QString u1 = LayoutSupport::text(b);
            QString u2 = LayoutSupport::text(LayoutSupport::replayed(LayoutSupport::startLayout(), u1));
            QStringList l1 = u1.split('\n'), l2 = u2.split('\n');
            for (int i = 0; i < l1.size(); ++i) { if (l1[i] != l2[i]) { ++bad; if (bad < 5) qDebug().noquote() << l1[i] << "|" << l2[i]; } }
        }
        qDebug() << "plain layouts bad lines" << bad;
        {
            int nb = 0, lines = 0;
            for (int k = 0; k < 300; ++k) {
                LayoutState b = LayoutSupport::startLayout();
                // The draw is 0 or 1, giving type 5 or 7. The energy step below runs from -100 to
                // 99, zero included.
                ParamFields p = b.params; p.type = 5 + 2 * int(rng.bounded(2)); p.num = "10";
                p.startE = QString::number(6000 + rng.bounded(6000)); p.dE = QString::number(int(rng.bounded(200)) - 100);
                p.dX = QString::number(1 + rng.bounded(10)); p.dY = QString::number(1 + rng.bounded(5));
                b = LayoutSupport::built(b, p);
                QString u1 = LayoutSupport::text(b);
                QString u2 = LayoutSupport::text(LayoutSupport::replayed(LayoutSupport::startLayout(), u1));
                QStringList l1 = u1.split('\n'), l2 = u2.split('\n');
                // Here the test comes before the count, so three differences are shown, each with
                // the parameters that led to it.
                for (int i = 0; i < l1.size(); ++i) { ++lines; if (l1[i] != l2[i]) { if (nb < 3) qDebug().noquote() << p.type << p.startE << p.dE << p.dX << p.dY << l1[i] << "|" << l2[i]; ++nb; } }
            }
            qDebug() << "type 5/7 bad" << nb << lines;
        }
        for (const char* alpha : {"100", "120", "135", "150", "170", "-120", "33.3", "80"}) {
            for (int type = 1; type <= 7; ++type) {
                LayoutState b = LayoutSupport::startLayout();
                ParamFields p = b.params; p.type = type; p.rotateAll = true; p.rotateAllDeg = alpha;
                b = LayoutSupport::built(b, p);
                QString u1 = LayoutSupport::text(b);
                QString u2 = LayoutSupport::text(LayoutSupport::replayed(LayoutSupport::startLayout(), u1));
                QStringList l1 = u1.split('\n'), l2 = u2.split('\n');
                int nb = 0; QString first;
                // Keeps just the first differing pair, so each of the 56 pairings of angle and
                // type prints at most one line, and none when the texts agree.
                for (int i = 0; i < l1.size(); ++i) if (l1[i] != l2[i]) { if (!nb) first = l1[i] + " | " + l2[i]; ++nb; }
                if (nb) qDebug().noquote() << alpha << type << nb << first;
            }
        }
    }
};
KIRONDEL_MODEL_TEST_MAIN(TstExplore)
#include "tst_h3explore.moc"
