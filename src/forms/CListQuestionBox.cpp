#include "forms/CListQuestionBox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

// What a window manager adds around a window (title bar and borders), kept
// free on the screen; the box cannot know it before it is shown.
constexpr int FrameAllowance = 48;
// A page of text: the box is not wider, however long its lines.
constexpr int PageWidth = 640;
// The text area keeps room for a few lines on the smallest screen.
constexpr int FewLines = 4;

}  // namespace

CListQuestionBox::CListQuestionBox(QWidget* parent, const QStringList& points, const QString& question,
                                   const QString& caption, const QString& goOn)
    : QDialog(parent)
{
    setWindowTitle(caption);
    m_icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    m_icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize));
    m_list = new QPlainTextEdit(points.join(QStringLiteral("\n\n")), this);
    m_list->setObjectName(QStringLiteral("lstPoints"));
    m_list->setReadOnly(true);
    m_list->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_list->setFocusPolicy(Qt::ClickFocus);
    m_question = new QLabel(question, this);
    m_question->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    m_goOn = buttons->addButton(goOn, QDialogButtonBox::AcceptRole);
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_goOn->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_icon, 0, 0, Qt::AlignTop);
    layout->addWidget(m_list, 0, 1);
    layout->addWidget(m_question, 1, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(0, 1);

    const QScreen* screen = parent != nullptr ? parent->screen() : QApplication::primaryScreen();
    if (screen != nullptr)
        FitInto(screen->availableGeometry());
    m_goOn->setFocus();
}

int CListQuestionBox::ListHeight(int width) const
{
    // Laid out as the text area lays it out, with room for its scroll bar,
    // and a line to spare: the text area scrolls by whole lines.
    const int border = 2 * m_list->frameWidth();
    QTextDocument document;
    document.setDefaultFont(m_list->font());
    document.setDocumentMargin(m_list->document()->documentMargin());
    document.setPlainText(m_list->toPlainText());
    document.setTextWidth(std::max(1, width - border - m_list->verticalScrollBar()->sizeHint().width()));
    return static_cast<int>(std::ceil(document.size().height())) + border + m_list->fontMetrics().lineSpacing();
}

void CListQuestionBox::FitInto(const QRect& available)
{
    const int width = std::max(1, std::min(PageWidth, available.width() - FrameAllowance));
    const int height = std::max(1, available.height() - FrameAllowance);
    // Everything but the text area, at that width.
    m_list->setFixedHeight(0);
    const int others = layout()->totalHeightForWidth(width);
    const int listWidth = width - (layout()->totalSizeHint().width() - m_list->sizeHint().width());
    const int fewLines = FewLines * m_list->fontMetrics().lineSpacing() + 2 * m_list->frameWidth();
    const int room = std::max(height - others, fewLines);
    const int list = std::min(ListHeight(listWidth), room);
    m_list->setMinimumHeight(list);
    m_list->setMaximumHeight(QWIDGETSIZE_MAX);
    setMaximumSize(std::max(width, available.width() - FrameAllowance), height);
    resize(width, std::min(height, others + list));
}
