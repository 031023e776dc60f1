// The pictures of the plot windows are the same whether their layers are
// kept or every paint draws the whole scene: after one edit, after repeated
// edits of one crystal, after edits that alternate between crystals and
// move on to others, with trails, a highlighted shape and a moved view, at
// 10 crystals (drawn whole), 30, 100 and 1,000, in both pixel formats the
// windows paint into.

#include <QImage>

#include "model/scene/SceneLayers.h"
#include "support/GuiSupport.h"

using GuiSupport::typeInto;

namespace {

// The four windows painted twice, with the layers and without them.
void compareWithLayersOff(Body& body, QImage::Format format, const QString& step)
{
    for (DispABase* w : body.plotWindows()) {
        const QSize size = w->canvas.size();
        SceneLayers::setEnabled(true);
        const QImage kept = GuiSupport::paintWindow(*w, size, format);
        SceneLayers::setEnabled(false);
        const QImage drawn = GuiSupport::paintWindow(*w, size, format);
        SceneLayers::setEnabled(true);
        if (kept != drawn) {
            int differ = 0;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    differ += kept.pixel(x, y) != drawn.pixel(x, y);
            QFAIL(qPrintable(QStringLiteral("%1, window \"%2\": %3 pixels differ")
                                 .arg(step, w->windowTitle())
                                 .arg(differ)));
        }
    }
}

}

class TestPaintCache : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { SceneLayers::setEnabled(true); }

    void layersPaintWhatTheWholeSceneDoes_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("format");
        for (int n : {10, 30, 100, 1000}) {
            for (QImage::Format f : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
                QTest::addRow("%d crystals, %s", n, f == QImage::Format_RGB32 ? "RGB32" : "ARGB32 premultiplied")
                    << n << int(f);
        }
    }
    void layersPaintWhatTheWholeSceneDoes()
    {
        QFETCH(int, n);
        QFETCH(int, format);
        const auto f = static_cast<QImage::Format>(format);
        auto body = GuiSupport::makeBody(GuiSupport::layout(3, QString::number(n)));
        for (DispABase* w : body->plotWindows())
            w->realC = w->realC0;
        CHECKED(compareWithLayersOff(*body, f, QStringLiteral("start")));

        const int a = n / 3, b = 2 * n / 3, c = n - 1;
        const struct {
            int crystal;
            const char* field;
            const char* text;
        } edits[] = {
            {a, "Energy", "7905"}, {a, "Energy", "7911"}, {b, "Deg", "14.5"}, {a, "X", "-3"},  {b, "Energy", "7950"},
            {c, "Length", "7"},    {0, "Y", "2.5"},       {a, "Energy", "7990"},
        };
        int step = 0;
        for (const auto& e : edits) {
            typeInto(body->crystals[e.crystal], e.field, QString::fromLatin1(e.text));
            CHECKED(compareWithLayersOff(*body, f, QStringLiteral("edit %1").arg(++step)));
        }
        // A highlighted shape, then the view moved, then a rebuild.
        body->hoverIndex = 10 * a + 8;
        CHECKED(compareWithLayersOff(*body, f, QStringLiteral("highlight")));
        body->hoverIndex = -1;
        body->graphWindow.realC.translate(body->graphWindow.realC.width() / 7, 0);
        CHECKED(compareWithLayersOff(*body, f, QStringLiteral("moved view")));
        typeInto(body->crystals[b], "Energy", QStringLiteral("7800"));
        CHECKED(compareWithLayersOff(*body, f, QStringLiteral("edit after the move")));
        typeInto(body->CA, "DE", QStringLiteral("-20"));
        typeInto(body->crystals[a], "Energy", QStringLiteral("7700"));
        CHECKED(compareWithLayersOff(*body, f, QStringLiteral("edit after a rebuild")));
    }
};

KIRONDEL_GUI_TEST_MAIN(TestPaintCache)
#include "tst_paintcache.moc"
