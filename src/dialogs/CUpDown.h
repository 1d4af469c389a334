#pragma once

#include <QWidget>

class QLineEdit;

// The up-down arrows beside an integer edit: each click steps the edit's
// number by the increment, held within minimum and maximum. A text that is no
// number steps from the last position the arrows set.
class CUpDown : public QWidget
{
    Q_OBJECT

public:
    CUpDown(QWidget* parent, const char* name, QLineEdit* edit, int minimum, int maximum, int increment,
            int position);

    void StepBy(int steps);

signals:
    // After the arrows changed the edit's text.
    void Stepped();

private:
    QLineEdit* m_edit;
    int m_minimum;
    int m_maximum;
    int m_increment;
    int m_position;
};
