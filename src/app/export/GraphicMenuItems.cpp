/*
 * Maps a result window's tag to the enabled states of the five Graphic menu items; any other tag
 * gives none.
 */
#include "app/export/GraphicMenuItems.h"

std::optional<std::array<bool, 5>> GraphicMenuItems(int tag)
{
    switch (tag) {
    case 1: return std::array<bool, 5>{true, false, true, true, true};
    case 2:
    case 3:
    case 4: return std::array<bool, 5>{true, true, true, true, true};
    case 5: return std::array<bool, 5>{false, true, true, true, true};
    default: return std::nullopt;
    }
}
