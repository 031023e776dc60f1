/*
 * Keeps each crystal's optics, figures and curve derived from its row: setRows(), setRow(),
 * refigure() and an accepted edit() run changed() on the entries they touch. Each entry is
 * allocated on its own, so the pointers in models and those given out by drawingList() survive
 * growth of the vector, but not the removal of their entry. setReflection() works nothing out by
 * itself; its figures appear when changed() next runs.
 */
#include "model/optics/CrystalList.h"

#include "model/optics/CrystalEdit.h"
#include "model/geometry/BraggLaw.h"

CrystalList::CrystalList() = default;
CrystalList::~CrystalList() = default;

CrystalList::Entry::Entry(const CrystalRow& row) : row(row), optics(row.surface)
{ }

QList<CrystalRow> CrystalList::rows() const
{
    QList<CrystalRow> out;
    out.reserve(size());
    for (const auto& e : entries)
        out.append(e->row);
    return out;
}

double CrystalList::energy(qsizetype i) const
{
    const CrystalRow& r = row(i);
    return braggEnergy(r.surface.angleDeg, r.textD);
}

qsizetype CrystalList::withoutBraggAngle() const
{
    qsizetype n = 0;
    for (const auto& e : entries)
        n += e->row.hasBraggAngle() ? 0 : 1;
    return n;
}

QColor CrystalList::colour(qsizetype i) const
{
    // The divisor is the full count, so the last crystal stops short of pure red: of four, i = 3
    // gives 191.25, cut to 191, and green 63.75, cut to 63.
    const double red = 255.0 / static_cast<double>(size()) * static_cast<double>(i);
    return QColor(static_cast<int>(red), static_cast<int>(255 - red), 0);
}

void CrystalList::setReflection(const Reflections::Reflection* reflection)
{
    chosen = reflection;
}

void CrystalList::changed(Entry& e)
{
    // Only the surface is copied, so the pens keep the colours that colourAll() gave them.
    e.optics.surface = e.row.surface;
    e.optics.updateRays();
    // What the crystal reflects at its energy, and how much of the energies
    // about it.
    const double energy = braggEnergy(e.row.surface.angleDeg, e.row.textD);
    e.figures = chosen ? chosen->figures(energy) : Physics::Figures();
    // Cleared first, so that no curve of the former angle stays behind when there is no reflection
    // or no figures.
    e.curve.reset();
    if (chosen && e.figures.available()) {
        e.curve = chosen->curve(energy, settingsInForce);
        ++curveCount;
    }
}

void CrystalList::setRows(const QList<CrystalRow>& rows)
{
    const auto n = static_cast<size_t>(rows.size());
    const bool recount = n != entries.size();
    if (entries.size() > n)
        entries.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const CrystalRow& r = rows[static_cast<qsizetype>(i)];
        if (i < entries.size()) {
            entries[i]->row = r;
        } else {
            entries.push_back(std::make_unique<Entry>(r));
        }
        changed(*entries[i]);
    }
    // Colours depend on index and count alone, so with the same count both pointers and pens still
    // hold.
    if (recount) {
        models.clear();
        models.reserve(static_cast<qsizetype>(n));
        for (const auto& e : entries)
            models.append(&e->optics);
        colourAll();
    }
}

void CrystalList::colourAll()
{
    for (qsizetype i = 0; i < size(); ++i) {
        const QColor c = colour(i);
        CrystalOptics& o = entries[static_cast<size_t>(i)]->optics;
        o.incidentPen.pen.setColor(c);
        o.reflectedPen.pen.setColor(c);
    }
}

void CrystalList::refigure()
{
    for (const auto& e : entries)
        changed(*e);
}

void CrystalList::setRow(qsizetype i, const CrystalRow& row)
{
    Entry& e = *entries[static_cast<size_t>(i)];
    e.row = row;
    changed(e);
}

bool CrystalList::edit(qsizetype i, CrystalRow::Field f, QStringView text)
{
    Entry& e = *entries[static_cast<size_t>(i)];
    if (!CrystalEdit::apply(e.row, f, text, spacingInForce, CrystalEdit::Source::Typed))
        return false;
    changed(e);
    return true;
}

QList<Shape*> CrystalList::drawingList() const
{
    QList<Shape*> shapes;
    shapes.reserve(size() * 10);
    for (const auto& e : entries)
        shapes.append(e->optics.drawingList());
    return shapes;
}
