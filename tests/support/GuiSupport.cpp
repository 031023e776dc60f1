/*
 * Drives the program's windows with synthetic key, mouse, wheel and help events and reads back
 * what they show. Fields are looked up by object name and table cells by the field name in their
 * column header, at the time of each call. makeBody types a Layout into the panel of a new window,
 * with the count last, and snapshot turns a window's state into strings for comparison. The cell
 * helpers work on a table view; their Body overloads find that table first. answerNextMessageBox
 * has to be armed before the action that opens the box.
 */
#include "support/GuiSupport.h"

#include <QTimer>

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>

#include "gui/optics/CrystalTable.h"
#include "gui/optics/FieldColour.h"
#include "model/geometry/BraggLaw.h"

namespace GuiSupport {

const char* const kCrystalFields[7] = {"X", "Y", "Deg", "Energy", "Length", "InBeamC", "BeamW"};

QString fieldText(const QObject* parent, const char* objectName)
{
    auto* edit = parent->findChild<QLineEdit*>(QString::fromLatin1(objectName));
    // A marker instead of a null access: a comparison then fails with the name of the field in its
    // message.
    if (!edit)
        return QStringLiteral("<no field %1>").arg(QString::fromLatin1(objectName));
    return edit->text();
}

void typeInto(QObject* parent, const char* objectName, const QString& text)
{
    auto* edit = parent->findChild<QLineEdit*>(QString::fromLatin1(objectName));
    // A failure here marks the test as failed but returns from this helper only, so the calling
    // test may run on.
    QVERIFY2(edit, objectName);
    edit->setFocus();
    // Selecting and deleting first means that an empty text still clears the field, since
    // keyClicks sends nothing for it.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

QRadioButton* typeButton(CAlign* panel, int type)
{
    return panel->findChild<QRadioButton*>(QStringLiteral("Type%1").arg(type));
}

QStringList snapshot(const Body& body)
{
    // One "name=value" string per item, in a fixed order, so that comparing two lists points at
    // the first value that differs.
    QStringList s;
    s << "SelCrystal=" + QString::number(body.MC->SelCrystal->currentIndex());
    for (const char* f : {"LatticeC", "IndexH", "IndexK", "IndexL", "Spacing"})
        s << QString::fromLatin1(f) + "=" + fieldText(body.MC, f);
    for (int t = 1; t <= 7; ++t)
        s << QStringLiteral("Type%1=%2").arg(t).arg(typeButton(body.CA, t)->isChecked());
    s << QStringLiteral("RotateAll=%1").arg(body.CA->RotateAll->isChecked());
    for (const char* f : {"RotateAllDeg", "StartE", "DE", "Num", "DX", "DY", "Length"})
        s << QString::fromLatin1(f) + "=" + fieldText(body.CA, f);
    s << "Comment=" + body.Comment->text();
    s << QStringLiteral("crystals=%1").arg(body.crystalList.size());
    for (qsizetype i = 0; i < body.crystalList.size(); ++i) {
        // The row number keeps equal fields of different crystals apart: the length of the fourth
        // crystal reads "3 Length=" and its text.
        for (const char* f : kCrystalFields)
            s << QStringLiteral("%1 %2=").arg(i).arg(QLatin1String(f)) + cellText(body, i, f);
    }
    s << "AvrCps=" + body.AvrCps->text() << "AvrIps=" + body.AvrIps->text();
    return s;
}

void chooseInDialog(QFileDialog& dialog, const QString& name)
{
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // This is the object name inside Qt's own file dialog; a native dialog has no such child, so
    // the dialog must be a non-native one.
    auto* nameEdit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(nameEdit);
    nameEdit->setFocus();
    nameEdit->clear();
    QTest::keyClicks(nameEdit, name);
    QTest::keyClick(nameEdit, Qt::Key_Return);
}

// Returns at once. The text is written later, when the box is answered, so the string it points to
// must live until then.
void answerNextMessageBox(QMessageBox::StandardButton button, QString* text)
{
    // Polls from the box's own event loop until it shows.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, button, text] {
        for (QMessageBox* box : messageBoxes()) {
            // A box that is hidden or lacks the wanted button is passed over, and the poll goes
            // on.
            if (!box->isVisible() || !box->button(button))
                continue;
            if (text)
                *text = box->text() + QLatin1Char('\n') + box->informativeText();
            // Stopped before the click, because the click can lead to a further box with an event
            // loop of its own, which this timer would then answer too. Each call answers one box.
            poll->stop();
            // The timer is running this very lambda, so its deletion has to wait for the event
            // loop.
            poll->deleteLater();
            box->button(button)->click();
            return;
        }
    });
    poll->start();
}

