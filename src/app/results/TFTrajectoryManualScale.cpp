/*
 * Lays out the dialog by fixed geometry and starts the edits from the caller's values, passed
 * through RoundDecimal with 1 and GeneralForm. Ok writes the caller's variables back. The aspect
 * lock is applied when focus leaves either edit, copying its number into the other. Both edits get
 * the KeyPressReal key filter and a shared Cut, Copy and Paste popup that acts on whichever edit
 * has focus.
 */
#include "app/results/TFTrajectoryManualScale.h"

#include "forms/CGenFunctionForm.h"
#include "forms/CKeyFilter.h"
#include "forms/NumberForm.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

TFTrajectoryManualScale::TFTrajectoryManualScale(QWidget* parent, double* horizontal_nm, double* vertical_nm,
                                                 bool* keepAspectRatio)
    : QDialog(parent), m_horizontal_nm(horizontal_nm), m_vertical_nm(vertical_nm), m_keepAspectRatio(keepAspectRatio)
{
    setWindowTitle(QStringLiteral("Manual Scale"));
    setAttribute(Qt::WA_WindowPropagation);  // the main window's interface font
    setFixedSize(300, 200);

    // The labels and the check box are wider than the dialog's design, so
    // that their texts show whole in the interface font.
    auto* labHorDim = new QLabel(QStringLiteral("Horiozontal Dimension (nm):"), this);
    labHorDim->setGeometry(10, 10, 185, 20);
    auto* labVerDim = new QLabel(QStringLiteral("Vertical Dimension (nm):"), this);
    labVerDim->setGeometry(10, 40, 185, 20);

    m_edHorDim = new QLineEdit(GeneralForm(CGenFunctionForm::RoundDecimal(*horizontal_nm, 1)), this);
    m_edHorDim->setObjectName(QStringLiteral("edHorDim"));
    m_edHorDim->setGeometry(200, 10, 70, 20);
    m_edVerDim = new QLineEdit(GeneralForm(CGenFunctionForm::RoundDecimal(*vertical_nm, 1)), this);
    m_edVerDim->setObjectName(QStringLiteral("edVerDim"));
    m_edVerDim->setGeometry(200, 40, 70, 20);

    m_chckbxRatio = new QCheckBox(QStringLiteral("Maintain Aspect Ratio"), this);
    m_chckbxRatio->setObjectName(QStringLiteral("chckbxRatio"));
    m_chckbxRatio->setGeometry(10, 72, 180, 20);
    m_chckbxRatio->setChecked(*keepAspectRatio);

    m_bttnOK = new QPushButton(QStringLiteral("OK"), this);
    m_bttnOK->setObjectName(QStringLiteral("bttnManualScaleOK"));
    m_bttnOK->setGeometry(10, 130, 75, 25);
    // OK is the default button, so Return presses it; Cancel is kept from turning into the default
    // when it takes focus.
    m_bttnOK->setDefault(true);
    m_bttnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_bttnCancel->setObjectName(QStringLiteral("bttnManualScaleCancel"));
    m_bttnCancel->setGeometry(105, 130, 75, 25);
    m_bttnCancel->setAutoDefault(false);
    connect(m_bttnOK, &QPushButton::clicked, this, &TFTrajectoryManualScale::Ok);
    connect(m_bttnCancel, &QPushButton::clicked, this, &QDialog::reject);

    m_popupMenu = new QMenu(this);
    m_popupMenu->addAction(QStringLiteral("Cut"), QKeySequence(QStringLiteral("Ctrl+X")), this,
                           [this] { EditAction([](QLineEdit* e) { e->cut(); }); });
    m_popupMenu->addAction(QStringLiteral("Copy"), QKeySequence(QStringLiteral("Ctrl+C")), this,
                           [this] { EditAction([](QLineEdit* e) { e->copy(); }); });
    m_popupMenu->addAction(QStringLiteral("Paste"), QKeySequence(QStringLiteral("Ctrl+V")), this,
                           [this] { EditAction([](QLineEdit* e) { e->paste(); }); });

    for (QLineEdit* edit : {m_edHorDim, m_edVerDim}) {
        CKeyFilter::Install(edit, CGenFunctionForm::KeyPressReal);
        // The dialog filters each edit's events itself, to see focus leaving it.
        edit->installEventFilter(this);
        // The custom policy replaces the edit's own menu with the shared popup, opened at the
        // click point mapped to screen coordinates.
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(edit, &QWidget::customContextMenuRequested, this,
                [this, edit](const QPoint& at) { m_popupMenu->popup(edit->mapToGlobal(at)); });
    }
}

void TFTrajectoryManualScale::KeepAspectRatio(bool fromHorizontal)
{
    // With the lock unticked nothing is copied.
    if (!m_chckbxRatio->isChecked())
        return;
    QLineEdit* from = fromHorizontal ? m_edHorDim : m_edVerDim;
    QLineEdit* to = fromHorizontal ? m_edVerDim : m_edHorDim;
    double value = 0.0;
    // Only a text that ReadNumber accepts is copied, written again through GeneralForm.
    if (ReadNumber(from->text(), value))
        to->setText(GeneralForm(value));
}

bool TFTrajectoryManualScale::eventFilter(QObject* watched, QEvent* event)
{
    // Focus leaving either edit copies from that edit to the other; the event still goes on to the
    // base filter.
    if (event->type() == QEvent::FocusOut && (watched == m_edHorDim || watched == m_edVerDim))
        KeepAspectRatio(watched == m_edHorDim);
    return QDialog::eventFilter(watched, event);
}

void TFTrajectoryManualScale::keyPressEvent(QKeyEvent* event)
{
    // Escape is accepted and dropped here, so QDialog's own rejection on Escape never runs.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFTrajectoryManualScale::Ok()
{
    double horizontal = 0.0;
    double vertical = 0.0;
    // Both texts must read as numbers; if either fails, none of the three outputs is written, not
    // even the check box state.
    if (ReadNumber(m_edHorDim->text(), horizontal) && ReadNumber(m_edVerDim->text(), vertical)) {
        *m_horizontal_nm = horizontal;
        *m_vertical_nm = vertical;
        *m_keepAspectRatio = m_chckbxRatio->isChecked();
    }
    // The dialog is accepted either way, so its result does not tell the caller whether values
    // were stored.
    accept();
}

void TFTrajectoryManualScale::EditAction(void (*action)(QLineEdit*))
{
    // The menu actions act on the focus widget only when it is a line edit; otherwise they do
    // nothing.
    if (auto* edit = qobject_cast<QLineEdit*>(focusWidget()))
        action(edit);
}
