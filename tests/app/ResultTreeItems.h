#pragma once

#include "app/CFormResultHandle.h"

#include <QTreeWidget>

// The first leaf of the result tree of the node type (and, when given, of
// the configuration), or nullptr.
inline QTreeWidgetItem* FindLeaf(QTreeWidget& tree, int type, int configuration = -1)
{
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        const QVariant data = (*it)->data(0, CFormResultHandle::NodeRole);
        if (!data.isValid())
            continue;
        const SNodeData node = data.value<SNodeData>();
        if (node.NodeType == type && (configuration < 0 || node.ConfigurationIndex == configuration))
            return *it;
    }
    return nullptr;
}
