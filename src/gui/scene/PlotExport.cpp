#include "gui/scene/PlotExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#ifdef KIRONDEL_HAVE_SVG
#include <QSvgGenerator>
#endif

#include "gui/plot/DispABase.h"

namespace PlotExport {

QString fileNameOf(const QString& title)
{
    QString name = title.trimmed();
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    return name.isEmpty() ? QStringLiteral("Plot") : name;
}

QStringList fileNames(const QString& name)
{
    const QString base = fileNameOf(name);
    QStringList names{base + QStringLiteral(".png")};
#ifdef KIRONDEL_HAVE_SVG
    names.append(base + QStringLiteral(".svg"));
#endif
    return names;
}

bool exportWindow(DispABase& window, const QString& name, const QString& dir, QString& error)
{
    const QSize size = window.canvas.size().expandedTo(QSize(1, 1));
    const QString base = QDir(dir).filePath(fileNameOf(name));

    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&image);
        window.render(&p, size);
    }
    if (!image.save(base + QStringLiteral(".png"), "PNG")) {
        error = QCoreApplication::translate("PlotExport", "Can't write \"%1\".").arg(base + QStringLiteral(".png"));
        return false;
    }

#ifdef KIRONDEL_HAVE_SVG
    QSvgGenerator svg;
    svg.setFileName(base + QStringLiteral(".svg"));
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(name);
    QPainter p;
    if (!p.begin(&svg)) {
        error = QCoreApplication::translate("PlotExport", "Can't write \"%1\".").arg(base + QStringLiteral(".svg"));
        return false;
    }
    window.render(&p, size);
    p.end();
#endif
    return true;
}

}
