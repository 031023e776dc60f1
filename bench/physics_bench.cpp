// Benchmarks of the reflection physics: the figures of a whole crystal list
// at one lattice setting, the preparation that a change of crystal, indices
// or lattice constant costs, and xraylib's own per-energy structure factors
// for comparison.
#include <benchmark/benchmark.h>

#include <xraylib.h>

#include <QCoreApplication>
#include <vector>

#include "model/optics/CrystalPresets.h"
#include "model/optics/LatticeFields.h"
#include "model/optics/Reflections.h"
#include "model/physics/CrystalCell.h"
#include "model/physics/EnergyCoverage.h"
#include "model/physics/MosaicCrystal.h"
#include "model/physics/RockingCurve.h"
#include "model/geometry/BraggLaw.h"
#include "model/optics/CrystalOptics.h"
#include "model/response/Response.h"

using CrystalPresets::Structure;

namespace {

Reflections::Reflection reflectionOf(Structure structure, int h, int k, int l)
{
    const CrystalPresets::Preset& p = CrystalPresets::of(structure);
    const double d = Physics::spacing(p.xraylibName, p.cell, p.latticeConstant, h, k, l);
    return Reflections::Reflection::of(structure, {h, k, l}, p.latticeConstant, d);
}

// Distinct energies of a list of crystals, all of which reflect.
double energyOf(int i, double first)
{
    return first + 3.7 * i;
}

// An edit recomputes one crystal; a rebuild all of them: n crystals' figures.
void BM_Physics(benchmark::State& state, Structure structure, int h, int k, int l, double first)
{
    const Reflections::Reflection r = reflectionOf(structure, h, k, l);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < n; ++i)
            sum += r.figures(energyOf(i, first)).bandwidth;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK_CAPTURE(BM_Physics, Si111, Structure::Si, 1, 1, 1, 8000.0)->Arg(1000);
BENCHMARK_CAPTURE(BM_Physics, Muscovite002, Structure::Muscovite, 0, 0, 2, 3000.0)->Arg(1000);

// The harmonics tooltip of every crystal's energy: four more figures each.
void BM_HarmonicsText(benchmark::State& state, Structure structure, int h, int k, int l, double first)
{
    const Reflections::Reflection r = reflectionOf(structure, h, k, l);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            benchmark::DoNotOptimize(Reflections::harmonicsText(r, energyOf(i, first)));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK_CAPTURE(BM_HarmonicsText, Si111, Structure::Si, 1, 1, 1, 8000.0)->Arg(1000);
BENCHMARK_CAPTURE(BM_HarmonicsText, Muscovite002, Structure::Muscovite, 0, 0, 2, 3000.0)->Arg(1000);

// A change of crystal, indices or lattice constant: the lattice panel's
// fields give the reflection with its five orders prepared.
void BM_Prepare(benchmark::State& state, int preset, const char* h, const char* k, const char* l)
{
    LatticeFields f = LatticeFields::initial();
    f.select(preset);
    f.h = QString::fromLatin1(h);
    f.k = QString::fromLatin1(k);
    f.l = QString::fromLatin1(l);
    f.calcSpacing();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.reflection());
}
BENCHMARK_CAPTURE(BM_Prepare, Si111, 0, "1", "1", "1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Prepare, Muscovite002, 17, "0", "0", "2")->Unit(benchmark::kMicrosecond);

// What the figures would cost with xraylib's structure factors called per
// energy (F_H and F_0 atom by atom), on a crystal copy made once.
void BM_XraylibPerEnergy(benchmark::State& state, const char* name, int h, int k, int l, double first)
{
    Crystal_Struct* c = Crystal_GetCrystal(name, nullptr, nullptr);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            const double kev = energyOf(i, first) / 1000;
            sum += Crystal_F_H_StructureFactor(c, kev, h, k, l, 1.0, 1.0, nullptr).re;
            sum += Crystal_F_H_StructureFactor(c, kev, 0, 0, 0, 1.0, 1.0, nullptr).re;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
    Crystal_Free(c);
}
BENCHMARK_CAPTURE(BM_XraylibPerEnergy, Si111, "Si", 1, 1, 1, 8000.0)->Arg(1000);
BENCHMARK_CAPTURE(BM_XraylibPerEnergy, Muscovite002, "Muscovite", 0, 0, 2, 3000.0)->Arg(1000);

// The rocking curves of a whole crystal list from scratch: for each crystal
// the figures of both faces at its energy, then the sigma and the pi curve
// with their peak, half-maximum crossings and integrated reflectivity.
void BM_Curves(benchmark::State& state)
{
    const Reflections::Reflection face = reflectionOf(Structure::Si, 1, 1, 1);
    const Reflections::Reflection opposite = reflectionOf(Structure::Si, -1, -1, -1);
    const double volume = face.order(1).cellVolume();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            const double e = energyOf(i, 8000.0);
            const auto beam = Physics::twoBeamOf(face.figures(e), opposite.figures(e), volume, 0);
            for (const Physics::Polarisation p : {Physics::Polarisation::Sigma, Physics::Polarisation::Pi}) {
                const Physics::CrystalCurve c = Physics::rockingCurve(*beam, p);
                sum += c.fwhm() + c.integrated() + c.peak();
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Curves)->Arg(1000)->Unit(benchmark::kMillisecond);

// The curves of a row of mosaic crystals from scratch, as an edit of the
// lattice panel recomputes them: HOPG (0.4 degrees, 1 mm, the preset's
// blocks) and Ge(111) of whole-crystal blocks spread by 0.003 degrees, about
// the blocks' own width, where rho is an integral per point.
void BM_MosaicCurves(benchmark::State& state, Structure structure, int h, int k, int l, double mosaic,
                     double thickness, double first)
{
    const Reflections::Reflection r = reflectionOf(structure, h, k, l);
    const double blocks = CrystalPresets::of(structure).blockUm;
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            const auto beam = r.twoBeam(energyOf(i, first), thickness);
            const Physics::CrystalCurve c = Physics::crystalCurve(*beam, mosaic, blocks, Physics::Polarisation::Sigma);
            sum += c.fwhm() + c.integrated() + c.peak();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK_CAPTURE(BM_MosaicCurves, HOPG, Structure::Graphite, 0, 0, 2, 0.4, 1000.0, 8000.0)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MosaicCurves, Ge111Blocks, Structure::Ge, 1, 1, 1, 0.003, 0.0, 11100.0)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);

// What a row of n crystals delivers, their curves made: the FWHM coverage
// and the envelope's mean reflectivity over the span, for a row of perfect
// crystals 15 eV apart and the same row of HOPG, whose wide windows overlap;
// and rows of Ge(111) 0.034 eV apart across the Ge K edge (11103 eV), where
// every crystal's window holds all the others: plates of 10 um, whose
// fringes rise and fall, of 1e8 um, and the semi-infinite crystal.
void BM_Delivery(benchmark::State& state, Structure structure, int h, int k, int l, double mosaic, double thickness)
{
    const Reflections::Reflection face = reflectionOf(structure, h, k, l);
    const Reflections::Reflection opposite = reflectionOf(structure, -h, -k, -l);
    const double volume = face.order(1).cellVolume();
    std::vector<Physics::CrystalCurve> row;
    for (int i = 0; i < state.range(0); ++i) {
        const double e = 8000 - 15 * (i % 400) - 3.7 * (i / 400);
        if (const auto beam = Physics::twoBeamOf(face.figures(e), opposite.figures(e), volume, thickness))
            row.push_back(Physics::crystalCurve(*beam, mosaic, CrystalPresets::of(structure).blockUm,
                                                 Physics::Polarisation::Sigma));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Physics::delivery(row));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(BM_Delivery, Si111, Structure::Si, 1, 1, 1, 0.0, 0.0)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Delivery, HOPG, Structure::Graphite, 0, 0, 2, 0.4, 1000.0)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

void BM_DeliveryOverlapping(benchmark::State& state, double thickness)
{
    const Reflections::Reflection face = reflectionOf(Structure::Ge, 1, 1, 1);
    const Reflections::Reflection opposite = reflectionOf(Structure::Ge, -1, -1, -1);
    const double volume = face.order(1).cellVolume();
    std::vector<Physics::CrystalCurve> row;
    for (int i = 0; i < state.range(0); ++i) {
        const double e = 11120 - 0.034 * i;
        if (const auto beam = Physics::twoBeamOf(face.figures(e), opposite.figures(e), volume, thickness))
            row.push_back(Physics::crystalCurve(*beam, 0, 0, Physics::Polarisation::Sigma));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Physics::delivery(row));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(BM_DeliveryOverlapping, Ge111Plate10um, 10.0)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeliveryOverlapping, Ge111Plate1e8um, 1e8)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeliveryOverlapping, Ge111Plate1um, 1.0)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeliveryOverlapping, Ge111, 0.0)->Arg(1000)->Unit(benchmark::kMillisecond);

