#pragma once

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QTimer>

#include "gui/plot/DispABase.h"
#include "model/config/LayoutState.h"
#include "model/design/Change.h"
#include "model/history/HistoryTarget.h"
#include "model/geometry/Points.h"
#include "model/geometry/Polygon.h"
#include "model/geometry/Ray.h"
#include "model/optics/CrystalList.h"
#include "model/optics/Reflections.h"
#include "model/physics/RowDelivery.h"
#include "model/plot/DrawText.h"
#include "model/scene/CoverageScene.h"
#include "model/scene/CrystalFrames.h"
#include "model/scene/CrossPointTracer.h"
#include "model/scene/CrossPoints.h"
#include "model/scene/SceneLayers.h"

class CAlign;
class LayoutDocument;
class LayoutHistory;
class ChCoord;
class MCrystal;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QShowEvent;
class QResizeEvent;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class Shape;

// The main window: holds the lattice and parameter panels, the crystal list,
// the four plot windows and the ray scene, and wires them together.
class Body : public QMainWindow, private HistoryTarget {
    Q_OBJECT
public:
    explicit Body(QWidget* parent = nullptr);
    ~Body() override;

    DrawText textDrawer;
    DispABase graphWindow;
    DispABase crystalsWindow;
    DispABase focusWindow;
    DispABase imagingWindow;
    // The energies that the crystals reflect: each one's Darwin band.
    DispABase coverageWindow;
    // The crystals of the layout, which the crystal table shows.
    CrystalList crystalList;
    int hoverIndex = -1;
    QList<Shape*> shapes;
    CrossPoints crossPoints;
    Points centrePoints;
    Points avgCrossTrail;
    Points imagePointTrail;
    Line measureLine;

    // The widgets of the form.
    MCrystal* MC = nullptr;
    CAlign* CA = nullptr;
    class CrystalTable* table = nullptr;
    class CrystalTableModel* tableModel = nullptr;
    QLabel* AvrCps = nullptr;
    QLabel* AvrIps = nullptr;
    QLabel* MPos = nullptr;
    QLabel* MeasLength = nullptr;
    QLabel* Coverage = nullptr;
    // How many crystals have no Bragg angle, empty when every one has one.
    QLabel* NoBraggAngle = nullptr;
    QPushButton* ShowGraph = nullptr;
    QPushButton* ResetCPs = nullptr;
    QPushButton* SquareG = nullptr;
    QPushButton* ScaleReset = nullptr;
    QPushButton* Save = nullptr;
    QPushButton* Load = nullptr;
    QLineEdit* Comment = nullptr;

    // The File, Edit and Help menus.
    class MainMenu* menu = nullptr;
    // The undo history of the design.
    LayoutHistory* history = nullptr;
    // The current file, the title and the question before closing.
    LayoutDocument* document = nullptr;

    // The five plot windows in their fixed order: graph, crystals, focus,
    // imaging point, energy coverage.
    QList<DispABase*> plotWindows();

    // The layout as the panels and crystals stand, and a layout shown in
    // them (fields, crystals and the spacing in force) without announcing
    // any change. Showing does not retrace the scene.
    LayoutState layoutState() const;
    void showLayoutState(const LayoutState& state);

    // The reflection that the lattice panel has chosen, which every crystal
    // row lists its harmonics from.
    const Reflections::Reflection& reflection() const { return reflectionInForce; }
    // What the coverage window shows.
    const CoverageScene& coverage() const { return coverageScene; }

    // The lattice spacing in force, for the program and the crystals: the
    // number the lattice panel's Spacing field shows, or a layout's.
    void setSpacing(double d);
    double spacing() const { return crystalList.spacing(); }

