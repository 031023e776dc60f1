#pragma once

#include <QByteArray>

struct LayoutState;

// The text of a layout file, UTF-8 with a line feed after every line: the
// lattice panel's six lines, the parameters panel's fifteen, the rebuild
// marker, seven lines per crystal and the comment.
namespace LayoutWriter {

QByteArray write(const LayoutState& state);

}
