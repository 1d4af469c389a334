#pragma once

#include <QString>

#include <cstdint>

class QLineEdit;
class QWidget;

// The fields that failed while a dialog read its controls. Each failure shows
// its message at once (an error box with the caption given) and takes the
// focus, so that after several failures the last one keeps it.
class CFieldErrors
{
public:
    explicit CFieldErrors(QString caption) : m_caption(std::move(caption)) {}

    void Fail(QWidget* control, const QString& message);
    // Reports a value of the named field outside [lowest, highest], the
    // range a configuration file may hold, saying which values it takes.
    void FailOutside(QWidget* control, const QString& field, double lowest, double highest);

    // Converts the edit's text; on failure reports message and returns false.
    bool ReadReal(QLineEdit* edit, double& value, const QString& message);
    bool ReadInt32(QLineEdit* edit, std::int32_t& value, const QString& message);

    // Gives the focus back to the last failed control; true when none failed.
    bool AllRead() const;

private:
    QString m_caption;
    QWidget* m_last = nullptr;
};
