#include "model/physics/PhysicsText.h"

#include <QCoreApplication>

#include "model/geometry/Angle.h"

namespace PhysicsText {

namespace {

constexpr double kArcsecPerRad = 180 / Geom::PI * 3600;

QString tr(const char* text)
{
    return QCoreApplication::translate("PhysicsText", text);
}

}

QString notAvailable()
{
    return QString(QChar(0x2013));
}

QString bandwidthText(const Physics::Figures& f)
{
    return f.available() ? QString::number(f.bandwidth, 'f', 4) : notAvailable();
}

QString reason(Physics::Availability availability)
{
    using Physics::Availability;
    switch (availability) {
    case Availability::Available:
        return QString();
    case Availability::NoReflection:
        return tr("No reflection: (0 0 0) or no reflection chosen.");
    case Availability::UnknownCrystal:
        return tr("xraylib's crystal list lacks this crystal.");
    case Availability::DegenerateCell:
        return tr("The lattice constant gives no cell of positive size.");
    case Availability::InvalidEnergy:
        return tr("The energy is not a positive number.");
    case Availability::BeyondBragg:
        return tr("The wavelength exceeds 2 d: no Bragg reflection.");
    case Availability::OutsideTables:
        return tr("No scattering factors at this energy in the tables.");
    case Availability::Backscattering:
        return tr("Too near backscattering (90°) for the Darwin width formula.");
    }
    return QString();
}

QString edgeWarning(const Physics::Figures& f)
{
    if (!f.nearEdge.present())
        return QString();
    return tr("Near the %1 %2 edge, %3 eV: figures uncertain.")
        .arg(Physics::elementSymbol(f.nearEdge.z), QString::fromLatin1(f.nearEdge.shell),
             QString::number(f.nearEdge.energy, 'f', 0));
}

QString bandwidthToolTip(const Physics::Figures& f)
{
    if (!f.available())
        return tr("Not available: %1").arg(reason(f.availability));
    QString text = tr("Darwin width %1 µrad (%2 arcsec)\n|F_H| / |F_0| = %3\nRefraction shift %4 eV")
                       .arg(QString::number(f.darwinWidth * 1e6, 'f', 2),
                            QString::number(f.darwinWidth * kArcsecPerRad, 'f', 2), QString::number(f.ratio(), 'g', 3),
                            QString::number(f.energyShift, 'f', 4));
    const QString edge = edgeWarning(f);
    if (!edge.isEmpty())
        text += QLatin1Char('\n') + edge;
    return text;
}

QString coverageText(const Physics::Coverage& c)
{
    if (!c.available())
        return tr("Coverage: %1").arg(notAvailable());
    const QString percent = QString::number(c.percent, 'f', 1);
    if (c.widestGap > 0)
        return tr("Coverage: %1 %, widest gap %2 eV").arg(percent, QString::number(c.widestGap, 'f', 4));
    return tr("Coverage: %1 %, no gap").arg(percent);
}

}
