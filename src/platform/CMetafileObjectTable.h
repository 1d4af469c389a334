#pragma once

#include "platform/CMetafile.h"

#include <functional>
#include <optional>
#include <vector>

// The pens, brushes and fonts a metafile creates, as both metafile kinds
// count them: a new object takes the lowest free slot; replacing the selected
// object of a kind creates and selects the new one, then deletes the old one,
// so a file never holds more than two objects of a kind at a time.
class CMetafileObjectTable
{
public:
    // What an encoder writes for the table.
    struct SRecords {
        std::function<void(int slot, const CMetafile::SPen&)> createPen;
        std::function<void(int slot, const CMetafile::SBrush&)> createBrush;
        std::function<void(int slot, const CMetafile::SFont&)> createFont;
        std::function<void(int slot)> select;
        std::function<void(int slot)> remove;
    };

    explicit CMetafileObjectTable(SRecords records) : m_records(std::move(records)) {}

    // Each does nothing when the object is the one already selected.
    void Select(const CMetafile::SPen& pen);
    void Select(const CMetafile::SBrush& brush);
    void Select(const CMetafile::SFont& font);
    // Selects the pen, brush or font of a drawing step; false for any other
    // step, which it leaves alone.
    bool SelectStep(const CMetafile::Step& step);
    // The font selected last; the default font before any.
    CMetafile::SFont SelectedFont() const { return m_font.value_or(CMetafile::SFont{}); }

    // The most slots in use at any time.
    int Count() const { return static_cast<int>(m_used.size()); }

private:
    template <typename T>
    void Replace(std::optional<T>& current, int& slot, const T& next,
                 const std::function<void(int, const T&)>& create);
    int Take();

    SRecords m_records;
    std::vector<bool> m_used;
    std::optional<CMetafile::SPen> m_pen;
    std::optional<CMetafile::SBrush> m_brush;
    std::optional<CMetafile::SFont> m_font;
    int m_penSlot = -1;
    int m_brushSlot = -1;
    int m_fontSlot = -1;
};
