#pragma once

class QObject;

// A widget's children outlive its own destructor: the widget base deletes
// them only after it, and a field that loses the focus on the way still
// reports a finished edit. Connected by member pointer, that edit would
// reach a handler of an object that is no longer one, so a widget cuts its
// children's signals off from itself first.
namespace ChildSignals {

void cutOff(QObject* receiver);

}
