#include "gui/scene/PlotExport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#ifdef KIRONDEL_HAVE_SVG
#include <QSvgGenerator>
#endif

#include "gui/plot/DispABase.h"
#include "model/config/SafeFile.h"

namespace PlotExport {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("PlotExport", text);
}

bool cannotMake(QString& error, const QString& path, const QString& reason)
{
    error = tr("Can't make \"%1\": %2.").arg(path, reason);
    return false;
}

bool renderPng(DispABase& window, QSize size, const QString& path, QByteArray& bytes, QString& error)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return cannotMake(error, path, tr("not enough memory for the picture"));
    QPainter p;
    if (!p.begin(&image))
        return cannotMake(error, path, tr("the picture cannot be painted"));
    window.render(&p, size);
    if (!p.end())
        return cannotMake(error, path, tr("the picture cannot be painted"));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return cannotMake(error, path, writer.errorString());
    return true;
}

#ifdef KIRONDEL_HAVE_SVG
bool renderSvg(DispABase& window, QSize size, const QString& name, const QString& path, QByteArray& bytes,
               QString& error)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(name);
    QPainter p;
    if (!p.begin(&svg))
        return cannotMake(error, path, tr("the drawing cannot be started"));
    window.render(&p, size);
    if (!p.end())
        return cannotMake(error, path, tr("the drawing cannot be finished"));
    return true;
}
#endif

}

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

bool render(DispABase& window, const QString& name, const QString& dir, QList<Picture>& pictures, QString& error)
{
    const QSize size = window.canvas.size().expandedTo(QSize(1, 1));
    const QStringList names = fileNames(name);
    Picture png{QDir(dir).filePath(names[0]), QByteArray()};
    if (!renderPng(window, size, png.path, png.bytes, error))
        return false;
    pictures.append(png);
#ifdef KIRONDEL_HAVE_SVG
    Picture svg{QDir(dir).filePath(names[1]), QByteArray()};
    if (!renderSvg(window, size, name, svg.path, svg.bytes, error))
        return false;
    pictures.append(svg);
#endif
    return true;
}

bool write(const Picture& picture, QString& error)
{
    return SafeFile::write(picture.path, picture.bytes, error);
}

}
