#pragma once

// A main window set up the way a user sets it up: the arrangement typed into
// the parameter panel, the plot windows on screen, pointer and wheel events
// on a real canvas.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QWheelEvent>

#include <cmath>
#include <memory>

#include "gui/app/Body.h"
#include "gui/optics/ACrystal.h"
#include "gui/optics/CAlign.h"
#include "model/optics/Units.h"
#include "support/TestSupport.h"

namespace SceneFixture {

// The arrangement a test starts from. Empty texts keep the panel's values.
struct Layout {
    int type = 3;
    QString num = QStringLiteral("10");
    QString startE = QStringLiteral("8000");
    QString dE = QStringLiteral("-15");
    QString dX;
    QString dY;
    QString length;
    // When positive, the lattice spacing used from the last rebuild on (the
    // window itself starts with the spacing its lattice panel shows).
    double d = 0;
};

inline Layout layout(int type, const QString& num, const QString& startE = QStringLiteral("8000"),
                     const QString& dE = QStringLiteral("-15"))
{
    Layout l;
    l.type = type;
    l.num = num;
    l.startE = startE;
    l.dE = dE;
    return l;
}

inline QRadioButton* typeButton(Body& body, int type)
{
    return body.CA->findChild<QRadioButton*>(QStringLiteral("Type%1").arg(type));
}

// A main window showing the layout. The number of crystals is typed last, so
// that the final rebuild sees every other value (and the spacing l.d).
inline std::unique_ptr<Body> makeBody(const Layout& l)
{
    auto body = std::make_unique<Body>();
    CAlign* ca = body->CA;
    TestSupport::typeInto(ca, "StartE", l.startE);
    TestSupport::typeInto(ca, "DE", l.dE);
    if (!l.dX.isEmpty())
        TestSupport::typeInto(ca, "DX", l.dX);
    if (!l.dY.isEmpty())
        TestSupport::typeInto(ca, "DY", l.dY);
    if (!l.length.isEmpty())
        TestSupport::typeInto(ca, "Length", l.length);
    if (ca->setupType() != l.type) {
        if (QRadioButton* b = typeButton(*body, l.type))
            b->click();
    }
    if (l.d > 0)
        units.setD(l.d);
    TestSupport::typeInto(ca, "Num", l.num);
    return body;
}

// Types into a field of crystal i and presses Return.
inline void editCrystal(Body& body, int i, const char* field, const QString& text)
{
    TestSupport::typeInto(body.crystals.at(i), field, text);
}

// Re-enters the number of crystals unchanged: one rebuild of the same layout.
inline void rebuild(Body& body)
{
    TestSupport::typeInto(body.CA, "Num", body.CA->Num->text());
}

inline bool near(double a, double b, double tol)
{
    return std::fabs(a - b) <= tol;
}

// Fixes the size of a window's canvas and waits until it is on screen and
// has painted at that size, so that its mapper holds that pixel range.
inline bool showCanvas(DispABase& w, QSize size)
{
    w.canvas.setFixedSize(size);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    if (!QTest::qWaitFor([&] { return w.canvas.size() == size; }))
        return false;
    w.canvas.repaint();
    return true;
}

// A pointer move with no button held, as the window system delivers it.
inline void sendMove(QWidget* canvas, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), canvas->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, modifiers);
    QApplication::sendEvent(canvas, &move);
}

// A wheel turn; angleDeltaY in eighths of a degree, 120 per notch away from the user.
inline void sendWheel(QWidget* canvas, int angleDeltaY)
{
    const QPointF at(canvas->width() / 2.0, canvas->height() / 2.0);
    QWheelEvent wheel(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, angleDeltaY), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &wheel);
}

// A left or right drag from a to b with the given modifiers held at the press.
inline void drag(QWidget* canvas, Qt::MouseButton button, QPoint a, QPoint b,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mousePress(canvas, button, modifiers, a);
    QTest::mouseMove(canvas, b);
    QTest::mouseRelease(canvas, button, modifiers, b);
}

// A window painted into an image exactly as its canvas paints itself.
inline QImage paintWindow(DispABase& w, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    w.render(&p, size);
    p.end();
    return image;
}

inline bool finiteView(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height())
           && r.width() > 0 && r.height() > 0 && std::isfinite(r.x() + r.width())
           && std::isfinite(r.y() + r.height()) && r.x() + r.width() > r.x() && r.y() + r.height() > r.y();
}

}
