#pragma once

class QPlainTextEdit;
class QWidget;

// A read-only text area in the dialog's face colour that takes no focus, as
// the About and License windows show their texts.
QPlainTextEdit* NewReadOnlyMemo(QWidget* parent, bool border);
