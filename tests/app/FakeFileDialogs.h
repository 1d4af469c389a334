#pragma once

#include "app/CFileDialogs.h"
#include "forms/CMessageBox.h"

#include <QStringList>
#include <deque>
#include <vector>

// File dialogs that answer from a queue (an empty answer is a cancel) and
// keep the settings each call was shown with.
class CFakeFileDialogs : public CFileDialogs
{
public:
    std::deque<QStringList> m_answers;
    std::vector<SFileDialogSettings> m_shown;

    QStringList GetOpenFileNames(SFileDialogSettings& settings, QWidget*) override
    {
        m_shown.push_back(settings);
        return Next();
    }
    QString GetSaveFileName(SFileDialogSettings& settings, QWidget*) override
    {
        m_shown.push_back(settings);
        const QStringList answer = Next();
        return answer.isEmpty() ? QString() : answer.front();
    }

private:
    QStringList Next()
    {
        if (m_answers.empty())
            return {};
        QStringList answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
};

// Keeps the messages instead of showing them.
class CMessageRecorder : public CMessageBox
{
public:
    QStringList m_texts;
    void Show(const QString& text, const QString&, Icon) override { m_texts.append(text); }
};