// The coverage read-out of a list of bands.
void BM_Coverage(benchmark::State& state)
{
    const Reflections::Reflection r = reflectionOf(Structure::Si, 1, 1, 1);
    std::vector<Physics::Band> bands;
    for (int i = 0; i < state.range(0); ++i) {
        if (const auto b = Physics::band(r.figures(8000 + 1.1 * ((i * 7919) % 1000))))
            bands.push_back(*b);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Physics::coverage(bands));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Coverage)->Arg(1000);

// A row of n Si(111) crystals (8 keV up in 3.7 eV steps, 10 mm long, one
// every 12 mm along the beam) lit by a point source of 100 um at 500 mm,
// with the detector following the focus and 50 um pixels.
std::vector<Response::Crystal> responseRow(int n, double shift = 0)
{
    const Reflections::Reflection r = reflectionOf(Structure::Si, 1, 1, 1);
    const CrystalPresets::Preset& p = CrystalPresets::of(Structure::Si);
    const double d = Physics::spacing(p.xraylibName, p.cell, p.latticeConstant, 1, 1, 1);
    std::vector<Response::Crystal> row;
    for (int i = 0; i < n; ++i) {
        const double e = energyOf(i, 8000.0) + shift;
        Response::Crystal c;
        c.surface = CrystalOptics(braggAngle(e, d), 12.0 * i, 0, 10).surface;
        c.curve = r.curve(braggEnergy(braggAngle(e, d), d), Physics::CurveSettings());
        row.push_back(c);
    }
    return row;
}

