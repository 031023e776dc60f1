#pragma once

#include <QList>
#include <QObject>

class ACrystal;
class QLineEdit;
class QScrollArea;

// Up and Down in a field of the crystal list go to the same field of the
// row above or below, as in a table, and scroll the list to it; leaving the
// field applies its typing, as Tab does.
class CrystalRowKeys : public QObject {
    Q_OBJECT
public:
    // The panels of the list in their order, and the area they scroll in
    // (neither owned).
    CrystalRowKeys(const QList<ACrystal*>& rows, QScrollArea* area, QObject* parent);

    void watch(ACrystal* row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QList<ACrystal*>& rows;
    QScrollArea* area;
};
