#pragma once

#include <QString>
#include <optional>
#include <vector>

// A source's spectral flux as a table of (energy in eV, flux) points,
// interpolated linearly between them and 0 outside them.
class FluxTable {
public:
    struct Point {
        double energy = 0;
        double flux = 0;
    };

    struct Read;

    // Two numeric columns per line (blanks or a comma between them); empty
    // lines and lines starting with '#' are skipped. Refused: a line that is
    // not two numbers, fewer than two rows, energies that do not increase,
    // a negative flux.
    static Read read(const QString& text);
    // The same from a file; a file that cannot be read is refused too.
    static Read readFile(const QString& path);

    double at(double energy) const;
    const std::vector<Point>& points() const { return table; }

private:
    std::vector<Point> table;
};

// What reading a spectrum's text gave: the spectrum, or the message that
// names the line that refused it.
struct FluxTable::Read {
    std::optional<FluxTable> spectrum;
    QString error;
};
