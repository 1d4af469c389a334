#pragma once

#include <QString>

class QWidget;

// What the About, Contact and License windows share once sized: the
// interface font name (when one is given) and a place centred on the screen.
void SetUpHelpWindow(QWidget& window, const QString& fontName);
