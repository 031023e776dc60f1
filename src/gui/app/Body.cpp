#include "gui/app/Body.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QWindow>
#include <QMimeData>
#include <QDir>
#include <QFileInfo>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <cmath>

#include "gui/app/FieldUndoKeys.h"
#include "gui/app/LayoutDocument.h"
#include "gui/app/MainMenu.h"
#include "gui/app/RecentFiles.h"
#include "gui/app/WindowPlaces.h"
#include "gui/app/MessageBox.h"
#include "model/arrangement/Arrangement.h"
#include "model/geometry/Shape.h"
#include "model/history/LayoutHistory.h"
#include "gui/optics/ChildSignals.h"
#include "gui/optics/CommittedField.h"
#include "gui/optics/CrystalCellDelegate.h"
#include "gui/optics/CrystalTable.h"
#include "gui/optics/CrystalTableModel.h"
#include "gui/optics/CAlign.h"
#include "gui/optics/MCrystal.h"
#include "model/geometry/BraggLaw.h"
#include "model/plot/ChCoord.h"
#include "model/plot/Grid.h"
#include "model/physics/EnergyCoverage.h"
#include "model/physics/PhysicsText.h"
#include "model/scene/CoveragePlot.h"
#include "model/scene/Hover.h"
#include "model/scene/ScenePainter.h"
#include "model/scene/SceneText.h"
#include "model/scene/ViewFit.h"
#include "model/scene/ViewNavigation.h"
#include "ui_Body.h"

