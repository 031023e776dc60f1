#pragma once

#include <QObject>

// Linear mapping between the model plane and the pixels of one plot canvas.
// x and y are mapped independently; the pixel y axis points down, so the
// canvas sets pixY0 to its height and pixY1 to 0.
class ChCoord : public QObject {
    Q_OBJECT
public:
    explicit ChCoord(QObject* parent = nullptr);

    void setPixelRect(double x0, double y0, double x1, double y1);
    void setRealRect(double x0, double y0, double x1, double y1);

    double toPixelX(double x) const { return (pixX1 - pixX0) / (realX1 - realX0) * (x - realX0) + pixX0; }
    double toPixelY(double y) const { return (pixY1 - pixY0) / (realY1 - realY0) * (y - realY0) + pixY0; }
    double toRealX(double px) const { return (realX1 - realX0) / (pixX1 - pixX0) * (px - pixX0) + realX0; }
    double toRealY(double py) const { return (realY1 - realY0) / (pixY1 - pixY0) * (py - pixY0) + realY0; }

    double pixX0 = 0, pixX1 = 1;
    double pixY0 = 0, pixY1 = 1;
    double realX0 = 0, realX1 = 1;
    double realY0 = 0, realY1 = 1;
};
