#pragma once

#include <QObject>
#include <QStringList>

class QMenu;

// The layout files used last, newest first, kept between runs in the
// program's settings; File > Open Recent lists them.
class RecentFiles : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxFiles = 8;
    // The longest path the system takes (PATH_MAX), in bytes of the name.
    static constexpr int kMaxPathBytes = 4096;

    explicit RecentFiles(QMenu* menu, QObject* parent = nullptr);

    // At most kMaxFiles, newest first; entries that can be no path are passed over.
    QStringList files() const;
    // A file was saved or loaded: it moves to the top of the list.
    void add(const QString& path);
    // A file that is gone leaves the list; the others keep their order.
    void remove(const QString& path);

public Q_SLOTS:
    void clear();

Q_SIGNALS:
    void chosen(const QString& path);

private Q_SLOTS:
    void fillMenu();
    void actionChosen();

private:
    void store(const QStringList& list);

    QMenu* menu;
};