namespace {
void setTextIfChanged(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

void styleTrail(Points& trail, const QColor& colour)
{
    trail.connect = true;
    trail.connectExt = false;
    trail.useOwnPen = true;
    trail.showLabels = true;
    QPen pen(QBrush(colour), 1);
    pen.setDashPattern({4, 3, 2, 3});
    trail.pen.pen = pen;
}
}

Body::Body(QWidget* parent) : QMainWindow(parent)
{
    registerBoxMetaType();
    takeForm();
    // What the window owns, before anything is connected: the history of
    // the design, the menus and the document.
    history = new LayoutHistory(*this, this);
    menu = new MainMenu(this);
    document = new LayoutDocument(this, &history->stack, menu->recent);
    undoKeys = new FieldUndoKeys(menu->undoAction, menu->redoAction, this);
    for (QLineEdit* f : findChildren<QLineEdit*>())
        undoKeys->watch(f);
    connect(table->cellDelegate(), &CrystalCellDelegate::editorOpened, undoKeys, &FieldUndoKeys::watch);
    openPlotWindows();
    styleTrail(avgCrossTrail, QColor(200, 0, 200));
    styleTrail(imagePointTrail, QColor(0, 160, 200));
    buildFirstLayout();
    setTextIfChanged(MeasLength, SceneText::measureReadout(measureLine));
    connectControls();
    setAcceptDrops(true);
    // The whole window is built: it fits its contents, menus included.
    fitToContents();
    placeWindows();
}

void Body::takeForm()
{
    Ui_Body form;
    form.setupUi(this);
    MC = form.MC;
    CA = form.CA;
    table = form.crystalTable;
    // The name by which scripts and tests find the crystal list.
    table->setObjectName(QStringLiteral("CrystalTable"));
    tableModel = new CrystalTableModel(crystalList, this);
    table->setModel(tableModel);
    AvrCps = form.AvrCps;
    AvrIps = form.AvrIps;
    MPos = form.MPos;
    MeasLength = form.MeasLength;
    Coverage = form.Coverage;
    NoBraggAngle = form.NoBraggAngle;
    ShowGraph = form.ShowGraph;
    ResetCPs = form.ResetCPs;
    SquareG = form.SquareG;
    ScaleReset = form.ScaleReset;
    Save = form.Save;
    Load = form.Load;
    Comment = form.Comment;
    Comment->setMaxLength(LayoutState::kCommentMaxLength);
    const struct {
        QPushButton* button;
        const char* tip;
    } buttonTips[] = {
        {ShowGraph, QT_TR_NOOP("Shows the five plot windows in front, none minimised.")},
        {ResetCPs, QT_TR_NOOP("Starts the trails of the focus and of the imaging point anew from where they are.")},
        {SquareG, QT_TR_NOOP("Gives every plot window the same scale across and up.")},
        {ScaleReset, QT_TR_NOOP("Shows every plot window's own view of the whole scene again.")},
        {Save, QT_TR_NOOP("Saves the layout to its file, or asks for one (Ctrl+S).")},
        {Load, QT_TR_NOOP("Loads a layout file (Ctrl+O).")},
    };
    for (const auto& b : buttonTips)
        b.button->setToolTip(tr(b.tip));
    chainTabOrder();
}

void Body::openPlotWindows()
{
    // The name the plots' export gives its picture.
    graphWindow.setWindowTitle(tr("Graph"));
    graphWindow.show();
    const struct {
        DispABase* window;
        const char* title;
        int width, height;
    } windows[] = {
        {&crystalsWindow, QT_TR_NOOP("Crystals"), 600, 400},
        {&focusWindow, QT_TR_NOOP("Focus Point"), 400, 400},
        {&imagingWindow, QT_TR_NOOP("Imaging Point"), 400, 400},
        {&coverageWindow, QT_TR_NOOP("Energy Coverage"), 600, 400},
    };
    for (const auto& w : windows) {
        w.window->setWindowTitle(tr(w.title));
        w.window->resize(w.width, w.height);
        w.window->show();
    }
}

void Body::buildFirstLayout()
{
    // The first layout is converted with the spacing that the lattice panel
    // shows, not with a spacing that no field shows. The history starts
    // from it, with no step.
    crystalList.setReflection(&reflectionInForce);
    const LatticeFields lattice = MC->fields();
    setSpacing(lattice.spacingValue());
    updateReflection(lattice);
    history->startFrom(buildLayout(CA->fields()));
    for (DispABase* w : plotWindows())
        w->realC = w->realC0;
    updates();
}

void Body::connectControls()
{
    connect(ShowGraph, &QPushButton::clicked, this, &Body::showPlotWindows);
    connect(ScaleReset, &QPushButton::clicked, this, &Body::resetScale);
    connect(SquareG, &QPushButton::clicked, this, &Body::squareG);
    connect(ResetCPs, &QPushButton::clicked, this, &Body::clearAvrCps);
    connect(MC, &MCrystal::newValue, this, &Body::newCrystal);
    connect(MC, &MCrystal::curvesChanged, this, &Body::newCurveSettings);
    connect(CA, &CAlign::newValue, this, &Body::newParams);
    connect(tableModel, &CrystalTableModel::crystalEdited, this, &Body::crystalEdited);
    connect(menu->copyAction, &QAction::triggered, this, &Body::copyCrystals);
    coverageWindow.canvas.installEventFilter(this);
    for (DispABase* w : plotWindows()) {
        // Each plot window's paints, pointer moves and wheel turns come
        // with the window they belong to.
        connect(w, &DispABase::drawImage, this, [this, w](QPainter* p) { draw(w, p); });
        connect(w, &DispABase::wheelMoved, this, [this, w](int step) { wheelMoved(w, step); });
        connect(w, &DispABase::mouseMoved, this, [this, w] { mouseMoved(w); });
    }
    connect(Comment, &QLineEdit::editingFinished, this, &Body::commentEdited);

    // The files: Load and Save, their menu entries and dialogs, the recent files.
    QFileDialog* loadDialog = &document->loadDialog;
    connect(Load, &QPushButton::clicked, loadDialog, &QFileDialog::show);
    connect(menu->loadAction, &QAction::triggered, loadDialog, &QFileDialog::show);
    connect(loadDialog, &QFileDialog::fileSelected, this, &Body::load);
    connect(menu->recent, &RecentFiles::chosen, this, &Body::load);
    connect(Save, &QPushButton::clicked, this, &Body::saveLayout);
    connect(menu->saveAction, &QAction::triggered, this, &Body::saveLayout);
    connect(menu->saveAsAction, &QAction::triggered, document, &LayoutDocument::saveAs);
    connect(&document->saveDialog, &QFileDialog::fileSelected, this, &Body::saveAsChosen);
}

void Body::placeWindows()
{
    // Every window where it was left, or tiled on the first start.
    const QList<QWidget*> plots = plotWidgets();
    {
        const QScopedValueRollback<bool> own(resizingSelf, true);
        placesRestored = WindowPlaces::restore(this, plots);
        if (!placesRestored)
            WindowPlaces::tile(this, plots);
    }
    ownSize = size();
    sizedByUser = placesRestored && WindowPlaces::mainSizedByUser();
    framesWait.setInterval(50);
    connect(&framesWait, &QTimer::timeout, this, &Body::tileWhenFramed);
    // Restored windows are only brought in front of the main window once
    // it is framed; the first start waits for its show (showEvent).
    if (placesRestored)
        framesWait.start();
}

void Body::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The first start tiles the windows once more when the window manager
    // has framed them, now that their frames are known.
    if (!placesRestored && !shownBefore)
        framesWait.start();
    shownBefore = true;
}

