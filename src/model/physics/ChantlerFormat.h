#pragma once

#include <QDataStream>

// The layout of the program's Chantler table (written by ChantlerPack at
// build time, read by AnomalousScattering): a magic number and a version,
// then per element its atomic number (qint32), symbol (QString) and count n
// (quint32), and n triples of energy in eV, f' and f'' (float); an atomic
// number 0 ends it.
namespace ChantlerFormat {

constexpr quint32 kMagic = 0x4b434854; // "KCHT"
constexpr quint32 kVersion = 1;

inline void prepare(QDataStream& stream)
{
    stream.setVersion(QDataStream::Qt_6_0);
    stream.setFloatingPointPrecision(QDataStream::SinglePrecision);
}

}
