#include "forms/NumberText.h"

#include "forms/NumberForm.h"

#include <algorithm>

std::string GeneralNumberText(double value, char decimalSeparator)
{
    std::string text = GeneralForm(value, QLocale::c()).toStdString();
    std::replace(text.begin(), text.end(), '.', decimalSeparator);
    return text;
}
