// libFuzzer target without widgets: arbitrary bytes as a layout file, read
// through a real file by the model's reader and replayed onto a layout, as a
// load does, then written out as a save would. Each input costs only the
// model's work on it (no panels are built), so the run keeps well over a
// thousand inputs a second even under the sanitizers.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "model/config/LayoutFileIO.h"
#include "model/config/LayoutReplay.h"
#include "model/config/LayoutState.h"
#include "model/config/LayoutWriter.h"

namespace {

struct Harness {
    Harness()
    {
        // The layout the program starts with: the panels' first fields and
        // the crystals built from them.
        start.d = start.lattice.spacingValue();
        LayoutReplay replay(start);
        replay.applyText(QStringLiteral("# New Layout         : 0\n"));
        input = dir.filePath(QStringLiteral("input.cfg"));
    }

    void run(const uint8_t* data, size_t size)
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
        file.close();
        QByteArray bytes;
        QString error;
        if (!LayoutFileIO::read(input, bytes, error))
            return;
        LayoutState state = start;
        LayoutReplay replay(state);
        replay.applyText(LayoutReplay::decode(bytes));
        const QByteArray saved = LayoutWriter::write(state);
        (void)saved;
    }

    QTemporaryDir dir;
    QString input;
    LayoutState start;
};

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Harness* harness = new Harness; // lives for the whole fuzzing run
    harness->run(data, size);
    return 0;
}
