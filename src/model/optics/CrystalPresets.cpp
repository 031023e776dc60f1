#include "model/optics/CrystalPresets.h"

namespace CrystalPresets {

const QList<Preset>& all()
{
    static const QList<Preset> presets{
        {QStringLiteral("Si"), 5.431020511, Structure::Diamond, QStringLiteral("CODATA 2018, 22.5 °C")},
        {QStringLiteral("Ge"), 5.6579, Structure::Diamond, QStringLiteral("25 °C")},
        {QStringLiteral("C"), 3.56712, Structure::Diamond, QStringLiteral("diamond, room temperature")},
        {QStringLiteral("GaAs"), 5.65325, Structure::ZincBlende, QStringLiteral("room temperature")},
        {QStringLiteral("InP"), 5.8687, Structure::ZincBlende, QStringLiteral("room temperature")},
        {QStringLiteral("InSb"), 6.4794, Structure::ZincBlende, QStringLiteral("room temperature")},
    };
    return presets;
}

}