QList<QMessageBox*> messageBoxes()
{
    // Hidden boxes are listed as well, as topLevelWidgets does not filter by visibility; callers
    // that need a box on screen check that themselves.
    QList<QMessageBox*> boxes;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w))
            boxes.append(box);
    }
    return boxes;
}

void closeMessageBoxes()
{
    for (QMessageBox* box : messageBoxes())
        box->close();
    // Boxes set to delete themselves on closing only post that deletion; running it here keeps
    // them out of the next messageBoxes list.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Layout layout(int type, const QString& num, const QString& startE, const QString& dE)
{
    Layout l;
    l.type = type;
    l.num = num;
    l.startE = startE;
    l.dE = dE;
    return l;
}

std::unique_ptr<Body> makeBody(const Layout& l)
{
    auto body = std::make_unique<Body>();
    CAlign* ca = body->CA;
    typeInto(ca, "StartE", l.startE);
    typeInto(ca, "DE", l.dE);
    if (!l.dX.isEmpty())
        typeInto(ca, "DX", l.dX);
    if (!l.dY.isEmpty())
        typeInto(ca, "DY", l.dY);
    if (!l.length.isEmpty())
        typeInto(ca, "Length", l.length);
    if (ca->setupType() != l.type) {
        if (QRadioButton* b = typeButton(ca, l.type))
            b->click();
    }
    // Set before the count is typed, so that the last build already uses this spacing; zero or
    // less leaves the window's own.
    if (l.d > 0)
        body->setSpacing(l.d);
    // Tells whether typing the count caused a build: 4 before and 4 after means none, so newLayout
    // is called; 5 after means it is done and is not repeated.
    const int generation = body->layoutGeneration();
    typeInto(ca, "Num", l.num);
    // A count typed as it stood rebuilds nothing; the layout is built
    // from the values above all the same.
    if (body->layoutGeneration() == generation)
        QMetaObject::invokeMethod(body.get(), "newLayout");
    return body;
}

CrystalTable* crystalTable(const Body& body)
{
    return body.findChild<CrystalTable*>(QStringLiteral("CrystalTable"));
}

QModelIndex cellIndex(const QAbstractItemView* table, int row, const char* field)
{
    const QAbstractItemModel* model = table->model();
    // Searching by the header's user data keeps tests independent of column order and of the
    // visible titles. An unknown field ends in an invalid index, which the callers below turn into
    // a marker, a default or a failure.
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal, Qt::UserRole).toString() == QLatin1String(field))
            return model->index(row, c);
    }
    return QModelIndex();
}

QLineEdit* openCell(QAbstractItemView* table, int row, const char* field)
{
    const QModelIndex cell = cellIndex(table, row, field);
    if (!cell.isValid())
        return nullptr;
    // As a click on the cell: the open editor hands its text on and
    // closes, the cell becomes the current one and opens its own.
    table->setFocus();
    table->setCurrentIndex(cell);
    table->scrollTo(cell);
    table->edit(cell);
    // Null when no editor opened, as for a read-only cell, or when the editor is not a line edit.
    auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(cell));
    if (editor)
        editor->setFocus();
    return editor;
}

