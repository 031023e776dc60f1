/*
 * Paints a plot window into PNG bytes, and SVG bytes where that support is built in, then writes a
 * batch of such pictures to disk. render only fills memory and touches no file. writeAll prepares
 * every file before it commits the first, so a failure while preparing replaces nothing. A failure
 * during the commits can leave the batch partly written, and the error text then lists the files
 * on either side of it.
 */
#include "gui/scene/PlotExport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#ifdef KIRONDEL_HAVE_SVG
#include <QSvgGenerator>
#endif

#include <algorithm>
#include <vector>

#include "gui/plot/DispABase.h"
#include "model/config/SafeFile.h"

namespace PlotExport {

namespace {

// Looks texts up in the "PlotExport" context, since a namespace has no tr() of its own.
QString tr(const char* text)
{
    return QCoreApplication::translate("PlotExport", text);
}

// Returns false in every case, so that a caller can set the error and fail in one statement.
bool cannotMake(QString& error, const QString& path, const QString& reason)
{
    error = tr("Can't make \"%1\": %2.").arg(path, reason);
    return false;
}

// The height of the title, in the canvas's pixels: a line, or as many as
// it takes on a narrow canvas; 0 for none.
int titleHeight(const DispABase& window, const Look& look, int width)
{
    if (look.title.isEmpty())
        return 0;
    // The 8 is a margin of 4 pixels on either side, and the great height lets the text wrap to as
    // many lines as it needs. The lower bound of 1 keeps the room valid on a canvas 8 pixels wide
    // or less.
    const QRect room(0, 0, std::max(1, width - 8), 1 << 16);
    // The 6 is 3 pixels above and 3 below, which drawTitle takes off again: text 16 pixels high
    // gives a band of 22.
    return QFontMetrics(window.font()).boundingRect(room, Qt::TextWordWrap, look.title).height() + 6;
}

// The title across the top, in the canvas's pixels.
void drawTitle(QPainter& p, const DispABase& window, const Look& look, int width)
{
    // Computed from the same window, look and width as in the caller, so the band painted fits the
    // room left for it.
    const int height = titleHeight(window, look, width);
    if (height == 0)
        return;
    p.fillRect(0, 0, width, height, Qt::white);
    p.setFont(window.font());
    p.setPen(Qt::black);
    p.drawText(QRect(4, 3, std::max(1, width - 8), height - 6), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
               look.title);
}

bool renderPng(DispABase& window, QSize size, const Look& look, const QString& path, QByteArray& bytes,
               QString& error)
{
    // The canvas drawn on a picture of its own, at the scale: at 1x the
    // painter is the screen's, with its fast paths; scaled, every line and
    // text is drawn larger rather than its pixels blown up.
    const int s = std::clamp(look.scale, 1, 8);
    const int title = titleHeight(window, look, size.width());
    // An 800 x 500 canvas with a 22-pixel title at scale 2 gives a plot of 1600 x 1000 and an
    // image of 1600 x 1044. Neither is cleared first: the canvas's background fill and the title
    // band have to cover the pixels.
    QImage plot(size * s, QImage::Format_ARGB32_Premultiplied);
    QImage image(QSize(size.width(), size.height() + title) * s, QImage::Format_ARGB32_Premultiplied);
    if (plot.isNull() || image.isNull())
        return cannotMake(error, path, tr("not enough memory for the picture"));
    QPainter p;
    if (!p.begin(&plot))
        return cannotMake(error, path, tr("the picture cannot be painted"));
    if (s != 1)
        p.scale(s, s);
    window.render(&p, size);
    // The painter must let go of the plot before that is drawn onto the image. begin() also resets
    // its transformation, so the scale is set again below.
    if (!p.end() || !p.begin(&image))
        return cannotMake(error, path, tr("the picture cannot be painted"));
    // Drawn before the scaling because the plot already has s times the pixels; the offset is
    // therefore in image pixels, while drawTitle works in canvas units.
    p.drawImage(0, title * s, plot);
    p.scale(s, s);
    drawTitle(p, window, look, size.width());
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
bool renderSvg(DispABase& window, QSize size, const Look& look, const QString& name, const QString& path,
               QByteArray& bytes, QString& error)
{
    const int title = titleHeight(window, look, size.width());
    const QSize whole(size.width(), size.height() + title);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // Shown at the scale; drawn in the canvas's own units.
    svg.setSize(whole * std::clamp(look.scale, 1, 8));
    // For a whole of 800 x 522 at scale 2 the size is 1600 x 1044 while coordinates still run to
    // 800 x 522, so the painter needs no scaling here.
    svg.setViewBox(QRect(QPoint(0, 0), whole));
    svg.setTitle(look.title.isEmpty() ? name : look.title);
    QPainter p;
    if (!p.begin(&svg))
        return cannotMake(error, path, tr("the drawing cannot be started"));
    // The title goes in before the shift, at the top; the shift then puts the canvas's origin just
    // below it.
    drawTitle(p, window, look, size.width());
    p.translate(0, title);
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
    // Each such character becomes one underscore: "a/b: c" gives "a_b_ c". Blanks were trimmed
    // before, so a title of nothing else ends as "Plot".
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    return name.isEmpty() ? QStringLiteral("Plot") : name;
}

QStringList fileNames(const QString& name)
{
    const QString base = fileNameOf(name);
    // The PNG comes first and the SVG second; render picks them by index under the same build
    // switch.
    QStringList names{base + QStringLiteral(".png")};
#ifdef KIRONDEL_HAVE_SVG
    names.append(base + QStringLiteral(".svg"));
#endif
    return names;
}

bool render(DispABase& window, const QString& name, const QString& dir, const Look& look, QList<Picture>& pictures,
            QString& error)
{
    // A side of 0 is raised to 1, because a QImage without pixels is null and would be reported as
    // a lack of memory.
    const QSize size = window.canvas.size().expandedTo(QSize(1, 1));
    const QStringList names = fileNames(name);
    Picture png{QDir(dir).filePath(names[0]), QByteArray()};
    if (!renderPng(window, size, look, png.path, png.bytes, error))
        return false;
    pictures.append(png);
#ifdef KIRONDEL_HAVE_SVG
    Picture svg{QDir(dir).filePath(names[1]), QByteArray()};
    if (!renderSvg(window, size, look, name, svg.path, svg.bytes, error))
        return false;
    pictures.append(svg);
#endif
    return true;
}

namespace {
QString namesOf(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names.append(QFileInfo(path).fileName());
    return names.join(QStringLiteral(", "));
}
}

bool writeAll(const QList<Picture>& pictures, QString& error, const std::function<void(qsizetype)>& progress)
{
    // Sized once, so prepared[i] belongs to pictures[i] in both passes and the references into it
    // stay valid.
    std::vector<SafeFile::Pending> prepared(static_cast<size_t>(pictures.size()));
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        SafeFile::Pending& p = prepared[static_cast<size_t>(i)];
        if (SafeFile::prepare(pictures[i].path, pictures[i].bytes, p, error))
            continue;
        // The copies made so far go with `prepared`; every file stays.
        QStringList kept;
        for (const Picture& picture : pictures) {
            // exists() follows a link and is false when its target is gone, so a dangling link
            // needs the second test to be listed.
            if (QFileInfo(picture.path).exists() || QFileInfo(picture.path).isSymLink())
                kept.append(picture.path);
        }
        error += QLatin1Char(' ');
        error += kept.isEmpty() ? tr("No picture was exported.")
                                : tr("No picture was exported; these files are kept as they were: %1.")
                                      .arg(namesOf(kept));
        return false;
    }
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        if (!SafeFile::commit(prepared[static_cast<size_t>(i)], error)) {
            QStringList replaced;
            QStringList kept;
            for (qsizetype j = 0; j < pictures.size(); ++j) {
                // With four pictures and a failure at i = 2, pictures 0 and 1 are listed as
                // written and 3 as kept if it replaces a file; 2 is in neither list.
                if (j < i)
                    replaced.append(pictures[j].path);
                else if (j > i && prepared[static_cast<size_t>(j)].replaces())
                    kept.append(pictures[j].path);
            }
            error += QLatin1Char(' ');
            error += tr("Written before it: %1.").arg(namesOf(replaced));
            if (!kept.isEmpty())
                error += QLatin1Char(' ') + tr("Kept as they were: %1.").arg(namesOf(kept));
            return false;
        }
        // An empty function is skipped; otherwise it gets the number of files written so far, from
        // 1 up to the size of the batch.
        if (progress)
            progress(i + 1);
    }
    return true;
}

}
