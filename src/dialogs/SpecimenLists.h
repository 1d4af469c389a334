#pragma once

#include <QString>

#include <string_view>

class COptionSpecimenHandle;

// The specimen working copy keeps each count beside its list; these bring a
// list to a count and the count with it. New regions are copies of the
// default region, new elements copies of the default element; removed ones
// are the last.
void ResizeRegionList(COptionSpecimenHandle& specimen, int count);
void ResizeElementList(COptionSpecimenHandle& specimen, int region, int count);

// The name the specimen and element dialogs give an element's value in their
// messages, by the key prefix of its row ("Density_": "Density").
QString ElementFieldName(std::string_view row);
