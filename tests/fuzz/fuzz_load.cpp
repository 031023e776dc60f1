// libFuzzer target: arbitrary bytes as a layout file, loaded into a real main
// window through a real file, as the Load dialog does.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "gui/app/Body.h"
#include "gui/optics/CAlign.h"

namespace {

struct Harness {
    Harness()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type == QtFatalMsg)
                abort();
            (void)message; // the loader's own lines and the platform's are expected
        });
        app = std::make_unique<QApplication>(argc, argv);
        body = std::make_unique<Body>();
        // A small well-formed layout that every input starts from.
        body->CA->Num->setText(QStringLiteral("2"));
        QMetaObject::invokeMethod(body.get(), "newLayout");
        baseline = dir.filePath(QStringLiteral("baseline.cfg"));
        QMetaObject::invokeMethod(body.get(), "save", Q_ARG(QString, baseline));
        input = dir.filePath(QStringLiteral("input.cfg"));
    }

    void run(const uint8_t* data, size_t size)
    {
        QMetaObject::invokeMethod(body.get(), "load", Q_ARG(QString, baseline));
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
        file.close();
        QMetaObject::invokeMethod(body.get(), "load", Q_ARG(QString, input));
        // What the event loop does after a load: deferred deletes and posted
        // events are run, so that nothing piles up from one input to the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // A file cut short says so in a message box; the user closes it.
            if (w->inherits("QMessageBox"))
                w->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    int argc = 1;
    char name[9] = "kirondel";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    std::unique_ptr<Body> body;
    QTemporaryDir dir;
    QString baseline;
    QString input;
};

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Harness* harness = new Harness; // lives for the whole fuzzing run
    harness->run(data, size);
    return 0;
}