void Body::tileWhenFramed()
{
    const QWindow* w = windowHandle();
    const bool framed = w && !w->frameMargins().isNull();
    if (!framed && ++framesWaited < 40)
        return;
    framesWait.stop();
    const QList<QWidget*> plots = plotWidgets();
    if (!placesRestored) {
        const QScopedValueRollback<bool> own(resizingSelf, true);
        WindowPlaces::tile(this, plots);
        ownSize = size();
    }
    // The plot windows were shown before the main window, which the window
    // manager stacks over them: where they overlap it, they come in front.
    for (QWidget* plot : plots) {
        if (plot->isVisible())
            plot->raise();
    }
}

Body::~Body()
{
    // The table's model goes before the crystals it shows: the view is
    // cut off from it (an editor that loses the focus while the window
    // goes still hands its text on). The scene only points into the
    // crystals.
    table->setModel(nullptr);
    shapes.clear();
    // Neither the widgets of the form nor the plot windows reach the window
    // while it goes.
    ChildSignals::cutOff(this);
    for (DispABase* w : plotWindows())
        QObject::disconnect(w, nullptr, this, nullptr);
}

QList<DispABase*> Body::plotWindows()
{
    return {&graphWindow, &crystalsWindow, &focusWindow, &imagingWindow, &coverageWindow};
}

QList<QWidget*> Body::plotWidgets()
{
    QList<QWidget*> plots;
    for (DispABase* w : plotWindows())
        plots.append(w);
    return plots;
}

void Body::closeEvent(QCloseEvent* event)
{
    if (!document->mayClose(layoutState())) {
        event->ignore();
        return;
    }
    const QList<QWidget*> plots = plotWidgets();
    WindowPlaces::save(this, plots, sizedByUser);
    Q_EMIT finishing();
}

void Body::showPlotWindows()
{
    for (DispABase* w : plotWindows()) {
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->show();
        w->raise();
    }
}

namespace {
// The one local file of a drag, or none.
QString droppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return QString();
    const QUrl url = data->urls().first();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}
}