SourceSettings responseSource()
{
    SourceSettings s;
    s.kind = SourceSettings::Kind::Point;
    s.distanceMm = 500;
    s.sizeUm = 100;
    return s;
}

// The response from scratch: every crystal's rays, the blocking, the
// detector's place and sums, and every crystal's resolution.
void BM_Response(benchmark::State& state)
{
    const std::vector<Response::Crystal> row = responseRow(static_cast<int>(state.range(0)));
    Response response;
    response.setSource(responseSource());
    for (auto _ : state) {
        response.setAll(row);
        double sum = 0;
        for (std::size_t i = 0; i < row.size(); ++i)
            sum += response.resolution(i);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Response)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// An edit of one crystal (alternately two energies of the middle one): its
// rays, the blocking it may change, the detector's place and sums, and its
// resolution.
void BM_ResponseEdit(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<Response::Crystal> row = responseRow(n);
    const std::vector<Response::Crystal> edited = responseRow(n, 1.5);
    Response response;
    response.setSource(responseSource());
    response.setAll(row);
    const std::size_t k = static_cast<std::size_t>(n / 2);
    bool flip = false;
    for (auto _ : state) {
        response.replace(k, flip ? row[k] : edited[k]);
        flip = !flip;
        benchmark::DoNotOptimize(response.resolution(k));
    }
}
BENCHMARK(BM_ResponseEdit)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