    // Counts the rebuilds of the arrangement.
    int layoutGeneration() const { return generation; }

Q_SIGNALS:
    void finishing();

public Q_SLOTS:
    // Writes the layout to a file, which becomes the current file.
    bool save(QString fname);
    // Reads a layout file and shows it, as one step that undo takes back.
    bool load(QString fname);
    // Shows every plot window where it was: raised, and no longer minimised.
    void showPlotWindows();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // A size the window is given from outside (the user's) is kept from
    // then on: the window no longer fits itself to its contents.
    void resizeEvent(QResizeEvent* event) override;
    // A layout file dropped on the window is loaded.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private Q_SLOTS:
    void clearAvrCps();
    // The lattice changed: a new spacing and reflection, the crystals anew.
    void newCrystal(const LatticeFields& lattice);
    // The polarisation, mosaic spread or thickness changed (`what` names
    // the step).
    void newCurveSettings(const Physics::CurveSettings& settings, const QString& what);
    // The crystals anew from the parameters the panel shows.
    void newLayout();
    // The parameters changed: the crystals anew from them.
    void newParams(const ParamFields& params);
    void drawEverything();
    // A crystal of the table was edited.
    void crystalEdited(int row);
    // Edit > Copy: the selected rows of the crystal table.
    void copyCrystals();
    void resetScale();
    void squareG();
    void updates();
    void drawShapes(QPainter* p, ChCoord* cc, Box bb, QList<Shape*>& shapes, bool drawExt = true);
    void drawGrid(QPainter* p, ChCoord* cc);
    void commentEdited();
    void tileWhenFramed();
    // Save: to the current file, or to a name asked for when there is none.
    void saveLayout();
    // A name chosen in the save dialog.
    void saveAsChosen(const QString& name);

private:
    // The pieces of the construction, in their order.
    void takeForm();
    void openPlotWindows();
    void buildFirstLayout();
    void connectControls();
    void placeWindows();
    // Rebuilds the crystals from the parameters panel; the numbers placed.
    ArrangementParams buildLayout(ParamFields fields);

    // The scene anew after a change: of one crystal (edited since the last
    // trace, or restored), or of the whole row. A change of the design adds
    // a point to each trail; an undo or redo shows the trails as they were
    // and adds none.
    void redraw(Change change, bool addTrailPoint);
    // Cross points, centres, averages and, when asked, a trail point each.
    void traceCrossPoints(Change change, bool addTrailPoint);
    // The energy coverage read-out and the coverage window's default view.
    void updateCoverage(Change change);
    // The count of crystals without a Bragg angle in its read-out.
    void showNoBraggAngle();
    // The energies of the first and last crystals that have a Bragg angle,
    // as the trail points are labelled.
    QString trailLabel() const;
    // The bars of the crystals' bands, and of the first one's harmonics.
    // The picture of the coverage window.
    void drawCoverage(QPainter* p, ChCoord* cc);
    // The views' default rectangles after a change.
    void fitViews(Change change);
    // A new set of rows in the crystal table.
    void showRows(const QList<CrystalRow>& rows);
    // The reflection and curve settings of the lattice panel's fields.
    void updateReflection(const LatticeFields& lattice);
    // The Tab order: the panels, the crystal table, the buttons.
    void chainTabOrder();
    // The window as large as its contents ask for (the whole crystal list),
    // within the screen it is on.
    void fitToContents();
    // Plot window w paints, or the pointer moved or the wheel turned over it.
    void draw(DispABase* w, QPainter* p);
    void mouseMoved(DispABase* w);
    void wheelMoved(DispABase* w, int step);
    // The read-outs of the trails' last points, and of the point under the
    // pointer in window w: set when they change, not when a window paints.
    void showTrailReadouts();
    void showPointer(const DispABase* w);
    // The plot windows as the window places take them.
    QList<QWidget*> plotWidgets();
    // The layers a window's picture is kept in, or none.
    SceneLayers* layersOf(DispABase* w);

    // What the history reads and restores.
    LayoutState currentLayout(bool fieldsOnly) const override;
    CrystalRow currentRow(qsizetype i) const override;
    Points& focusTrail() override { return avgCrossTrail; }
    Points& imageTrail() override { return imagePointTrail; }
    void restoreLayout(const LayoutState& state) override;
    void restoreRow(qsizetype i, const CrystalRow& row) override;
    void restoreTrails() override;

    // Ctrl+Z and Ctrl+Y in the fields: the design's undo and redo.
    class FieldUndoKeys* undoKeys = nullptr;
    CrossPointTracer tracer;
    int generation = 0;
    // The windows came back where they were left; else they are tiled
    // again once the window manager has framed them.
    bool placesRestored = false;
    bool shownBefore = false;
    // Whether the user has given the window its size, and the size the
    // window last gave itself (fitted or placed), which is none of the
    // user's. resizingSelf holds while the window sizes itself.
    bool sizedByUser = false;
    bool resizingSelf = false;
    QSize ownSize;
    QTimer framesWait;
    // What the row delivers, kept up to date crystal by crystal.
    Physics::RowDelivery rowDelivery;
    int framesWaited = 0;
    Reflections::Reflection reflectionInForce;
    // What the coverage window shows, and whether the pointer is over it.
    CoverageScene coverageScene;
    bool coveragePointerInside = false;
    CrystalFrames frames;
    SceneLayers graphLayers;
    SceneLayers crystalsLayers;
};