void Body::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void Body::dropEvent(QDropEvent* event)
{
    const QString file = droppedFile(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    load(file);
}

void Body::commentEdited()
{
    history->fieldsEdited(tr("Edit Comment"));
    CommittedField::settle(Comment);
}

void Body::newCrystal(const LatticeFields& lattice)
{
    setSpacing(lattice.spacingValue());
    updateReflection(lattice);
    newLayout();
}

void Body::setSpacing(double d)
{
    // Every energy-angle conversion of the crystals converts with it.
    crystalList.setSpacing(d);
}

void Body::updateReflection(const LatticeFields& lattice)
{
    reflectionInForce = lattice.reflection();
    crystalList.setCurveSettings(lattice.curveSettings());
}

void Body::newCurveSettings(const Physics::CurveSettings& settings, const QString& what)
{
    // The crystals stay where they are; what they reflect changes.
    crystalList.setCurveSettings(settings);
    tableModel->refigure();
    updateCoverage(Change::ofSettings());
    // The bands change as a whole: the coverage window shows them anew.
    fitViews(Change::ofSettings());
    updates();
    history->fieldsEdited(what);
}

void Body::updates()
{
    for (DispABase* w : plotWindows())
        w->update();
}


// ---- The layout -----------------------------------------------------------

void Body::newLayout()
{
    newParams(CA->fields());
}

void Body::newParams(const ParamFields& params)
{
    history->layoutRebuilt(buildLayout(params));
}

ArrangementParams Body::buildLayout(ParamFields fields)
{
    shapes.clear();
    ++generation;

    // The count as typed: building caps it.
    const QString typedCount = fields.num;
    const ArrangementParams p = fields.built(crystalList.spacing());
    const QList<CrystalRow> rows = Arrangement::rows(p);
    // A count out of range shows the number that is actually built (a
    // text that is no number stays, marked as read as 0).
    const int asked = ParamFields::count(typedCount);
    const bool outOfRange = asked < 1 || asked > Arrangement::kMaxCrystals;
    if (outOfRange && ParamFields::readsAsCount(typedCount))
        CA->showCrystalCount(static_cast<int>(rows.size()));
    showRows(rows);
    redraw(Change::ofRows(), true);
    return p;
}

void Body::showRows(const QList<CrystalRow>& rows)
{
    // The scene and the last trace point into the crystals, which all change.
    shapes.clear();
    tracer.invalidate();
    tableModel->setRows(rows);
}

void Body::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The layout's own growth to the window's least size, once the styles
    // are in force, is none of the user's either.
    const QSize own = ownSize.expandedTo(minimumSize());
    if (!resizingSelf && isVisible() && event->size() != ownSize && event->size() != own)
        sizedByUser = true;
}

void Body::fitToContents()
{
    // A window the user has sized keeps its size: the list scrolls in it.
    if (sizedByUser)
        return;
    // The size hint follows the new list only once the layouts from the list
    // up to the window have been redone (each one, redone, tells the next
    // one up).
    for (QWidget* w = table; w; w = w->parentWidget()) {
        if (QLayout* l = w->layout())
            l->activate();
    }
    // The whole list where the screen has room for it; the list scrolls
    // where it has not.
    QSize wanted = sizeHint().expandedTo(minimumSizeHint());
    if (const QScreen* s = screen()) {
        const QRect room = s->availableGeometry();
        const QSize frame = isVisible() ? (frameGeometry().size() - size()).expandedTo(QSize(0, 0)) : QSize(0, 0);
        wanted = wanted.boundedTo(room.size() - frame).expandedTo(minimumSizeHint());
    }
    if (size() != wanted) {
        const QScopedValueRollback<bool> own(resizingSelf, true);
        resize(wanted);
    }
    ownSize = size();
}

LayoutState Body::layoutState() const
{
    LayoutState s;
    s.lattice = MC->fields();
    s.params = CA->fields();
    s.crystals = crystalList.rows();
    s.comment = Comment->text();
    s.d = crystalList.spacing();
    return s;
}

void Body::showLayoutState(const LayoutState& s)
{
    MC->showFields(s.lattice);
    CA->showFields(s.params);
    setSpacing(s.d);
    updateReflection(s.lattice);
    showRows(s.crystals);
    if (Comment->text() != s.comment)
        Comment->setText(s.comment);
}

LayoutState Body::currentLayout(bool fieldsOnly) const
{
    if (!fieldsOnly)
        return layoutState();
    LayoutState s;
    s.lattice = MC->fields();
    s.params = CA->fields();
    s.comment = Comment->text();
    s.d = crystalList.spacing();
    return s;
}

CrystalRow Body::currentRow(qsizetype i) const
{
    return crystalList.row(i);
}

void Body::restoreLayout(const LayoutState& state)
{
    showLayoutState(state);
    ++generation;
    redraw(Change::ofRows(), false);
}

void Body::restoreRow(qsizetype i, const CrystalRow& row)
{
    if (i < 0 || i >= crystalList.size())
        return;
    tableModel->setRow(static_cast<int>(i), row);
    redraw(Change::ofCrystal(i), false);
}

void Body::restoreTrails()
{
    showTrailReadouts();
    updates();
}

// ---- The scene ------------------------------------------------------------

