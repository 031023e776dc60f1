#include "model/arrangement/ParamFields.h"

#include "model/arrangement/Arrangement.h"

int ParamFields::count(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    return ok ? n : 0;
}

bool ParamFields::readsAsCount(const QString& text)
{
    bool ok = false;
    (void)text.toInt(&ok, 10);
    return ok;
}

ArrangementParams ParamFields::params(double d) const
{
    ArrangementParams p;
    p.startEnergy = startE.toDouble();
    p.deltaEnergy = dE.toDouble();
    p.deltaX = dX.toDouble();
    p.deltaY = dY.toDouble();
    p.count = count(num);
    p.type = type;
    p.length = length.toDouble();
    p.rotate = rotateAll;
    p.rotateDeg = rotateAll ? rotateAllDeg.toDouble() : 0;
    p.d = d;
    return p;
}

ArrangementParams ParamFields::built(double d)
{
    ArrangementParams p = params(d);
    if (p.count > Arrangement::kMaxCrystals) {
        p.count = Arrangement::kMaxCrystals;
        num = QString::number(p.count);
    }
    return p;
}

bool ParamFields::operator==(const ParamFields& o) const
{
    return type == o.type && rotateAll == o.rotateAll && rotateAllDeg == o.rotateAllDeg && startE == o.startE
           && dE == o.dE && num == o.num && dX == o.dX && dY == o.dY && length == o.length;
}
