/*
 * Disconnects the signals of an object's descendants, at any depth, from that object.
 */
#include "gui/optics/ChildSignals.h"

#include <QObject>

namespace ChildSignals {

void cutOff(QObject* receiver)
{
    for (QObject* child : receiver->findChildren<QObject*>())
        QObject::disconnect(child, nullptr, receiver, nullptr);
}

}
