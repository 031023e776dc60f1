#pragma once

#include <QFileDialog>
#include <QList>
#include <QMainWindow>
#include <QString>

#include "geometry/Points.h"
#include "geometry/Polygon.h"
#include "geometry/Ray.h"
#include "plot/DispABase.h"
#include "plot/DrawText.h"
#include "scene/CrossPointTracer.h"
#include "ui_Body.h"

class ACrystal;
class ChCoord;
class QCloseEvent;
class QPainter;
class Shape;

// The main window: holds the lattice and parameter panels, the crystal list,
// the four plot windows and the ray scene, and wires them together.
class Body : public QMainWindow, public Ui_Body {
    Q_OBJECT
public:
    explicit Body(QWidget* parent = nullptr);
    ~Body() override;

    DrawText textDrawer;
    DispABase graphWindow;
    DispABase crystalsWindow;
    DispABase focusWindow;
    DispABase imagingWindow;
    QList<ACrystal*> crystals;
    int hoverIndex = -1;
    QList<Shape*> shapes;
    Points crossPoints;
    Points centrePoints;
    Points avgCrossTrail;
    Points imagePointTrail;
    Line measureLine;
    QFileDialog saveDialog;
    QFileDialog loadDialog;

    // The File and Help menus.
    class MainMenu* menu = nullptr;

    // The four plot windows in their fixed order.
    QList<DispABase*> plotWindows();

Q_SIGNALS:
    void finishing();

protected:
    void closeEvent(QCloseEvent* event) override;

private Q_SLOTS:
    void clearAvrCps();
    void newCrystal();
    void newLayout();
    void drawEverything();
    void resetScale();
    void squareG();
    void updates();
    void crystalsUpdated();
    void draw(QPainter* p);
    void drawShapes(QPainter* p, ChCoord* cc, Box bb, QList<Shape*>& shapes, bool drawExt = true);
    void drawGrid(QPainter* p, ChCoord* cc);
    void mouseMoved();
    void wheelMoved(int step);
    void save(QString fname);
    void load(QString fname);

private:
    // Cross points, centres, averages and trails; changed is the index of
    // the one crystal edited since the last trace, or -1 to trace everything.
    void traceCrossPoints(int changed = -1);
    void fitViews();
    void placeCrystalsInList();
    void showFileError(const QString& message);
    DispABase* senderWindow() const;

    CrossPointTracer tracer;
    // Counts the rebuilds of the arrangement, so that a load can tell one.
    int layoutGeneration = 0;
    // The panels as they stand in the rows of the crystal list.
    QList<ACrystal*> listed;

    friend class LayoutFile;
};