void typeIntoCell(QAbstractItemView* table, int row, const char* field, const QString& text)
{
    QLineEdit* editor = openCell(table, row, field);
    QVERIFY2(editor, field);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

QString cellText(const QAbstractItemView* table, int row, const char* field)
{
    const QModelIndex cell = cellIndex(table, row, field);
    return cell.isValid() ? cell.data().toString()
                          : QStringLiteral("<no cell %1 of row %2>").arg(QLatin1String(field)).arg(row);
}

QColor cellBackground(const QAbstractItemView* table, int row, const char* field)
{
    const QVariant colour = cellIndex(table, row, field).data(Qt::BackgroundRole);
    // A cell without a colour of its own shows the table's base colour, so that is the answer; an
    // unknown field gives the same.
    return colour.isValid() ? colour.value<QColor>() : table->palette().color(QPalette::Base);
}

QString cellToolTip(const QAbstractItemView* table, int row, const char* field)
{
    return cellIndex(table, row, field).data(Qt::ToolTipRole).toString();
}

bool cellEditable(const QAbstractItemView* table, int row, const char* field)
{
    // An invalid index has no flags, so an unknown field reads as not editable.
    return cellIndex(table, row, field).flags() & Qt::ItemIsEditable;
}

QModelIndex cellIndex(const Body& body, int row, const char* field)
{
    return cellIndex(crystalTable(body), row, field);
}

QLineEdit* openCell(Body& body, int row, const char* field)
{
    return openCell(crystalTable(body), row, field);
}

void typeIntoCell(Body& body, int row, const char* field, const QString& text)
{
    typeIntoCell(crystalTable(body), row, field, text);
}

QString cellText(const Body& body, int row, const char* field)
{
    return cellText(crystalTable(body), row, field);
}

QColor cellBackground(const Body& body, int row, const char* field)
{
    return cellBackground(crystalTable(body), row, field);
}

QString cellToolTip(Body& body, int row, const char* field)
{
    return cellToolTip(crystalTable(body), row, field);
}

bool cellEditable(const Body& body, int row, const char* field)
{
    return cellEditable(crystalTable(body), row, field);
}

void rebuild(Body& body)
{
    // A field left as it was rebuilds nothing; a blank more or less is a
    // change of the text that reads as the same count.
    const QString now = body.CA->Num->text();
    // The blank is added and removed in turn, so the text does not grow: "10" becomes "10 " on the
    // first call and "10" again on the second.
    typeInto(body.CA, "Num", now.endsWith(QLatin1Char(' ')) ? now.chopped(1) : now + QLatin1Char(' '));
}

bool near(double a, double b, double tol)
{
    // The bound itself counts as near, and a NaN on either side gives false.
    return std::fabs(a - b) <= tol;
}

bool showCanvas(DispABase& w, QSize size)
{
    w.canvas.setFixedSize(size);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    // The new size may reach the canvas only while events are processed, hence the wait with its
    // timeout.
    if (!QTest::qWaitFor([&] { return w.canvas.size() == size; }))
        return false;
    // Unlike update, repaint paints before it returns, so whatever the canvas works out while
    // painting is current for the caller.
    w.canvas.repaint();
    return true;
}

void sendMove(QWidget* canvas, QPoint at, Qt::KeyboardModifiers modifiers)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), canvas->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, modifiers);
    // Delivered synchronously, so the event can live on the stack and its effects are there on
    // return.
    QApplication::sendEvent(canvas, &move);
}

void sendWheel(QWidget* canvas, int angleDeltaY)
{
    const QPointF at(canvas->width() / 2.0, canvas->height() / 2.0);
    // The pixel delta is left empty; a handler has only the angle delta to go by, where 120 is one
    // notch.
    QWheelEvent wheel(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, angleDeltaY), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &wheel);
}

void drag(QWidget* canvas, Qt::MouseButton button, QPoint a, QPoint b, Qt::KeyboardModifiers modifiers)
{
    QTest::mousePress(canvas, button, modifiers, a);
    // The move carries no modifiers; only the press and the release do.
    QTest::mouseMove(canvas, b);
    QTest::mouseRelease(canvas, button, modifiers, b);
}

QImage onScreen(QWidget& window)
{
    window.repaint();
    QCoreApplication::processEvents();
    QScreen* screen = window.screen();
    if (!screen)
        return QImage();
    // Grabs what the screen shows, unlike paintWindow, which renders without it. The fixed format
    // lets the pixels be compared with an image of the same format.
    return screen->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage paintWindow(DispABase& w, QSize size, QImage::Format format)
{
    QImage image(size, format);
    // A new QImage holds uninitialised pixels, so without the fill any spot left unpainted would
    // vary between runs.
    image.fill(Qt::black);
    QPainter p(&image);
    w.render(&p, size);
    p.end();
    return image;
}

QString toolTipOf(QWidget* widget)
{
    QToolTip::hideText();
    QHelpEvent rest(QEvent::ToolTip, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(widget, &rest);
    // A handler may make up its tip when asked, so a tip on display wins over the widget's
    // property.
    return QToolTip::isVisible() ? QToolTip::text() : widget->toolTip();
}

bool finiteView(const QRectF& r)
{
    // Finite parts are not enough. With x and width both 1e308 the right edge overflows to
    // infinity, and with x 1e17 and width 1 the sum rounds back to x, leaving a view of no extent;
    // the sums catch both.
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height())
           && r.width() > 0 && r.height() > 0 && std::isfinite(r.x() + r.width())
           && std::isfinite(r.y() + r.height()) && r.x() + r.width() > r.x() && r.y() + r.height() > r.y();
}

}
