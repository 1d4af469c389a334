#include "MessageShots.h"

#include "AppTestSupport.h"
#include "MainWindowControls.h"
#include "SpecimenFixtures.h"
#include "app/TFMain.h"
#include "dialogs/TFOptionElement.h"
#include "forms/CGenFunctionForm.h"

#include <QAction>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace {

// Shows each message as the program's box does, without waiting for an
// answer, so that it stays on the screen for its picture; a question is
// answered Cancel. Installed while it lives.
class CShownMessageBox : public CMessageBox
{
public:
    explicit CShownMessageBox(QWidget* parent) : m_parent(parent), m_previous(GenFunctionForm().SetMessageBox(this))
    {
    }
    ~CShownMessageBox() override
    {
        GenFunctionForm().SetMessageBox(m_previous);
        delete m_box;
    }

    void Show(const QString& text, const QString& caption, Icon icon) override
    {
        Open(text, caption, icon == Icon::Error ? QMessageBox::Critical : QMessageBox::Warning)
            ->setStandardButtons(QMessageBox::Ok);
    }
    bool Ask(const QString& text, const QString& caption, const QString& goOn) override
    {
        QMessageBox* box = Open(text, caption, QMessageBox::Warning);
        box->setDefaultButton(box->addButton(goOn, QMessageBox::AcceptRole));
        box->addButton(QMessageBox::Cancel);
        return false;
    }

private:
    QMessageBox* Open(const QString& text, const QString& caption, QMessageBox::Icon icon)
    {
        delete m_box;
        m_box = new QMessageBox(m_parent);
        m_box->setWindowTitle(caption);
        m_box->setText(text);
        m_box->setIcon(icon);
        m_box->setWindowModality(Qt::NonModal);
        QMetaObject::invokeMethod(m_box, &QWidget::show, Qt::QueuedConnection);
        return m_box;
    }

    QWidget* m_parent;
    CMessageBox* m_previous;
    QPointer<QMessageBox> m_box;
};

}  // namespace

// Iron 0.5 and nickel 0.4 by weight: Ok says what they add up to.
SShotScene ElementRefusing(CShotContext& shot)
{
    auto specimen = std::make_shared<COptionSpecimenHandle>();
    specimen->ResetToDefault();
    SetRegionElements(*specimen, 0, {MakeElement(26, 0.5), MakeElement(28, 0.4)});
    auto* dialog = new TFOptionElement(*specimen, 0, 2, false, &shot.Main());
    dialog->show();
    CShotContext::Settle(150);
    auto messages = std::make_shared<CShownMessageBox>(dialog);
    dialog->findChild<QPushButton*>("bttnOk")->click();
    CShotContext::Settle(300);
    return {dialog, [dialog, messages, specimen]() mutable {
                messages.reset();
                delete dialog;
            }};
}

// Copper whose weight fraction was set to 0.8 by hand, and Run.
SShotScene WarningBeforeRun(CShotContext& shot)
{
    SOption& options = shot.Main().Session().Options();
    const SOption before = options;
    LoadCopper(shot.Main(), 1000);
    options.m_specimen[0].Region[0].Element[0].WeightFraction = 0.8;
    auto messages = std::make_shared<CShownMessageBox>(&shot.Main());
    Command(shot.Main(), "mmSimulationRun")->trigger();
    CShotContext::Settle(300);
    return {&shot.Main(), [&options, before, messages]() mutable {
                messages.reset();
                options = before;
            }};
}
