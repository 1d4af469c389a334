/*
 * Stores the tag, the caption and a copy of any given node; the window deletes itself when closed.
 */
#include "app/results/CResultWindow.h"

CResultWindow::CResultWindow(int tag, const QString& title, const SNodeData* node, QWidget* parent)
    : QMdiSubWindow(parent), m_tag(tag), m_title(title)
{
    if (node != nullptr)
        m_node = *node;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_title);
}
