#pragma once

// Helpers of the window tests: a main window set up the way a user sets it
// up (the arrangement typed into the parameter panel), real typing into real
// fields, pointer and wheel events on a real canvas.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

#include "gui/app/Body.h"
#include "gui/app/LayoutDocument.h"
#include "gui/optics/CAlign.h"
#include "gui/optics/CrystalTable.h"
#include "gui/optics/MCrystal.h"
#include "support/TestSupport.h"

// Tests of windows and panels.
#define KIRONDEL_GUI_TEST_MAIN(TestClass)                   \
    int main(int argc, char** argv)                         \
    {                                                       \
        TestSupport::prepareEnvironment();                  \
        QApplication app(argc, argv);                       \
        TestSupport::useTestFont();                         \
        TestClass tc;                                       \
        return QTest::qExec(&tc, argc, argv);               \
    }

namespace GuiSupport {

// The object names of a crystal row's seven fields, in the order of a saved file.
extern const char* const kCrystalFields[7];

// The text currently shown by a QLineEdit, found by object name below parent.
QString fieldText(const QObject* parent, const char* objectName);
// Types text into a real line edit (replacing what it holds) and presses Return.
void typeInto(QObject* parent, const char* objectName, const QString& text);
// The radio button of a setup type.
QRadioButton* typeButton(CAlign* panel, int type);

// Everything a load or an undo can change, as the user sees it: the panels'
// fields and checks, the comment, every crystal's fields and the read-outs.
QStringList snapshot(const Body& body);

// Types the name into a file dialog's own file name field and presses Return.
void chooseInDialog(QFileDialog& dialog, const QString& name);
// Answers the next modal message box (one that runs its own event loop)
// with this button, once it is on screen; the text it showed goes to *text.
void answerNextMessageBox(QMessageBox::StandardButton button, QString* text = nullptr);

// The message boxes that are open, and closing them all.
QList<QMessageBox*> messageBoxes();
void closeMessageBoxes();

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
Layout layout(int type, const QString& num, const QString& startE = QStringLiteral("8000"),
              const QString& dE = QStringLiteral("-15"));

// A main window showing the layout. The number of crystals is typed last,
// so that the final rebuild sees every other value.
std::unique_ptr<Body> makeBody(const Layout& l);
// The crystal list's cells, addressed as a script or a user would: by the
// crystal's row and the column's field name ("X", "Y", "Deg", "Energy",
// "Length", "InBeamC", "BeamW", "Bandwidth", "Reflectivity").
// Types into the cell's own editor as a user does (its text replaced) and
// presses Return.
void typeIntoCell(Body& body, int row, const char* field, const QString& text);
// The text, background and tooltip that the cell shows.
QString cellText(const Body& body, int row, const char* field);
QColor cellBackground(const Body& body, int row, const char* field);
QString cellToolTip(Body& body, int row, const char* field);
// The crystal table, and the index of a cell in its model.
CrystalTable* crystalTable(const Body& body);
QModelIndex cellIndex(const Body& body, int row, const char* field);
// Whether the user can type into the cell (the read-outs are not inputs).
bool cellEditable(const Body& body, int row, const char* field);
// The cell's editor, open with the focus in it as a visit leaves it; none
// for a cell that takes no typing.
QLineEdit* openCell(Body& body, int row, const char* field);
// The same on a crystal table of its own.
QModelIndex cellIndex(const QAbstractItemView* table, int row, const char* field);
void typeIntoCell(QAbstractItemView* table, int row, const char* field, const QString& text);
QString cellText(const QAbstractItemView* table, int row, const char* field);
QColor cellBackground(const QAbstractItemView* table, int row, const char* field);
QString cellToolTip(const QAbstractItemView* table, int row, const char* field);
bool cellEditable(const QAbstractItemView* table, int row, const char* field);
QLineEdit* openCell(QAbstractItemView* table, int row, const char* field);
// Re-enters the number of crystals with a trailing blank more or less, so
// that the field sees a changed text of the same count: one rebuild of the
// same layout.
void rebuild(Body& body);
// |a - b| <= tol.
bool near(double a, double b, double tol);

// Fixes the size of a window's canvas and waits until it is on screen and
// has painted at that size, so that its mapper holds that pixel range.
bool showCanvas(DispABase& w, QSize size);
// A pointer move with no button held, as the window system delivers it.
void sendMove(QWidget* canvas, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A wheel turn over the canvas's middle; angleDeltaY in eighths of a degree.
void sendWheel(QWidget* canvas, int angleDeltaY);
// A left or right drag from a to b with the given modifiers held at the press.
void drag(QWidget* canvas, Qt::MouseButton button, QPoint a, QPoint b,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// What a window shows on screen, once its pending paints are done: the
// pixels the window system holds for the whole window.
QImage onScreen(QWidget& window);
// A window painted into an image exactly as its canvas paints itself.
QImage paintWindow(DispABase& w, QSize size, QImage::Format format = QImage::Format_RGB32);
// Finite corners and a positive, finite extent.
bool finiteView(const QRectF& r);
// The tooltip a widget shows when the pointer rests on it, as the window
// system asks for it (some are worked out only then).
QString toolTipOf(QWidget* widget);

}
