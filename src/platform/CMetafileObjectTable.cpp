#include "platform/CMetafileObjectTable.h"

int CMetafileObjectTable::Take()
{
    for (std::size_t i = 0; i < m_used.size(); ++i)
        if (!m_used[i]) {
            m_used[i] = true;
            return static_cast<int>(i);
        }
    m_used.push_back(true);
    return static_cast<int>(m_used.size()) - 1;
}

template <typename T>
void CMetafileObjectTable::Replace(std::optional<T>& current, int& slot, const T& next,
                                   const std::function<void(int, const T&)>& create)
{
    if (current && *current == next)
        return;
    const int slotNew = Take();
    create(slotNew, next);
    m_records.select(slotNew);
    if (slot >= 0) {
        m_records.remove(slot);
        m_used[slot] = false;
    }
    slot = slotNew;
    current = next;
}

void CMetafileObjectTable::Select(const CMetafile::SPen& pen)
{
    Replace(m_pen, m_penSlot, pen, m_records.createPen);
}

void CMetafileObjectTable::Select(const CMetafile::SBrush& brush)
{
    Replace(m_brush, m_brushSlot, brush, m_records.createBrush);
}

void CMetafileObjectTable::Select(const CMetafile::SFont& font)
{
    Replace(m_font, m_fontSlot, font, m_records.createFont);
}

bool CMetafileObjectTable::SelectStep(const CMetafile::Step& step)
{
    if (auto* pen = std::get_if<CMetafile::SPen>(&step))
        Select(*pen);
    else if (auto* brush = std::get_if<CMetafile::SBrush>(&step))
        Select(*brush);
    else if (auto* font = std::get_if<CMetafile::SFont>(&step))
        Select(*font);
    else
        return false;
    return true;
}
