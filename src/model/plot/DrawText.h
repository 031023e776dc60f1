#pragma once

#include <QFont>
#include <QObject>
#include <QRectF>
#include <QString>

class QPainter;

// Places a short text in a pixel box of a canvas, optionally fitting the
// point size of the font to the box.
class DrawText : public QObject {
    Q_OBJECT
public:
    explicit DrawText(QObject* parent = nullptr);

    // fitMode 1 fits the point size (never above maxPointSize when that is
    // positive); any other value draws with the font as given. The box is
    // normalised in place. Returns the fitted text's bounding rectangle, or
    // an empty rectangle without fitting.
    QRectF drawInRect(QPainter* painter, QRectF& rect, const QFont& font, int flags, int fitMode,
                      const QString& text, double maxPointSize) const;

    // The point size that fitting would choose for this text and box, without
    // drawing. Texts repeat (trail labels), so callers may keep the result.
    static double fittedPointSize(QPainter* painter, const QRectF& box, const QFont& font, int flags,
                                  const QString& text, double maxPointSize);
};
