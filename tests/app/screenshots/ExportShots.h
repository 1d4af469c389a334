#pragma once

#include "CShotContext.h"

// Scenes of Help > About and its windows, and of the Graphic menu over a
// trajectory and a spectrum window (which also writes one exported BMP,
// JPEG, WMF and EMF and one printed PDF beside the pictures).
SShotScene AboutBox(CShotContext& shot);
SShotScene ContactWindow(CShotContext& shot);
SShotScene LicenseWindow(CShotContext& shot);
SShotScene GraphicMenu(CShotContext& shot);