void Body::chainTabOrder()
{
    // Tab follows the screen: the panels, the crystal table, then the
    // buttons and the comment.
    const QList<QWidget*> order = MC->tabOrder() + CA->tabOrder() + QList<QWidget*>{table}
        + QList<QWidget*>{ShowGraph, ResetCPs, SquareG, ScaleReset, Save, Load, Comment};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void Body::drawEverything()
{
    redraw(Change::ofRows(), true);
}

void Body::crystalEdited(int row)
{
    redraw(Change::ofCrystal(row), true);
    history->crystalEdited(row);
}

void Body::copyCrystals()
{
    table->copy();
}

void Body::redraw(Change change, bool addTrailPoint)
{
    // An edit of one crystal changes only that crystal's crossings; its
    // number, colours and row, and the scene list, stay as they are.
    if (!change.isCrystal()) {
        shapes = crystalList.drawingList();
        graphLayers.sceneChanged();
        crystalsLayers.sceneChanged();
    } else {
        graphLayers.crystalChanged(change.crystalOrAll());
        crystalsLayers.crystalChanged(change.crystalOrAll());
    }
    traceCrossPoints(change, addTrailPoint);
    showTrailReadouts();
    updateCoverage(change);
    showNoBraggAngle();
    fitViews(change);
    updates();
    if (!change.isCrystal())
        fitToContents();
}

void Body::traceCrossPoints(Change change, bool addTrailPoint)
{
    const QList<CrystalOptics*>& optics = crystalList.opticsList();
    if (change.isCrystal())
        tracer.traceOne(change.crystalOrAll(), optics, crossPoints, centrePoints);
    else
        tracer.traceAll(optics, crossPoints, centrePoints);

    if (crossPoints.isEmpty() || !addTrailPoint)
        return;
    Point avgCross = crossPoints.centre();
    const Point avgCentre = centrePoints.centre();
    Point imagePoint(2 * avgCross.x - avgCentre.x, 2 * avgCross.y - avgCentre.y);
    avgCross = Point(avgCross.x, avgCross.y);
    QString label = trailLabel();
    // Points in a row share one label string while it stays the same.
    if (!avgCrossTrail.points.isEmpty() && avgCrossTrail.points.last().label == label)
        label = avgCrossTrail.points.last().label;
    avgCross.label = label;
    imagePoint.label = label;
    avgCrossTrail.add(avgCross);
    imagePointTrail.add(imagePoint);
}

QString Body::trailLabel() const
{
    // A crystal without a Bragg angle reflects no energy to name.
    qsizetype first = 0;
    qsizetype last = crystalList.size() - 1;
    while (first <= last && !crystalList.row(first).hasBraggAngle())
        ++first;
    while (last > first && !crystalList.row(last).hasBraggAngle())
        --last;
    if (first > last)
        return QStringLiteral("–[eV]");
    return QStringLiteral("%1-%2[eV]")
        .arg(crystalList.row(first).text(CrystalRow::Energy).toDouble())
        .arg(crystalList.row(last).text(CrystalRow::Energy).toDouble());
}

void Body::showNoBraggAngle()
{
    const qsizetype n = crystalList.withoutBraggAngle();
    setTextIfChanged(NoBraggAngle, n == 0 ? QString() : tr("Crystals with no Bragg angle: %1").arg(n));
}

void Body::fitViews(Change change)
{
    // The graph window frames the representative point of every shape of
    // the scene: of each crystal's half-lines their origins (front end,
    // centre, rear end), of its surface the midpoint; and the mean crossing.
    // The crystals window frames the crystals' ends alone.
    const auto n = static_cast<size_t>(crystalList.size());
    if (!change.isCrystal() || frames.size() != n) {
        frames.resize(n);
        for (size_t i = 0; i < n; ++i)
            frames.set(i, crystalList.row(static_cast<qsizetype>(i)).surface);
    } else {
        frames.set(static_cast<size_t>(change.crystal()), crystalList.row(change.crystal()).surface);
    }
    graphWindow.realC0 = frames.graph(crossPoints.centre());
    crystalsWindow.realC0 = crystalsWindow.realC = frames.crystals();

    const auto lastOf = [](const Points& trail) { return trail.points.isEmpty() ? Point(0, 0) : trail.points.last(); };
    const Point focus = lastOf(avgCrossTrail);
    focusWindow.realC = ViewFit::centredOn(focusWindow.realC, focus);
    focusWindow.realC0 = ViewFit::centredOn(focusWindow.realC0, focus);
    // The coverage window frames every crystal's band, and shows them all
    // anew when the row of crystals changes as a whole (an edit of one
    // leaves the view where the user took it).
    coverageWindow.realC0 = coverageScene.fitted();
    if (!change.isCrystal())
        coverageWindow.realC = coverageWindow.realC0;

    const Point image = lastOf(imagePointTrail);
    imagingWindow.realC = ViewFit::centredOn(imagingWindow.realC, image);
    imagingWindow.realC0 = ViewFit::centredOn(imagingWindow.realC0, image);
}

void Body::clearAvrCps()
{
    const QList<Point> oldFocus = avgCrossTrail.points;
    const QList<Point> oldImage = imagePointTrail.points;
    avgCrossTrail.clear();
    imagePointTrail.clear();
    if (!crossPoints.isEmpty()) {
        const Point m = crossPoints.centre();
        const Point avgCentre = centrePoints.centre();
        avgCrossTrail.add(Point(m.x, m.y));
        // The imaging point is the mean crystal centre mirrored through the
        // focus, here as after every recomputation.
        imagePointTrail.add(Point(2 * m.x - avgCentre.x, 2 * m.y - avgCentre.y));
    }
    showTrailReadouts();
    updates();
    history->trailsCleared(oldFocus, oldImage);
}

// ---- Painting and the pointer --------------------------------------------

void Body::draw(DispABase* w, QPainter* p)
{
    ChCoord* cc = &w->canvas.coord;
    const QRectF r = w->realC;
    cc->setRealRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
    Box bb(cc->realX0, cc->realX1, cc->realY0, cc->realY1);
    const SceneContent scene{&shapes,        hoverIndex,       &crossPoints, &centrePoints,
                             &avgCrossTrail, &imagePointTrail, &measureLine, &textDrawer};
    if (w == &coverageWindow) {
        drawCoverage(p, cc);
    } else if (SceneLayers* layers = layersOf(w)) {
        layers->paint(p, cc, bb, scene, w->canvas.background);
    } else {
        ScenePainter::draw(p, cc, bb, scene);
    }
}

void Body::showTrailReadouts()
{
    setTextIfChanged(AvrCps, SceneText::trailReadout(avgCrossTrail));
    setTextIfChanged(AvrIps, SceneText::trailReadout(imagePointTrail));
}

void Body::showPointer(const DispABase* w)
{
    const ChCoord& cc = w->canvas.coord;
    const QPoint pos = w->canvas.mouse.pos;
    setTextIfChanged(MPos, SceneText::pointReadout(cc.toRealX(pos.x()), cc.toRealY(pos.y())));
}

void Body::drawShapes(QPainter* p, ChCoord* cc, Box bb, QList<Shape*>& list, bool drawExt)
{
    ScenePainter::drawShapes(p, cc, bb, list, hoverIndex, drawExt);
}

void Body::drawGrid(QPainter* p, ChCoord* cc)
{
    ScenePainter::drawGrid(p, cc, textDrawer);
}

void Body::updateCoverage(Change change)
{
    const auto n = static_cast<size_t>(crystalList.size());
    coverageScene.update(crystalList, change.crystalOrAll());
    // What the row delivers: the FWHM bands of the curves, and the envelope
    // of the curves over their span.
    if (!change.isCrystal() || rowDelivery.size() != n) {
        std::vector<std::optional<Physics::CrystalCurve>> curves;
        curves.reserve(n);
        for (qsizetype i = 0; i < crystalList.size(); ++i)
            curves.push_back(crystalList.curve(i));
        rowDelivery.setAll(curves);
    } else {
        rowDelivery.replace(static_cast<size_t>(change.crystal()), crystalList.curve(change.crystal()));
    }
    setTextIfChanged(Coverage, PhysicsText::coverageText(rowDelivery.delivery()));
}

void Body::drawCoverage(QPainter* p, ChCoord* cc)
{
    // No measure here: a length in electronvolts by reflectivity means nothing.
    ScenePainter::drawGridLines(p, cc);
    std::optional<double> pointer;
    if (coveragePointerInside)
        pointer = cc->toRealX(coverageWindow.canvas.mouse.pos.x());
    coverageScene.draw(p, cc, textDrawer, pointer);
}

bool Body::eventFilter(QObject* watched, QEvent* event)
{
    // The pointer left the coverage window: its read-out goes.
    if (watched == &coverageWindow.canvas && event->type() == QEvent::Leave && coveragePointerInside) {
        coveragePointerInside = false;
        coverageWindow.update();
    }
    return QMainWindow::eventFilter(watched, event);
}

SceneLayers* Body::layersOf(DispABase* w)
{
    // The views that keep their view across edits: the graph window's
    // and, while the edited crystal stays inside the others, the crystals'.
    if (w == &graphWindow)
        return &graphLayers;
    if (w == &crystalsWindow)
        return &crystalsLayers;
    return nullptr;
}

void Body::mouseMoved(DispABase* w)
{
    ChCoord& cc = w->canvas.coord;
    const MouseC& mouse = w->canvas.mouse;
    QRectF r = w->realC;
    cc.setRealRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
    const Qt::KeyboardModifiers blocking = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if (mouse.held) {
        const bool plain = !(mouse.pressModifiers & blocking);
        if (mouse.pressButton == Qt::LeftButton && plain) {
            r = ViewNavigation::panned(r, cc, mouse.prevPos, mouse.pos);
        } else if (mouse.pressButton == Qt::RightButton && plain && w != &coverageWindow) {
            measureLine = Line(Point(cc.toRealX(mouse.pressPos.x()), cc.toRealY(mouse.pressPos.y())),
                               Point(cc.toRealX(mouse.pos.x()), cc.toRealY(mouse.pos.y())));
            setTextIfChanged(MeasLength, SceneText::measureReadout(measureLine));
        }
    } else if (w == &coverageWindow) {
        // The coverage window's picture holds no shapes of the scene; the
        // pointer reads the energy under it.
        coveragePointerInside = true;
    } else if (mouse.moveModifiers == Qt::NoModifier) {
        hoverIndex = Hover::pick(shapes, Point(cc.toRealX(mouse.pos.x()), cc.toRealY(mouse.pos.y())), r);
    }
    w->realC = r;
    cc.setRealRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
    showPointer(w);
    w->update();
}

void Body::wheelMoved(DispABase* w, int step)
{
    ChCoord& cc = w->canvas.coord;
    const QRectF r = w->realC;
    cc.setRealRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
    const QRectF zoomed = ViewNavigation::zoomed(r, cc, w->canvas.mouse.pos, step);
    w->realC = zoomed;
    cc.setRealRect(zoomed.x(), zoomed.y(), zoomed.x() + zoomed.width(), zoomed.y() + zoomed.height());
    showPointer(w);
    w->update();
}

void Body::resetScale()
{
    for (DispABase* w : plotWindows())
        w->realC = w->realC0;
    updates();
}

void Body::squareG()
{
    for (DispABase* w : plotWindows())
        w->realC = ViewNavigation::squared(w->realC, w->canvas.size());
    updates();
}

// ---- Files ----------------------------------------------------------------

bool Body::save(QString fname)
{
    return document->write(fname, layoutState());
}

void Body::saveLayout()
{
    // A file that someone else has changed since, or that was cut short,
    // is not replaced without a question.
    switch (document->checkCurrentFile()) {
    case LayoutDocument::SaveCheck::Go: save(document->currentFile()); break;
    case LayoutDocument::SaveCheck::SaveAs: document->saveAs(); break;
    case LayoutDocument::SaveCheck::Cancel: break;
    }
}

void Body::saveAsChosen(const QString& name)
{
    save(LayoutDocument::withSuffix(name));
}

bool Body::load(QString fname)
{
    const std::optional<LayoutDocument::Read> read = document->read(fname, layoutState());
    if (!read) {
        // A file that is gone is offered no more.
        if (!QFileInfo::exists(fname))
            menu->recent->remove(fname);
        return false;
    }
    const QString name = QFileInfo(fname).fileName();
    showLayoutState(read->layout);
    if (read->rebuilt)
        ++generation;
    redraw(Change::ofRows(), true);
    history->layoutLoaded(tr("Load %1").arg(name));
    document->shown(fname, *read);
    return true;
}
