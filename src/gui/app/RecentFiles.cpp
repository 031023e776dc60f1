#include "gui/app/RecentFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

#include "model/config/SettingsFiles.h"

namespace {
const QString& kKey = SettingsFiles::kRecentFilesKey;
}

RecentFiles::RecentFiles(QMenu* menu, QObject* parent) : QObject(parent), menu(menu)
{
    fillMenu();
}

QStringList RecentFiles::files() const
{
    const QStringList stored = QSettings().value(kKey).toStringList();
    QStringList list;
    for (const QString& path : stored) {
        if (list.size() >= kMaxFiles)
            break;
        // No path is longer than the system's limit: such an entry is no
        // file of ours (a character takes at least one byte of the name).
        if (path.isEmpty() || path.size() > kMaxPathBytes || QFile::encodeName(path).size() > kMaxPathBytes)
            continue;
        list.append(path);
    }
    return list;
}

void RecentFiles::add(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList list = files();
    list.removeAll(absolute);
    list.prepend(absolute);
    if (list.size() > kMaxFiles)
        list.resize(kMaxFiles);
    store(list);
}

void RecentFiles::remove(const QString& path)
{
    QStringList list = files();
    if (list.removeAll(QFileInfo(path).absoluteFilePath()) > 0)
        store(list);
}

void RecentFiles::clear()
{
    store({});
}

void RecentFiles::store(const QStringList& list)
{
    SettingsFiles::store({{kKey, list}});
    fillMenu();
}

void RecentFiles::fillMenu()
{
    // The old entries go later: one of them may be the action being
    // triggered right now.
    for (QAction* old : menu->actions()) {
        menu->removeAction(old);
        old->deleteLater();
    }
    const QStringList list = files();
    for (int i = 0; i < list.size(); ++i) {
        // A number key for each, then the name and the folder it is in.
        const QFileInfo info(list[i]);
        QString name = info.fileName();
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        a->setData(list[i]);
        a->setToolTip(QDir::toNativeSeparators(list[i]));
        a->setStatusTip(a->toolTip());
        connect(a, &QAction::triggered, this, &RecentFiles::actionChosen);
    }
    if (list.isEmpty()) {
        QAction* none = menu->addAction(tr("No Recent Files"));
        none->setEnabled(false);
    } else {
        menu->addSeparator();
        QAction* clearAction = menu->addAction(tr("&Clear List"));
        connect(clearAction, &QAction::triggered, this, &RecentFiles::clear);
    }
}

void RecentFiles::actionChosen()
{
    if (auto* a = qobject_cast<QAction*>(sender()))
        Q_EMIT chosen(a->data().toString());
}
