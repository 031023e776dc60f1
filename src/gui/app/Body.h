#pragma once

#include <QFileDialog>
#include <QList>
#include <QMainWindow>
#include <QString>

#include "gui/plot/DispABase.h"
#include "model/config/LayoutState.h"
#include "model/geometry/Points.h"
#include "model/geometry/Polygon.h"
#include "model/geometry/Ray.h"
#include "model/optics/Reflections.h"
#include "model/plot/DrawText.h"
#include "model/scene/CrossPointTracer.h"
#include "model/scene/CrossPoints.h"
#include "model/scene/SceneLayers.h"

class ACrystal;
class CAlign;
class ChCoord;
class MCrystal;
class QCloseEvent;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class Shape;

// The main window: holds the lattice and parameter panels, the crystal list,
// the four plot windows and the ray scene, and wires them together.
class Body : public QMainWindow {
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
    CrossPoints crossPoints;
    Points centrePoints;
    Points avgCrossTrail;
    Points imagePointTrail;
    Line measureLine;
    QFileDialog saveDialog;
    QFileDialog loadDialog;

    // The widgets of the form.
    MCrystal* MC = nullptr;
    CAlign* CA = nullptr;
    QFrame* CLBase = nullptr;
    QGridLayout* CL = nullptr;
    QLabel* AvrCps = nullptr;
    QLabel* AvrIps = nullptr;
    QLabel* MPos = nullptr;
    QLabel* MeasLength = nullptr;
    QPushButton* ShowGraph = nullptr;
    QPushButton* ResetCPs = nullptr;
    QPushButton* SquareG = nullptr;
    QPushButton* ScaleReset = nullptr;
    QPushButton* Save = nullptr;
    QPushButton* Load = nullptr;
    QLineEdit* Comment = nullptr;

    // The File and Help menus.
    class MainMenu* menu = nullptr;

    // The four plot windows in their fixed order.
    QList<DispABase*> plotWindows();

    // The layout as the panels and crystals stand, and a layout shown in
    // them (fields, crystals and the spacing in force) without announcing
    // any change. Showing does not retrace the scene.
    LayoutState layoutState() const;
    void showLayoutState(const LayoutState& state);

    // The reflection that the lattice panel has chosen, which every crystal
    // row lists its harmonics from.
    const Reflections::Reflection& reflection() const { return reflectionInForce; }

    // Counts the rebuilds of the arrangement.
    int layoutGeneration() const { return generation; }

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
    // The crystal panels of a new arrangement: the existing panels are
    // reused, and only the difference in count is made or deleted.
    void showCrystals(const QList<CrystalRow>& rows);
    void updateReflection();
    // The window as large as its contents ask for (the whole crystal list),
    // within the screen it is on.
    void fitToContents();
    DispABase* senderWindow() const;
    // The layers a window's picture is kept in, or none.
    SceneLayers* layersOf(DispABase* w);

    CrossPointTracer tracer;
    int generation = 0;
    // The panels as they stand in the rows of the crystal list.
    QList<ACrystal*> listed;
    // The crystals' optical models, in the same order, as the tracer takes them.
    QList<CrystalOptics*> optics;
    Reflections::Reflection reflectionInForce;
    SceneLayers graphLayers;
    SceneLayers crystalsLayers;
};
